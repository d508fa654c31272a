#pragma once

#include "data/player.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class Clock;
class DobPickerState;
class PlayerDirectory;

// The one-time form "Complete Your Profile": date of birth, mobile, e-mail, club, state and
// country, and further events to register. A submission checks every field at once, then stores
// the six values and the ticked events; any failure is shown ("Error saving profile: ...") and
// the form stays with everything entered. Made by PlayerStates; the view closes on `completed`.
class ProfileUpgradeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by PlayerStates")

    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString eventName READ eventName CONSTANT)
    Q_PROPERTY(QString gender READ gender CONSTANT)
    Q_PROPERTY(bool isMale READ isMale CONSTANT)
    Q_PROPERTY(QString photoSource READ photoSource CONSTANT)
    Q_PROPERTY(QString mobile MEMBER m_mobile NOTIFY mobileChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY emailChanged)
    Q_PROPERTY(QString club MEMBER m_club NOTIFY clubChanged)
    Q_PROPERTY(QString state MEMBER m_state NOTIFY stateChanged)
    Q_PROPERTY(QString country MEMBER m_country NOTIFY countryChanged)
    // The field messages, in the order mobile, e-mail, club, state, country (empty when fine).
    Q_PROPERTY(QStringList fieldErrors READ fieldErrors NOTIFY fieldErrorsChanged)
    Q_PROPERTY(QString dobError READ dobError NOTIFY dobErrorChanged)
    Q_PROPERTY(DobPickerState *dob READ dob CONSTANT)
    // The events offered (every event but the player's current one) by long name, and whether
    // each is ticked.
    Q_PROPERTY(QStringList additionalEvents READ additionalEvents CONSTANT)
    Q_PROPERTY(QVariantList ticked READ ticked NOTIFY tickedChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)

public:
    struct Services
    {
        PlayerDirectory *directory = nullptr;
        Clock *clock = nullptr;
    };

    ProfileUpgradeState(Services services, Player player, QObject *parent = nullptr);
    ~ProfileUpgradeState() override;

    // A profile is incomplete while any of date of birth, mobile, e-mail, club, state and
    // country has no value (an empty text is a value).
    static bool isIncomplete(const Player &player);

    QString name() const { return m_player.name; }
    QString eventName() const;
    QString gender() const { return m_player.isMale ? QStringLiteral("Male") : QStringLiteral("Female"); }
    bool isMale() const { return m_player.isMale; }
    QString photoSource() const;
    QStringList fieldErrors() const { return m_fieldErrors; }
    QString dobError() const { return m_dobError; }
    DobPickerState *dob() const { return m_dob; }
    QStringList additionalEvents() const;
    QVariantList ticked() const;
    bool submitting() const { return m_submitting; }
    QList<EventType> tickedEvents() const { return m_ticked; }
    // The completed player, once the form was stored.
    const std::optional<Player> &completedPlayer() const { return m_completed; }

    Q_INVOKABLE void setTicked(int row, bool ticked);
    // "Complete Profile".
    Q_INVOKABLE void submit();

signals:
    void mobileChanged();
    void emailChanged();
    void clubChanged();
    void stateChanged();
    void countryChanged();
    void fieldErrorsChanged();
    void dobErrorChanged();
    void tickedChanged();
    void submittingChanged();
    void notice(const QString &text, bool isError);
    // The form was stored: the view closes; completedPlayer is the result.
    void completed();

private:
    void setDobError(const QString &error);
    void setSubmitting(bool submitting);
    static QCoro::Task<> runSubmit(ProfileUpgradeState *self, std::shared_ptr<bool> shown);

    Services m_services;
    Player m_player;
    QList<EventType> m_offered;
    QList<EventType> m_ticked; // in the order ticked
    QString m_mobile, m_email, m_club, m_state, m_country;
    QStringList m_fieldErrors{QString(), QString(), QString(), QString(), QString()};
    QString m_dobError;
    bool m_submitting = false;
    DobPickerState *m_dob;
    std::optional<Player> m_completed;
    std::shared_ptr<bool> m_shown = std::make_shared<bool>(true);
};
