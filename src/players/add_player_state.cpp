/*
 * Runs the add-player form from reset to written player. openDialog() empties the inputs; submit()
 * checks the text fields, then the date of birth and the PIN, and when all pass builds a Player
 * and starts write(), a coroutine that may outlive this object. m_busy covers the time of that
 * write and holds off openDialog() and submit(). m_shown is shared with the coroutine and turns
 * false on destruction, which tells it to leave the object alone. While the user types,
 * clearMendedErrors() takes away the texts of fields that now pass.
 */
#include "players/add_player_state.h"

#include "core/clock.h"
#include "core/guarded_zone.h"
#include "data/player.h"
#include "data/pin_hasher.h"
#include "data/write_fault.h"
#include "players/dob_picker_state.h"
#include "players/log_category.h"
#include "players/photo_picker_state.h"
#include "players/player_directory.h"
#include "players/player_photos.h"


AddPlayerState::AddPlayerState(PlayerDirectory &directory, Clock &clock, ImagePicker &imagePicker, QObject *parent)
    : QObject(parent), m_directory(directory), m_clock(clock), m_errors(new AddPlayerErrors(this)),
      m_furtherEvents(new FurtherEventsChoice(this)), m_photoPicker(new PhotoPickerState(imagePicker, clock, this))
{
    replaceDob();
    // These properties are MEMBER ones without setters here, so their change signals are the place
    // to learn of an edit. The PIN is left out because its refusal comes as a notice, with no text
    // under the field to clear.
    for (auto changed : {&AddPlayerState::nameChanged, &AddPlayerState::mobileChanged, &AddPlayerState::emailChanged,
                         &AddPlayerState::clubChanged, &AddPlayerState::stateChanged, &AddPlayerState::countryChanged})
        connect(this, changed, this, &AddPlayerState::clearMendedErrors);
    connect(m_photoPicker, &PhotoPickerState::photoSelected, this, [this](const QString &path) { setPhotoPath(path); });
    connect(m_photoPicker, &PhotoPickerState::failed, this, [this](const QString &text) { emit notice(text, true); });
}

AddPlayerState::~AddPlayerState()
{
    *m_shown = false;
}

void AddPlayerState::replaceDob()
{
    // A fresh field: it keeps the first date it was given, so a new opening needs a new one.
    if (m_dob)
        m_dob->deleteLater();
    // The old field goes only when control is back in the event loop, so bindings that still read
    // it hold until dobChanged moves them to the new one.
    m_dob = new DobPickerState(m_clock, std::nullopt, this);
    emit dobChanged();
}

void AddPlayerState::setPin(const QString &pin)
{
    // Cut before comparing: "12345" over a held "1234" counts as no change and sends no signal.
    const QString kept = pin.left(4);
    if (kept == m_pin)
        return;
    m_pin = kept;
    emit pinChanged();
}

void AddPlayerState::setIsMale(bool isMale)
{
    if (isMale == m_isMale)
        return;
    m_isMale = isMale;
    emit isMaleChanged();
}

void AddPlayerState::setSelectedEvent(int event)
{
    const auto &events = allEventTypes();
    // The number is used as a position in allEventTypes(), while selectedEvent() hands out the
    // enum's value. The two agree only as long as that list runs in the enum's order from 0.
    if (event < 0 || event >= int(events.size()) || events[event] == m_selectedEvent)
        return;
    m_selectedEvent = events[event];
    m_furtherEvents->setMainEvent(m_selectedEvent);
    emit selectedEventChanged();
}

QStringList AddPlayerState::eventNames() const
{
    QStringList names;
    for (EventType event : allEventTypes())
        names << displayName(event);
    return names;
}

QString AddPlayerState::photoSource() const
{
    return PlayerPhotos::photoSource(m_photoPath);
}

void AddPlayerState::setPhotoPath(std::optional<QString> path)
{
    if (path == m_photoPath)
        return;
    m_photoPath = std::move(path);
    emit photoSourceChanged();
}

void AddPlayerState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void AddPlayerState::clearMendedErrors()
{
    if (!m_errors->texts().any())
        return;
    // The whole form is checked again, but only texts already shown can stay. With texts under
    // name and club, typing a club removes the club's text, leaves the name's, and adds none for a
    // mobile number that is still half typed.
    m_errors->set(m_errors->texts().keptWhereStillFailing(checkFields(m_name, m_mobile, m_email, m_club, m_state, m_country)));
}

