/*
 * Drives a player's profile screen: loads the player and the session summaries, puts edits behind
 * a PIN step, writes them through the directory and then updates the shown copy. Slots check the
 * open dialog and the running write, then start static coroutines that share the flag m_shown,
 * which the destructor clears. Most edits pass through startEdit, which asks for the PIN only
 * until it has been verified once, and openEdit, which opens the matching dialog. A picked photo
 * is different from the other edits: it stays pending until saveChanges stores it or cancelChanges
 * drops it.
 */
#include "players/player_profile_state.h"

#include "core/clock.h"
#include "core/guarded_zone.h"
#include "data/pin_hasher.h"
#include "data/write_fault.h"
#include "players/log_category.h"
#include "players/photo_picker_state.h"
#include "players/pin_step.h"
#include "players/player_directory.h"
#include "players/player_photos.h"
#include "players/profile_merge_state.h"
#include "players/profile_texts.h"

namespace {

// Until the player is read, a placeholder that is never shown, compared or stored.
Player placeholderPlayer(const QString &id)
{
    Player player(QString(), 0, true, true, QString());
    // The id is the one real value here: runLoadPlayer looks the player up by it.
    player.id = id;
    return player;
}

// Removes a photo copy this profile no longer needs, unless a player's photo is that file. A copy
// left behind is only a stray file: a failure is logged.
QCoro::Task<> removePhotoCopy(PlayerDirectory *directory, QString path)
{
    // A player's photo path may name a file that is not one of this application's copies; such a
    // file is left alone.
    if (!PlayerPhotos::isPhotoCopy(path))
        co_return;
    try {
        auto removing = directory->removePhotoIfUnnamed(path);
        co_await std::move(removing);
    } catch (...) {
        qCInfo(lcPlayers).noquote() << QStringLiteral("Photo copy kept: ") + GuardedZone::errorText(std::current_exception());
    }
}

} // namespace

// The clock, limiter and image picker are dereferenced here, so they must not be null. With
// pinVerified true the screen starts as if its PIN step had passed, and startEdit opens edits at
// once.
PlayerProfileState::PlayerProfileState(Services services, QString playerId, bool pinVerified, QObject *parent)
    : QObject(parent), m_services(services), m_player(placeholderPlayer(playerId)), m_pinVerified(pinVerified),
      m_details(new ProfileDetails(m_player, *services.clock, this)), m_events(new ProfileEventsModel(this)), m_sessions(new ProfileSessionsModel(this)),
      m_pinDialog(new PinDialogState(*services.clock, *services.limiter, this)),
      m_photoPicker(new PhotoPickerState(*services.imagePicker, *services.clock, this))
{
    m_events->setEvents(m_player.events, m_player.currentEventType());
    connect(m_pinDialog, &PinDialogState::notice, this, &PlayerProfileState::notice);
    connect(m_photoPicker, &PhotoPickerState::photoSelected, this, &PlayerProfileState::updatePhoto);
    connect(m_photoPicker, &PhotoPickerState::failed, this,
            [this](const QString &message) { emit notice(QStringLiteral("Error updating photo: ") + message, true); });
    // Started last: a QCoro task runs at once up to its first wait, so the child objects and
    // connections must already be in place.
    GuardedZone::spawn(runLoadPlayer(this, m_shown));
}

// Static, with its own share of the flag, because the screen can be destroyed during the wait.
// After it, shown is read before self is touched.
QCoro::Task<> PlayerProfileState::runLoadPlayer(PlayerProfileState *self, std::shared_ptr<bool> shown)
{
    std::optional<Player> player;
    // The default text serves a read that ends normally but finds no player; an exception replaces
    // it.
    QString error = QStringLiteral("Player not found: ") + self->m_player.id;
    try {
        auto reading = self->m_services.directory->getPlayerById(self->m_player.id);
        player = co_await std::move(reading);
    } catch (...) {
        error = plainErrorText(std::current_exception());
    }
    if (!*shown)
        co_return;
    if (!player) {
        self->setLoading(false);
        emit self->notice(QStringLiteral("Error loading player: ") + error, true);
        co_return;
    }
    // Loading is not ended here: runLoadSessions keeps it on until the sessions have arrived or
    // failed. The player is set first because the sessions are read by its id.
    self->setPlayer(std::move(*player));
    self->loadSessions();
}

