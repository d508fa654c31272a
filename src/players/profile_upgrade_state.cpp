/*
 * Carries a profile form from its first values to storage. The constructor copies the player's
 * present details into editable fields and offers the events other than the current one for
 * ticking. submit() checks the fields and the date, then runSubmit saves them through the
 * directory and announces the completed player. m_submitting bars a second submission while one
 * runs, and m_shown tells a finished save whether the form still exists.
 */
#include "players/profile_upgrade_state.h"

#include "core/clock.h"
#include "core/guarded_zone.h"
#include "data/write_fault.h"
#include "players/add_player_state.h"
#include "players/dob_picker_state.h"
#include "players/log_category.h"
#include "players/player_directory.h"
#include "players/player_photos.h"

// Initialisation follows the order of declaration, so m_player is filled before the fields that
// read it; they must use m_player, since player has been moved from. Absent details become empty
// texts. The clock is dereferenced here and must not be null.
ProfileUpgradeState::ProfileUpgradeState(Services services, Player player, QObject *parent)
    : QObject(parent), m_services(services), m_player(std::move(player)),
      m_mobile(m_player.mobile.value_or(QString())), m_email(m_player.email.value_or(QString())),
      m_club(m_player.club.value_or(QString())), m_state(m_player.state.value_or(QString())),
      m_country(m_player.country.value_or(QString())),
      m_dob(new DobPickerState(*services.clock, m_player.dob, this))
{
    for (const EventType event : allEventTypes()) {
        if (event != m_player.currentEventType())
            m_offered.append(event);
    }
    // Picking a date clears its message at once, without waiting for the next submission.
    connect(m_dob, &DobPickerState::dateSelected, this, [this] { setDobError({}); });
}

ProfileUpgradeState::~ProfileUpgradeState()
{
    *m_shown = false;
}

bool ProfileUpgradeState::isIncomplete(const Player &player)
{
    return !player.dob || !player.mobile || !player.email || !player.club || !player.state || !player.country;
}

QString ProfileUpgradeState::eventName() const
{
    return displayName(m_player.currentEventType());
}

QString ProfileUpgradeState::photoSource() const
{
    return PlayerPhotos::photoSource(m_player.photoPath);
}

QStringList ProfileUpgradeState::additionalEvents() const
{
    QStringList names;
    for (const EventType event : m_offered)
        names << displayName(event);
    return names;
}

// The flags follow m_offered, as additionalEvents does, so the same position in both lists, and
// the same row in setTicked, means the same event.
QVariantList ProfileUpgradeState::ticked() const
{
    QVariantList flags;
    for (const EventType event : m_offered)
        flags << m_ticked.contains(event);
    return flags;
}

void ProfileUpgradeState::setTicked(int row, bool ticked)
{
    if (row < 0 || row >= m_offered.size())
        return;
    const EventType event = m_offered.at(row);
    // Repeating the present state is ignored, so an event appears at most once in m_ticked and no
    // needless signal is sent.
    if (ticked == m_ticked.contains(event))
        return;
    if (ticked)
        m_ticked.append(event);
    else
        m_ticked.removeAll(event);
    emit tickedChanged();
}

void ProfileUpgradeState::setDobError(const QString &error)
{
    if (m_dobError == error)
        return;
    m_dobError = error;
    emit dobErrorChanged();
}

void ProfileUpgradeState::setSubmitting(bool submitting)
{
    if (m_submitting == submitting)
        return;
    m_submitting = submitting;
    emit submittingChanged();
}

void ProfileUpgradeState::submit()
{
    if (m_submitting)
        return;
    // The same field checks as the add-player form; the name is not part of this form.
    const AddPlayerState::FieldErrors errors =
        AddPlayerState::checkFields(m_player.name.isEmpty() ? QStringLiteral("-") : m_player.name, m_mobile, m_email, m_club,
                                    m_state, m_country);
    // The order is that of the fieldErrors property, whose readers find each field by position.
    const QStringList messages{errors.mobile, errors.email, errors.club, errors.state, errors.country};
    if (messages != m_fieldErrors) {
        m_fieldErrors = messages;
        emit fieldErrorsChanged();
    }
    // Set ahead of the return, so a missing date is reported together with the field messages; an
    // empty text clears an old one.
    setDobError(m_dob->selectedDate() ? QString() : QStringLiteral("Please select a date of birth"));
    if (errors.any() || !m_dob->selectedDate())
        return;
    GuardedZone::spawn(runSubmit(this, m_shown));
}

QCoro::Task<> ProfileUpgradeState::runSubmit(ProfileUpgradeState *self, std::shared_ptr<bool> shown)
{
    self->setSubmitting(true);
    // The trimmed values are gathered before the first wait, so edits made while saving do not
    // reach this submission. Designated initialisers have to stay in the order in which the struct
    // declares its members.
    const PlayerStore::PlayerProfileChanges changes{.club = self->m_club.trimmed(),
                                                    .country = self->m_country.trimmed(),
                                                    .dob = self->m_dob->selectedDate(),
                                                    .email = self->m_email.trimmed(),
                                                    .mobile = self->m_mobile.trimmed(),
                                                    .profileVersion = 1,
                                                    .state = self->m_state.trimmed()};
    // Copied for the same reason: a tick changed during the save alters neither the events added
    // nor their order.
    const QList<EventType> events = self->m_ticked;
    const QString id = self->m_player.id;
    try {
        auto saving = self->m_services.directory->saveProfileFields(id, changes);
        co_await std::move(saving);
        for (const EventType event : events) {
            PlayerEvent added;
            added.playerId = id;
            added.eventType = event;
            added.addedAt = self->m_services.clock->now();
            auto adding = self->m_services.directory->addPlayerEvent(added);
            co_await std::move(adding);
        }
        if (!*shown)
            co_return;
        // Built from the values just sent rather than read back, and set before completed() so
        // that its receivers find completedPlayer filled. m_player keeps the old values.
        self->m_completed = self->m_player.copyWith(changes);
        self->setSubmitting(false);
        emit self->completed();
    } catch (...) {
        // Logged ahead of the flag test, so a failed save leaves a trace even if the form has
        // closed; the notice needs the form to exist.
        qCInfo(lcPlayers).noquote() << QStringLiteral("Error saving profile: ") + GuardedZone::errorText(std::current_exception());
        if (!*shown)
            co_return;
        // Fields and ticks stay as entered, and submit() is accepted again.
        self->setSubmitting(false);
        emit self->notice(QStringLiteral("Error saving profile: ") + plainErrorText(std::current_exception()), true);
    }
}