AddPlayerState::FieldErrors AddPlayerState::checkFields(const QString &name, const QString &mobile,
                                                        const QString &email, const QString &club,
                                                        const QString &state, const QString &country)
{
    const auto required = [](const QString &text, const char *message) {
        return text.trimmed().isEmpty() ? QString::fromUtf8(message) : QString();
    };
    FieldErrors errors;
    // A name of blanks would be stored empty, and such a player could never be saved again.
    errors.name = required(name, "Please enter a name");
    errors.mobile = Player::validateMobile(mobile).value_or(QString());
    // Checked as it is stored: without the blanks around it.
    errors.email = Player::validateEmail(email.trimmed()).value_or(QString());
    errors.club = required(club, "Club name is required");
    errors.state = required(state, "Required");
    errors.country = required(country, "Required");
    return errors;
}

AddPlayerState::Refusal AddPlayerState::checkDobAndPin(const std::optional<QDate> &dob, const QString &trimmedPin)
{
    const QString pin = QStringLiteral("pin");
    // The first failure wins, so the user gets one notice at a time, from the plainest fault to
    // the finest: no date, no PIN, "12" as too short, then "12a4", which has the length but not
    // the digits.
    if (!dob)
        return {QStringLiteral("dob"), QStringLiteral("Please select a date of birth")};
    if (trimmedPin.isEmpty())
        return {pin, QStringLiteral("PIN is required for all players")};
    if (trimmedPin.size() < 4)
        return {pin, QStringLiteral("PIN must be at least 4 characters")};
    // Only a four-digit PIN is kept as a hash and can ever be checked; anything else would lock
    // the player out for good.
    if (!PinHasher::isFourDigitPin(trimmedPin))
        return {pin, QStringLiteral("PIN must be 4 digits")};
    return {};
}

void AddPlayerState::openDialog()
{
    // A failed write must leave the entered values in place for another try, so they may not be
    // wiped while it runs.
    if (m_busy)
        return;
    m_name.clear();
    m_pin.clear();
    m_mobile.clear();
    m_email.clear();
    m_club.clear();
    m_state.clear();
    m_country.clear();
    // The signals wait until all the fields are empty, so no listener sees a half-reset form. Each
    // text field's signal also runs clearMendedErrors(), which can leave "required" texts
    // standing; the set({}) below removes those.
    for (auto signal : {&AddPlayerState::nameChanged, &AddPlayerState::pinChanged, &AddPlayerState::mobileChanged,
                        &AddPlayerState::emailChanged, &AddPlayerState::clubChanged, &AddPlayerState::stateChanged,
                        &AddPlayerState::countryChanged})
        emit(this->*signal)();
    m_errors->set({});
    setPhotoPath(std::nullopt);
    replaceDob();
    m_furtherEvents->reset();
    setIsMale(true);
    setSelectedEvent(int(EventType::airPistol10m));
    // Opening comes last so that the view appears on a form already reset. If the dialog is open
    // already, the call just resets it.
    if (!m_open) {
        m_open = true;
        emit openChanged();
    }
}

void AddPlayerState::cancel()
{
    if (!m_open)
        return;
    // This does not stop a write already under way: its notice still comes, and openDialog() stays
    // refused until it ends.
    m_open = false;
    emit openChanged();
}