// Coroutines still waiting hold the same flag and learn from it that the screen is gone.
PlayerProfileState::~PlayerProfileState()
{
    *m_shown = false;
}

QString PlayerProfileState::photoSource() const
{
    // A pending file that cannot be shown falls back to the stored photo.
    if (m_pendingPhotoPath && PlayerPhotos::isOpenablePhotoPath(*m_pendingPhotoPath))
        return PlayerPhotos::photoSource(m_pendingPhotoPath);
    return PlayerPhotos::photoSource(m_player.photoPath);
}

// Gives the event types the player is not registered for, in the order of allEventTypes. That
// order matters, since addEvent receives a position in this list.
QList<EventType> PlayerProfileState::offeredEventsFor(const Player &player)
{
    QList<EventType> offered;
    for (const EventType event : allEventTypes()) {
        const bool registered = std::any_of(player.events.begin(), player.events.end(),
                                            [event](const PlayerEvent &e) { return e.eventType == event; });
        if (!registered)
            offered.append(event);
    }
    return offered;
}

QStringList PlayerProfileState::offeredEvents() const
{
    QStringList names;
    for (const EventType event : m_offered)
        names << displayName(event);
    return names;
}

void PlayerProfileState::setPlayer(Player player)
{
    // The source is worked out from the pending and the stored photo, so it is compared before and
    // after. While a pending photo is shown, a new stored path changes nothing on screen and sends
    // no signal.
    const QString before = photoSource();
    m_player = std::move(player);
    m_details->setPlayer(m_player);
    m_events->setEvents(m_player.events, m_player.currentEventType());
    emit playerChanged();
    if (photoSource() != before)
        emit photoSourceChanged();
}

void PlayerProfileState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

// Counts running operations instead of holding a flag, so one that ends does not clear the busy
// state of another. Each call with true needs exactly one with false.
void PlayerProfileState::setBusy(bool busy)
{
    const bool before = this->busy();
    m_busyCount += busy ? 1 : -1;
    if (before != this->busy())
        emit busyChanged();
}

void PlayerProfileState::setDialog(Dialog dialog)
{
    if (m_dialog == dialog)
        return;
    m_dialog = dialog;
    emit dialogChanged();
}

// Path and flag change together before any signal goes out, so a listener does not see a new photo
// with the old change state.
void PlayerProfileState::setPending(std::optional<QString> path, bool hasChanges)
{
    const QString sourceBefore = photoSource();
    const bool changesBefore = this->hasChanges();
    m_pendingPhotoPath = std::move(path);
    m_hasChanges = hasChanges;
    if (sourceBefore != photoSource())
        emit photoSourceChanged();
    if (changesBefore != this->hasChanges())
        emit hasChangesChanged();
}

void PlayerProfileState::closeDialog()
{
    setDialog(Dialog::None);
}

void PlayerProfileState::loadSessions()
{
    GuardedZone::spawn(runLoadSessions(this, m_shown));
}

QCoro::Task<> PlayerProfileState::runLoadSessions(PlayerProfileState *self, std::shared_ptr<bool> shown)
{
    self->setLoading(true);
    try {
        auto reading = self->m_services.directory->loadSessionSummaries(self->m_player.id);
        const QList<SessionSummary> sessions = co_await std::move(reading);
        if (!*shown)
            co_return;
        self->m_sessions->setSessions(sessions);
        self->setLoading(false);
    } catch (...) {
        const QString error = plainErrorText(std::current_exception());
        if (!*shown)
            co_return;
        self->setLoading(false);
        emit self->notice(QStringLiteral("Error loading sessions: ") + error, true);
    }
}

