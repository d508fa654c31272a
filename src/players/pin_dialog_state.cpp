/*
 * Runs a PIN question as a coroutine: ask() stores a PinQuestion, opens the dialog and sleeps
 * until the question is settled. Verify, Enter, Cancel and the timeout all end in finish(), which
 * closes the dialog and then settles the question. The wait text is also the waiting state: while
 * it is not empty, only Cancel or the timeout can close the dialog.
 */
#include "players/pin_dialog_state.h"

#include "core/clock.h"
#include "players/log_category.h"
#include "players/pin_attempt_limiter.h"

#include <QCoroSignal>

// Where the dialog's answer meets the waiting PIN step. Outlives the dialog if need be.
class PinQuestion : public QObject
{
    Q_OBJECT

public:
    std::optional<QString> answer;
    bool settled = false;

    void settle(std::optional<QString> value)
    {
        // The first answer stands; later ones are dropped.
        if (settled)
            return;
        settled = true;
        // Stored before done() is emitted, because the emission may resume ask(), which reads it.
        answer = std::move(value);
        emit done();
    }

signals:
    void done();
};

PinDialogState::PinDialogState(Clock &clock, PinAttemptLimiter &limiter, QObject *parent)
    : QObject(parent), m_clock(clock), m_limiter(limiter)
{
}

PinDialogState::~PinDialogState()
{
    // The timers' callbacks use this object, so they go first. Settling the question then lets a
    // waiting ask() complete with nothing.
    m_timeout.reset();
    m_waitTicker.reset();
    if (auto question = std::exchange(m_question, nullptr))
        question->settle(std::nullopt);
}

QString PinDialogState::waitTextFor(qint64 remainingMs)
{
    // Rounds up, so 29,001 ms reads 30 s and the last millisecond still reads 1 s, not 0 s.
    const qint64 seconds = (remainingMs + 999) / 1000;
    return QStringLiteral("Too many wrong PINs. Try again in %1 s.").arg(seconds);
}

QCoro::Task<std::optional<QString>> PinDialogState::ask(QString playerId, QString playerName, QString title,
                                                        QString fieldLabel)
{
    if (m_question)
        co_return std::nullopt;
    // This local share keeps the question alive for the last line, after finish() or the
    // destructor has let go of the member.
    auto question = std::make_shared<PinQuestion>();
    m_question = question;
    m_playerId = playerId;
    m_title = title.isEmpty() ? QStringLiteral("Enter PIN for ") + playerName : title;
    emit titleChanged();
    if (fieldLabel != m_fieldLabel) {
        m_fieldLabel = fieldLabel;
        emit fieldLabelChanged();
    }
    // Needs m_playerId from above, and runs before opening so that a running wait shows from the
    // start.
    refreshWait();
    m_timeout = m_clock.singleShot(kAnswerTimeoutMs, [this] {
        qCInfo(lcPlayers).noquote() << QStringLiteral("PIN dialog timed out");
        finish(std::nullopt);
    });
    m_open = true;
    emit openChanged();

    co_await qCoro(question.get(), &PinQuestion::done);
    co_return question->answer;
}

void PinDialogState::finish(std::optional<QString> answer)
{
    // Taking the question out first turns a second finish() into a no-op. It is settled last, so
    // the resumed caller finds the dialog closed and may ask again.
    auto question = std::exchange(m_question, nullptr);
    if (!question)
        return;
    m_timeout.reset();
    m_waitTicker.reset();
    setWaitText({});
    m_open = false;
    emit openChanged();
    question->settle(std::move(answer));
}

void PinDialogState::refreshWait()
{
    const qint64 remaining = m_limiter.remainingWaitMs(m_playerId);
    if (remaining <= 0) {
        m_waitTicker.reset();
        setWaitText({});
        return;
    }
    setWaitText(waitTextFor(remaining));
    // The ticker calls this method itself, so a new one is made only when none runs.
    if (!m_waitTicker)
        m_waitTicker = m_clock.periodic(1000, [this] { refreshWait(); });
}

void PinDialogState::setWaitText(const QString &text)
{
    if (text == m_waitText)
        return;
    // Read before the text changes, as waiting() derives from it: going from "30 s" to "29 s"
    // emits waitTextChanged alone.
    const bool wasWaiting = waiting();
    m_waitText = text;
    emit waitTextChanged();
    if (wasWaiting != waiting())
        emit waitingChanged();
}

void PinDialogState::verify(const QString &text)
{
    if (!m_question || waiting())
        return;
    if (text.isEmpty()) {
        emit notice(QStringLiteral("Please enter a PIN"), false);
        return;
    }
    finish(text);
}

void PinDialogState::enter(const QString &text)
{
    if (!m_question || waiting() || text.isEmpty())
        return;
    finish(text);
}

void PinDialogState::cancel()
{
    finish(std::nullopt);
}

#include "pin_dialog_state.moc"
