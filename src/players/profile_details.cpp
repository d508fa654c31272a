/*
 * Turns one stored player into the texts the profile screen shows, with missing contact data given
 * a readable form. Each text is worked out when it is read, from the player copy held here and,
 * for age and category, the clock's current date. Replacing the player is the one step that
 * announces a change.
 */
#include "players/profile_details.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "players/profile_texts.h"

// The clock is held by reference and must outlive this object, whereas the player is copied.
ProfileDetails::ProfileDetails(const Player &player, Clock &clock, QObject *parent)
    : QObject(parent), m_player(player), m_clock(clock)
{
}

void ProfileDetails::setPlayer(const Player &player)
{
    // The copy is replaced before the signal, since bindings read the new texts while it is being
    // emitted.
    m_player = player;
    emit changed();
}

QString ProfileDetails::categoryLine() const
{
    // One date serves both halves, so they cannot disagree when midnight passes between them.
    const QDate today = m_clock.now().date();
    return m_player.categoryDisplay(today) + QStringLiteral(" - ") + m_player.eventDisplay(today);
}

QString ProfileDetails::totalSessions() const
{
    return QString::number(m_player.totalSessions);
}

QString ProfileDetails::bestScore() const
{
    return ProfileTexts::bestScore(m_player, &ProfileTexts::score);
}

QString ProfileDetails::averageScore() const
{
    return ProfileTexts::averageScore(m_player);
}

QString ProfileDetails::trainingTime() const
{
    return m_player.formattedTrainingTime();
}

QString ProfileDetails::dateOfBirth() const
{
    return ProfileTexts::dateOfBirth(m_player.dob);
}

QString ProfileDetails::age() const
{
    return ProfileTexts::age(m_player, m_clock.now().date());
}

QString ProfileDetails::gender() const
{
    return m_player.isMale ? QStringLiteral("Male") : QStringLiteral("Female");
}

QString ProfileDetails::mobile() const
{
    return ProfileTexts::orNotSet(m_player.mobile);
}

QString ProfileDetails::email() const
{
    return ProfileTexts::orNotSet(m_player.email);
}

QString ProfileDetails::club() const
{
    return ProfileTexts::orNotSet(m_player.club);
}

QString ProfileDetails::location() const
{
    return ProfileTexts::location(m_player.state, m_player.country);
}

bool ProfileDetails::showAddContact() const
{
    // Either one missing is enough: a player with a mobile but no email still gets the offer,
    // while a missing club alone does not bring it.
    return !m_player.mobile || !m_player.email;
}

QStringList ProfileDetails::contactValues() const
{
    const auto valueOrEmpty = [](const std::optional<QString> &text) { return text.value_or(QString()); };
    // The order matches the parameters of the profile state's saveContactInfo, and readers rely on
    // position, so both must change together.
    return {valueOrEmpty(m_player.mobile), valueOrEmpty(m_player.email), valueOrEmpty(m_player.club),
            valueOrEmpty(m_player.state), valueOrEmpty(m_player.country)};
}