// The PIN of the shown player, in the dialog "Verify Current PIN". Cancelling shows nothing.
QCoro::Task<bool> PlayerProfileState::runPinStep(PlayerProfileState *self, std::shared_ptr<bool> shown)
{
    // The step refers to this screen's objects and its callbacks use self. It lives in this
    // coroutine's frame, so it lasts through the wait below.
    const PinStep step{.dialog = *self->m_pinDialog,
                       .directory = *self->m_services.directory,
                       .limiter = *self->m_services.limiter,
                       .clock = *self->m_services.clock,
                       .notice = [self](const QString &text, bool isError) { emit self->notice(text, isError); },
                       .setBusy = [self](bool on) { self->setBusy(on); },
                       .wrongPinText = QStringLiteral("Incorrect PIN"),
                       .title = QStringLiteral("Verify Current PIN"),
                       .fieldLabel = QStringLiteral("Current PIN")};
    auto verified = step.run(shown, self->m_player.id, self->m_player.name);
    const bool ok = co_await std::move(verified);
    // Remembered for the screen's lifetime: later edits through startEdit skip the PIN. The result
    // alone does not say that the screen still exists, so callers test shown again.
    if (ok && *shown)
        self->m_pinVerified = true;
    co_return ok;
}

void PlayerProfileState::showChangePinDialog()
{
    if (m_dialog != Dialog::None || m_pinDialog->isOpen())
        return;
    // Asks for the current PIN even when m_pinVerified is set, unlike the edits that go through
    // startEdit.
    GuardedZone::spawn(runChangePin(this, m_shown));
}

QCoro::Task<> PlayerProfileState::runChangePin(PlayerProfileState *self, std::shared_ptr<bool> shown)
{
    auto verifying = runPinStep(self, shown);
    const bool verified = co_await std::move(verifying);
    if (verified && *shown)
        self->setDialog(Dialog::ChangePin);
}

void PlayerProfileState::updatePin(const QString &newPin, const QString &confirmPin)
{
    if (m_dialog != Dialog::ChangePin || m_writing)
        return;
    // Both entries are trimmed before they are compared, so " 1234" and "1234" match. A rejected
    // entry leaves the dialog open for another try.
    const QString pin = newPin.trimmed();
    if (pin.isEmpty()) {
        emit notice(QStringLiteral("PIN cannot be empty"), true);
        return;
    }
    if (!PinHasher::isFourDigitPin(pin)) {
        emit notice(QStringLiteral("PIN must be exactly 4 digits"), true);
        return;
    }
    if (confirmPin.trimmed() != pin) {
        emit notice(QStringLiteral("PINs do not match"), true);
        return;
    }
    GuardedZone::spawn(runUpdatePin(this, m_shown, pin));
}

QCoro::Task<> PlayerProfileState::runUpdatePin(PlayerProfileState *self, std::shared_ptr<bool> shown, QString pin)
{
    // Set before the first wait, so a second tap finds the write running and is turned away in
    // updatePin.
    self->m_writing = true;
    // The callback uses self, so the scope is given shown as well: this coroutine may end after
    // the screen is gone.
    BusyScope busy([self](bool on) { self->setBusy(on); }, shown);
    try {
        auto storing = self->m_services.directory->updatePlayerPin(self->m_player.id, pin);
        co_await std::move(storing);
        if (!*shown)
            co_return;
        self->m_writing = false;
        // The record keeps the stored form only: the PIN itself is never held past this point.
        self->setDialog(Dialog::None);
        emit self->notice(QStringLiteral("PIN updated successfully"), false);
    } catch (...) {
        writeFailed(self, shown, QStringLiteral("Error updating PIN: "));
    }
}

// Inside a write's catch: reports the error behind `prefix`, unless the screen went away.
void PlayerProfileState::writeFailed(PlayerProfileState *self, const std::shared_ptr<bool> &shown, const QString &prefix)
{
    // current_exception gives the error only while the handler is running, so this must be called
    // directly from a catch block.
    const QString error = plainErrorText(std::current_exception());
    if (!*shown)
        return;
    // Allows the next write. The dialog is left as it is, so the user can correct the entry and
    // try again.
    self->m_writing = false;
    emit self->notice(prefix + error, true);
}

// The common gate of the photo, contact, event and merge edits. It does nothing while a dialog or
// the PIN entry is open, so a double tap cannot start two PIN steps.
void PlayerProfileState::startEdit(Edit edit)
{
    if (m_dialog != Dialog::None || m_pinDialog->isOpen())
        return;
    if (m_pinVerified) {
        openEdit(edit);
        return;
    }
    GuardedZone::spawn(runVerifyThenEdit(this, m_shown, edit));
}

