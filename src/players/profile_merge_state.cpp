/*
 * Drives a merge wizard as a small state machine: SelectPlayer, VerifyPin, Preview, Merging, Done.
 * The methods that move the wizard on check the current step first, and the slow work runs in
 * coroutines that change the step when the directory answers. The preview texts, the PIN check and
 * the merge all read m_selected, which is set by the choice and cleared by back(). The coroutines
 * share m_shown with the object, and the destructor turns it false so that a late answer can be
 * dropped.
 */
#include "players/profile_merge_state.h"

#include "core/clock.h"
#include "core/guarded_zone.h"
#include "data/write_fault.h"
#include "core/text_format.h"
#include "players/log_category.h"
#include "players/pin_attempt_limiter.h"
#include "players/pin_dialog_state.h"
#include "players/player_directory.h"
#include "players/profile_texts.h"
#include "players/player_photos.h"

#include <algorithm>

namespace {

bool hasEvent(const QList<EventType> &events, EventType event)
{
    return std::find(events.begin(), events.end(), event) != events.end();
}

} // namespace

// The candidate model's callback captures the clock pointer, so the clock has to outlive the
// model. Members are initialised before the body runs, so m_shown already exists when runLoad
// receives its copy.
ProfileMergeState::ProfileMergeState(Services services, Player kept, QObject *parent)
    : QObject(parent), m_services(services), m_kept(std::move(kept)), m_candidates(new PlayerListModel([clock = services.clock] { return clock->now().date(); }, this))
{
    GuardedZone::spawn(runLoad(this, m_shown));
}

// The flag lives on in the shared pointers held by running coroutines, so it can still be read
// when this object is gone.
ProfileMergeState::~ProfileMergeState()
{
    *m_shown = false;
}

// Collects the events of the merged player that the kept one lacks, counting each player's current
// event as theirs even without an event row. With kept event A, merged rows B, A, C and merged
// current event D, the result is D, B, C: a current event that no row names goes first. The second
// hasEvent test drops repeats among the merged rows.
QList<EventType> ProfileMergeState::newEvents(const Player &kept, const Player &merged)
{
    QList<EventType> keptSet;
    for (const PlayerEvent &event : kept.events)
        keptSet.append(event.eventType);
    keptSet.append(kept.currentEventType());
    QList<EventType> added;
    for (const PlayerEvent &event : merged.events) {
        if (!hasEvent(keptSet, event.eventType) && !hasEvent(added, event.eventType))
            added.append(event.eventType);
    }
    const EventType current = merged.currentEventType();
    if (!hasEvent(keptSet, current) && !hasEvent(added, current))
        added.prepend(current);
    return added;
}

// A forecast worked out from the two players in memory. The merge itself is given just their ids,
// so a change to its rules has to be mirrored here. A contact value counts as present once its
// optional holds anything, so an empty stored mobile on the kept player yields no adoption line.
QStringList ProfileMergeState::effectLines(const Player &kept, const Player &merged)
{
    QStringList lines;
    lines << QStringLiteral("%1 session(s) will be reassigned to %2").arg(merged.totalSessions).arg(kept.name);
    const QList<EventType> added = newEvents(kept, merged);
    if (!added.isEmpty()) {
        QStringList names;
        for (const EventType event : added)
            names << displayName(event);
        lines << QStringLiteral("%1 new event(s) will be added: %2").arg(added.size()).arg(names.join(QStringLiteral(", ")));
    }
    if (!kept.mobile && merged.mobile)
        lines << QStringLiteral("Mobile number will be adopted: ") + *merged.mobile;
    if (!kept.email && merged.email)
        lines << QStringLiteral("Email will be adopted: ") + *merged.email;
    if (!kept.dob && merged.dob)
        lines << QStringLiteral("Date of birth will be adopted");
    lines << merged.name + QStringLiteral("'s profile will be permanently deleted");
    return lines;
}

// Entries are told apart by position alone, so the last one is an empty text for a player without
// event rows, which keeps the length at eight. The category is worked out for the clock's current
// day at each call.
QStringList ProfileMergeState::column(const Player &player) const
{
    return {player.name,
            PlayerPhotos::photoSource(player.photoPath),
            player.categoryDisplay(m_services.clock->now().date()),
            displayName(player.currentEventType()),
            QString::number(player.totalSessions),
            ProfileTexts::bestScore(player, [](double best) { return fixedText(best, 1); }),
            ProfileTexts::averageScore(player),
            player.events.isEmpty() ? QString() : QStringLiteral("%1 event(s)").arg(player.events.size())};
}

QStringList ProfileMergeState::selected() const
{
    return m_selected ? column(*m_selected) : QStringList();
}

QStringList ProfileMergeState::keptColumn() const
{
    return column(m_kept);
}

QStringList ProfileMergeState::effects() const
{
    return m_selected ? effectLines(m_kept, *m_selected) : QStringList();
}

QString ProfileMergeState::doneText() const
{
    if (!m_selected)
        return {};
    return m_selected->name + QStringLiteral("'s data has been merged into ") + m_kept.name + QStringLiteral("'s profile.");
}

void ProfileMergeState::setStep(Step step)
{
    if (m_step == step)
        return;
    m_step = step;
    emit stepChanged();
}

void ProfileMergeState::setPinError(const QString &error)
{
    if (m_pinError == error)
        return;
    m_pinError = error;
    emit pinErrorChanged();
}

void ProfileMergeState::setChecking(bool checking)
{
    if (m_checking == checking)
        return;
    m_checking = checking;
    emit checkingChanged();
}

