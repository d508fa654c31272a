#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class Clock;
class PinQuestion;
class PinAttemptLimiter;
class TimerHandle;

// The PIN dialog: one question for one player's PIN at a time. It closes with the entered text
// (Verify or Enter with a non-empty field), with no answer (Cancel, Escape), or with no answer
// when 120 seconds pass; an answer after that is not taken. While the player must wait after too
// many wrong PINs the dialog shows the wait and takes no answer until it ends. It never holds
// the PIN after closing.
class PinDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the player list's state")

    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString fieldLabel READ fieldLabel NOTIFY fieldLabelChanged)
    Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged)
    Q_PROPERTY(QString waitText READ waitText NOTIFY waitTextChanged)

public:
    static constexpr int kAnswerTimeoutMs = 120'000;

    PinDialogState(Clock &clock, PinAttemptLimiter &limiter, QObject *parent = nullptr);
    ~PinDialogState() override;

    bool isOpen() const { return m_open; }
    QString title() const { return m_title; }
    QString fieldLabel() const { return m_fieldLabel; }
    bool waiting() const { return !m_waitText.isEmpty(); }
    QString waitText() const { return m_waitText; }

    // Opens the dialog for the player and completes with the answer: the text, or nothing when
    // cancelled, timed out or when the dialog went away. One question at a time: asking while
    // the dialog is open yields nothing at once. The title is "Enter PIN for <name>" unless one
    // is given; the field is labelled `fieldLabel`.
    QCoro::Task<std::optional<QString>> ask(QString playerId, QString playerName, QString title = {},
                                            QString fieldLabel = QStringLiteral("PIN"));

    // "Verify": an empty field keeps the dialog open with the notice "Please enter a PIN".
    Q_INVOKABLE void verify(const QString &text);
    // Enter in the field: does nothing with an empty field.
    Q_INVOKABLE void enter(const QString &text);
    Q_INVOKABLE void cancel();

    // "Too many wrong PINs. Try again in 30 s."
    static QString waitTextFor(qint64 remainingMs);

signals:
    void openChanged();
    void titleChanged();
    void fieldLabelChanged();
    void waitingChanged();
    void waitTextChanged();
    void notice(const QString &text, bool isError);

private:
    void finish(std::optional<QString> answer);
    void refreshWait();
    void setWaitText(const QString &text);

    Clock &m_clock;
    PinAttemptLimiter &m_limiter;
    bool m_open = false;
    QString m_title;
    QString m_fieldLabel = QStringLiteral("PIN");
    QString m_waitText;
    QString m_playerId;
    std::shared_ptr<PinQuestion> m_question;
    std::unique_ptr<TimerHandle> m_timeout;
    std::unique_ptr<TimerHandle> m_waitTicker;
};