QCoro::Task<> PlayerProfileState::runVerifyThenEdit(PlayerProfileState *self, std::shared_ptr<bool> shown, Edit edit)
{
    auto verifying = runPinStep(self, shown);
    const bool verified = co_await std::move(verifying);
    if (verified && *shown)
        self->openEdit(edit);
}

void PlayerProfileState::openEdit(Edit edit)
{
    switch (edit) {
    case Edit::Photo:
        setDialog(Dialog::PhotoConfirm);
        break;
    case Edit::Contact:
        setDialog(Dialog::Contact);
        break;
    case Edit::AddEvent:
        // Worked out on opening and then kept: the index that addEvent gets refers to this list.
        m_offered = offeredEventsFor(m_player);
        if (m_offered.isEmpty()) {
            // The dialog stays as it was, but m_offered has changed, and no other signal here
            // tells the views.
            emit dialogChanged();
            emit notice(QStringLiteral("All events already added"), false);
            break;
        }
        // Set directly instead of through setDialog, which would send no signal if the dialog were
        // already this one, although the list is new.
        m_dialog = Dialog::AddEvent;
        emit dialogChanged();
        break;
    case Edit::Merge:
        // Opens no dialog of this screen; the outcome comes back through mergeClosed.
        emit mergeRequested();
        break;
    }
}

void PlayerProfileState::requestPhotoChange()
{
    startEdit(Edit::Photo);
}

void PlayerProfileState::confirmPhotoChange()
{
    if (m_dialog == Dialog::PhotoConfirm)
        setDialog(Dialog::PhotoPicker);
}

// Takes the picker's result as a pending photo only; the player's record changes in saveChanges.
// An empty path just closes the picker and keeps an earlier pending photo.
void PlayerProfileState::updatePhoto(const QString &path)
{
    if (m_dialog == Dialog::PhotoPicker)
        setDialog(Dialog::None);
    if (path.isEmpty())
        return;
    // The old copy must go before setPending overwrites its path. Picking the same path again must
    // not remove the file, as it is still the pending photo.
    if (path != m_pendingPhotoPath)
        discardPendingCopy();
    setPending(path, true);
    emit notice(QStringLiteral("Photo updated successfully"), false);
}

void PlayerProfileState::saveChanges()
{
    if (!m_pendingPhotoPath || !m_hasChanges || m_writing)
        return;
    GuardedZone::spawn(runSaveChanges(this, m_shown, *m_pendingPhotoPath));
}

// Writes the photo path and the last-active time alone: the rest of the stored row is never
// rewritten from this screen's copy, which may be older than the row.
QCoro::Task<> PlayerProfileState::runSaveChanges(PlayerProfileState *self, std::shared_ptr<bool> shown, QString path)
{
    self->m_writing = true;
    BusyScope busy([self](bool on) { self->setBusy(on); }, shown);
    try {
        auto saving = self->m_services.directory->updatePlayerPhoto(self->m_player.id, path);
        const std::optional<QString> replaced = co_await std::move(saving);
        // The copy the player's photo was until now goes, unless another player's photo is it.
        if (replaced)
            GuardedZone::spawn(removePhotoCopy(self->m_services.directory, *replaced));
        if (!*shown)
            co_return;
        self->m_writing = false;
        // The shown player is patched in memory with the same photo; the row is not read again.
        Player stored = self->m_player;
        stored.photoPath = path;
        stored.lastActive = self->m_services.clock->now();
        self->setPlayer(std::move(stored));
        // The stored photo now equals the pending one, so the picture's source stays the same and
        // only the change state is dropped. discardPendingCopy will no longer treat the file as
        // unsaved.
        self->setPending(path, false);
        emit self->notice(QStringLiteral("Profile updated successfully"), false);
    } catch (...) {
        writeFailed(self, shown, QStringLiteral("Error saving changes: "));
    }
}

void PlayerProfileState::cancelChanges()
{
    // Cancelling during a save would remove the very file whose path is being stored.
    if (m_writing)
        return;
    // Must come before setPending, which clears the path and the flag that this call reads.
    discardPendingCopy();
    setPending(std::nullopt, false);
}