QCoro::Task<> ProfileMergeState::runLoad(ProfileMergeState *self, std::shared_ptr<bool> shown)
{
    QList<Player> others;
    // The text is taken inside the handler, while the exception is current, and the ending below
    // serves both outcomes: a failed listing leaves others empty, ends the loading state and then
    // sends the notice.
    std::optional<QString> error;
    try {
        auto listing = self->m_services.directory->listPlayers();
        const QList<Player> players = co_await std::move(listing);
        for (const Player &player : players) {
            if (player.id != self->m_kept.id)
                others.append(player);
        }
    } catch (...) {
        error = plainErrorText(std::current_exception());
    }
    if (!*shown)
        co_return;
    self->m_candidates->setPlayers(others);
    self->m_loading = false;
    emit self->loadingChanged();
    if (error)
        emit self->notice(QStringLiteral("Error loading players: ") + *error, true);
}

void ProfileMergeState::selectCandidate(int index)
{
    if (m_step != Step::SelectPlayer || index < 0 || index >= m_candidates->players().size())
        return;
    // A copy is kept, so a later change of the candidate list does not alter the choice.
    m_selected = m_candidates->players().at(index);
    emit selectedChanged();
    // A message or a revealed PIN left from an earlier candidate must not carry over to this one.
    setPinError({});
    if (!m_obscurePin) {
        m_obscurePin = true;
        emit obscurePinChanged();
    }
    setStep(Step::VerifyPin);
}

void ProfileMergeState::back()
{
    // Leaving during a check is refused, since a matching PIN would then lead to Preview with no
    // player selected.
    if (m_step != Step::VerifyPin || m_checking)
        return;
    m_selected.reset();
    emit selectedChanged();
    setStep(Step::SelectPlayer);
}

void ProfileMergeState::toggleObscurePin()
{
    m_obscurePin = !m_obscurePin;
    emit obscurePinChanged();
}

void ProfileMergeState::verifyPin(const QString &text)
{
    if (m_step != Step::VerifyPin || m_checking || !m_selected)
        return;
    if (text.isEmpty()) {
        setPinError(QStringLiteral("Please enter the PIN"));
        return;
    }
    // The wait is looked up before the directory is asked, so an attempt made during it is neither
    // verified nor recorded as another failure.
    if (const qint64 wait = m_services.limiter->remainingWaitMs(m_selected->id); wait > 0) {
        setPinError(PinDialogState::waitTextFor(wait));
        return;
    }
    GuardedZone::spawn(runVerify(this, m_shown, text));
}

// The coroutine's frame holds its own copy of the flag pointer, so after the wait the flag is read
// first and self is touched only if it is still true. m_checking goes on before the wait, which
// makes verifyPin and back refuse calls meanwhile.
QCoro::Task<> ProfileMergeState::runVerify(ProfileMergeState *self, std::shared_ptr<bool> shown, QString text)
{
    const QString id = self->m_selected->id;
    self->setChecking(true);
    try {
        auto checking = self->m_services.directory->verifyPlayerPin(id, text);
        const bool matches = co_await std::move(checking);
        if (!*shown)
            co_return;
        self->setChecking(false);
        if (matches) {
            self->m_services.limiter->recordSuccess(id);
            self->setPinError({});
            self->setStep(Step::Preview);
            co_return;
        }
        // The failure just recorded may itself start a wait, whose text then follows the message;
        // a result of zero gives the plain message.
        const qint64 wait = self->m_services.limiter->recordFailure(id);
        self->setPinError(wait > 0 ? QStringLiteral("Incorrect PIN. ") + PinDialogState::waitTextFor(wait)
                                   : QStringLiteral("Incorrect PIN"));
    } catch (...) {
        // An exception is no answer about the PIN, so a failed check is not recorded with the
        // limiter and the step stays at VerifyPin for another try.
        const QString error = plainErrorText(std::current_exception());
        if (!*shown)
            co_return;
        self->setChecking(false);
        self->setPinError(QStringLiteral("Verification failed: ") + error);
    }
}

void ProfileMergeState::cancelPreview()
{
    // Goes back past the PIN page: choosing again, even the same player, leads through VerifyPin
    // before Preview is reached.
    if (m_step == Step::Preview)
        setStep(Step::SelectPlayer);
}

void ProfileMergeState::confirmMerge()
{
    if (m_step != Step::Preview || !m_selected)
        return;
    // The step changes before the coroutine starts, so a second confirmation fails the test above.
    setStep(Step::Merging);
    GuardedZone::spawn(runMerge(this, m_shown));
}

QCoro::Task<> ProfileMergeState::runMerge(ProfileMergeState *self, std::shared_ptr<bool> shown)
{
    const QString keepId = self->m_kept.id;
    const QString mergeId = self->m_selected->id;
    try {
        auto merging = self->m_services.directory->mergeProfiles(keepId, mergeId);
        co_await std::move(merging);
        auto reading = self->m_services.directory->getPlayerById(keepId);
        std::optional<Player> reloaded = co_await std::move(reading);
        if (!*shown)
            co_return;
        // Stored before the step changes, so whoever reacts to Done already finds the result of
        // the read.
        self->m_mergedPlayer = std::move(reloaded);
        self->setStep(Step::Done);
    } catch (...) {
        const QString error = plainErrorText(std::current_exception());
        // Logged ahead of the flag test, so a failure is recorded even after the wizard has
        // closed.
        qCInfo(lcPlayers).noquote() << QStringLiteral("Merge failed: ") + GuardedZone::errorText(std::current_exception());
        if (!*shown)
            co_return;
        emit self->notice(QStringLiteral("Merge failed: ") + error, true);
        // The selection is untouched, so confirmMerge can be called again from here.
        self->setStep(Step::Preview);
    }
}

void ProfileMergeState::finish()
{
    if (m_step == Step::Done)
        emit finished();
}