Player AddPlayerState::buildPlayer() const
{
    // Reads the date without a test, so this may be called only after checkDobAndPin() has passed,
    // as submit() does.
    const QDate dob = *m_dob->selectedDate();
    // One reading of the clock serves the age and all the timestamps, so they agree even around
    // midnight.
    const QDateTime now = m_clock.now();
    const int age = DobPickerState::calculateAge(dob, now.date());

    // The main event first, marked as just used so that it heads the player's event order; then
    // the ticked ones in the order they were ticked (the main event only once).
    QList<PlayerEvent> events;
    PlayerEvent main;
    main.eventType = m_selectedEvent;
    main.addedAt = now;
    main.lastUsedAt = now;
    events.append(main);
    for (EventType type : m_furtherEvents->tickedEvents()) {
        // lastUsedAt is left unset here, which keeps the main event the only one marked as used.
        PlayerEvent further;
        further.eventType = type;
        further.addedAt = now;
        events.append(further);
    }

    // The texts are stored without their outer blanks: " Ann " becomes "Ann". The third argument
    // says whether the main event is 10 m air pistol, and has to match eventType below.
    Player player(m_name.trimmed(), age, m_selectedEvent == EventType::airPistol10m, m_isMale, m_pin.trimmed());
    player.photoPath = m_photoPath;
    player.createdAt = now;
    player.lastActive = now;
    player.eventType = m_selectedEvent;
    player.dob = dob;
    player.mobile = m_mobile.trimmed();
    player.email = m_email.trimmed();
    player.club = m_club.trimmed();
    player.state = m_state.trimmed();
    player.country = m_country.trimmed();
    player.profileVersion = 1;
    player.events = events;
    return player;
}

void AddPlayerState::submit()
{
    if (!m_open || m_busy)
        return;
    // The text fields go first, all in one check so that each gets its text at once. The date of
    // birth and the PIN are looked at only when these pass.
    const FieldErrors errors = checkFields(m_name, m_mobile, m_email, m_club, m_state, m_country);
    m_errors->set(errors);
    if (errors.any()) {
        emit fieldsRefused(errors.firstField());
        return;
    }
    // An empty field name in the Refusal means that both passed.
    if (const Refusal refused = checkDobAndPin(m_dob->selectedDate(), m_pin.trimmed()); !refused.field.isEmpty()) {
        emit notice(refused.notice, true);
        emit fieldsRefused(refused.field);
        return;
    }
    const Player player = buildPlayer();
    qCInfo(lcPlayers).noquote() << QStringLiteral("Attempting to create player:");
    qCInfo(lcPlayers).noquote() << QStringLiteral("- Name: ") + player.name;
    qCInfo(lcPlayers).noquote() << QStringLiteral("- DOB: %1 (Age: %2)").arg(player.dob->toString(Qt::ISODate)).arg(player.age);
    // Only the PIN's length goes to the log, not its digits.
    qCInfo(lcPlayers).noquote() << QStringLiteral("- PIN: Set (%1 characters)").arg(player.pin.size());
    qCInfo(lcPlayers).noquote() << QStringLiteral("- Photo: ") + player.photoPath.value_or(QStringLiteral("No photo"));
    qCInfo(lcPlayers).noquote() << QStringLiteral("- Primary Event: ") + displayName(m_selectedEvent);
    qCInfo(lcPlayers).noquote() << QStringLiteral("- Additional Events: %1").arg(m_furtherEvents->tickedEvents().size());
    // Set before write() is called, because a QCoro task starts running at once. If it finished
    // without suspending, setting the flag afterwards would leave the form busy for good.
    setBusy(true);
    GuardedZone::spawn(write(this, m_shown, player));
}

// Static, with the flag and the player taken by value: the coroutine's frame then owns what it
// needs after the wait, even if the dialog's state has been destroyed meanwhile.
QCoro::Task<> AddPlayerState::write(AddPlayerState *self, std::shared_ptr<bool> shown, Player player)
{
    QString id;
    std::exception_ptr error;
    try {
        // self is used here before the first suspension, while it is sure to exist. After the
        // co_await nothing of it may be touched until the flag has been read.
        auto pending = self->m_directory.insertPlayer(player);
        id = co_await std::move(pending);
    } catch (...) {
        // The error is kept rather than reported here, so that success and failure both pass the
        // check of the flag below.
        error = std::current_exception();
        qCInfo(lcPlayers).noquote() << QStringLiteral("Error adding player: ") + GuardedZone::errorText(error);
    }
    if (!*shown)
        co_return;
    // Freed before the signals below, so that a listener can submit again or reopen the dialog
    // straight away.
    self->setBusy(false);
    if (error) {
        // m_open is left as it is, so the user can correct the entries or simply try again.
        emit self->notice(QStringLiteral("The player could not be added. ") + plainErrorText(error), true);
        co_return;
    }
    self->m_open = false;
    emit self->openChanged();
    emit self->notice(QStringLiteral("Player added successfully"), false);
    // Sent last, when the dialog is closed and no longer busy, so listeners find the add complete.
    emit self->playerAdded(id);
}