void PlayerProfileState::discardPendingCopy()
{
    // A picked photo not saved yet is a copy no player names; one that is the stored photo stays.
    if (m_hasChanges && m_pendingPhotoPath && m_pendingPhotoPath != m_player.photoPath)
        GuardedZone::spawn(removePhotoCopy(m_services.directory, *m_pendingPhotoPath));
}

void PlayerProfileState::editContactInfo()
{
    startEdit(Edit::Contact);
}

void PlayerProfileState::saveContactInfo(const QString &mobile, const QString &email, const QString &club,
                                         const QString &state, const QString &country)
{
    if (m_dialog != Dialog::Contact || m_writing)
        return;
    QStringList texts;
    // The order here fixes the positions that runSaveContact reads: 0 mobile, 1 email, 2 club, 3
    // state, 4 country.
    for (const QString &text : {mobile, email, club, state, country})
        texts << text.trimmed();
    GuardedZone::spawn(runSaveContact(this, m_shown, texts));
}

QCoro::Task<> PlayerProfileState::runSaveContact(PlayerProfileState *self, std::shared_ptr<bool> shown, QStringList texts)
{
    // An empty text keeps the stored value.
    auto given = [&texts](int i) { return texts[i].isEmpty() ? std::nullopt : std::optional<QString>(texts[i]); };
    // Designated initializers must follow the order in which the struct declares its members, so
    // the positions do not run from 0 to 4. If only the club was filled in, given(2) holds a value
    // and the other four are empty.
    const PlayerStore::PlayerProfileChanges changes{
        .club = given(2), .country = given(4), .email = given(1), .mobile = given(0), .state = given(3)};
    self->m_writing = true;
    try {
        auto saving = self->m_services.directory->saveProfileFields(self->m_player.id, changes);
        co_await std::move(saving);
        if (!*shown)
            co_return;
        self->m_writing = false;
        // The same set of changes goes to the store and to the shown copy, so fields left empty
        // keep their value in both.
        self->setPlayer(self->m_player.copyWith(changes));
        // closeDialog also works during a write, so by now another dialog may be open; only the
        // contact dialog is closed here.
        if (self->m_dialog == Dialog::Contact)
            self->setDialog(Dialog::None);
    } catch (...) {
        writeFailed(self, shown, QStringLiteral("Error: "));
    }
}

void PlayerProfileState::showAddEventDialog()
{
    startEdit(Edit::AddEvent);
}

void PlayerProfileState::addEvent(int offeredIndex)
{
    // Valid positions run from 0 to size - 1. With two events offered, 0 and 1 are accepted, while
    // -1 and 2 are ignored.
    if (m_dialog != Dialog::AddEvent || m_writing || offeredIndex < 0 || offeredIndex >= m_offered.size())
        return;
    GuardedZone::spawn(runAddEvent(this, m_shown, m_offered.at(offeredIndex)));
}

QCoro::Task<> PlayerProfileState::runAddEvent(PlayerProfileState *self, std::shared_ptr<bool> shown, EventType event)
{
    PlayerEvent added;
    added.playerId = self->m_player.id;
    added.eventType = event;
    added.addedAt = self->m_services.clock->now();
    self->m_writing = true;
    try {
        auto adding = self->m_services.directory->addPlayerEvent(added);
        co_await std::move(adding);
        auto reading = self->m_services.directory->getPlayerEvents(self->m_player.id);
        const QList<PlayerEvent> events = co_await std::move(reading);
        if (!*shown)
            co_return;
        self->m_writing = false;
        // Shows the events as read back after the write instead of appending to the old list.
        // setPlayer also refreshes the event model and the details.
        self->setPlayer(self->m_player.copyWith({.events = events}));
        if (self->m_dialog == Dialog::AddEvent)
            self->setDialog(Dialog::None);
    } catch (...) {
        writeFailed(self, shown, QStringLiteral("Error: "));
    }
}

void PlayerProfileState::requestMerge()
{
    startEdit(Edit::Merge);
}

void PlayerProfileState::mergeClosed(ProfileMergeState *merge)
{
    // A merge closed without a result leaves the profile as it is.
    if (!merge || !merge->mergedPlayer())
        return;
    // The merged player comes first, because loadSessions reads the sessions by the id of
    // m_player.
    setPlayer(*merge->mergedPlayer());
    loadSessions();
}
