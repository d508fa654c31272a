/*
 * Drives the player list screen: it loads the players and the PIN setting, and runs selecting,
 * editing and deleting a player as coroutines. Where a flow needs the user, it stores a question
 * object in a member, emits a signal and awaits done(); the matching method, such as answerDelete,
 * takes the question out and settles it. A copy of m_shown tells a resumed flow whether this
 * object still exists. The flows work on their own copy of the player, since a reload replaces the
 * model's list meanwhile.
 */
#include "players/player_management_state.h"

#include "core/clock.h"
#include "core/guarded_zone.h"
#include "core/timeout.h"
#include "data/player.h"
#include "data/settings_keys.h"
#include "players/add_player_state.h"
#include "players/log_category.h"
#include "players/pin_attempt_limiter.h"
#include "players/pin_dialog_state.h"
#include "players/player_directory.h"
#include "players/player_list_model.h"
#include "players/pin_step.h"
#include "players/profile_upgrade_state.h"
#include "data/player_variant.h"
#include "data/write_fault.h"
#include "ui/shell_settings.h"

#include <QCoroSignal>

// A yes/no question to the user that is answered once; no answer counts as no.
class ConfirmQuestion : public QObject
{
    Q_OBJECT

public:
    // Starts as no, so a question that is never answered confirms nothing.
    bool answer = false;
    bool settled = false;

    // The first answer stands. The value is stored before done() is emitted, so whoever waits for
    // the signal finds it in place.
    void settle(bool value)
    {
        if (settled)
            return;
        settled = true;
        answer = value;
        emit done();
    }

signals:
    // Carries no value; the waiting coroutine reads `answer` from the object.
    void done();
};

// Where the completion form's result meets the waiting selection; no result counts as none.
class UpgradeQuestion : public QObject
{
    Q_OBJECT

public:
    // Stays empty when the form was closed without a completed profile, which ends the selection.
    std::optional<Player> player;
    bool settled = false;

    // Works like ConfirmQuestion::settle: a second result is ignored, and the player is in place
    // before done().
    void settle(std::optional<Player> value)
    {
        if (settled)
            return;
        settled = true;
        player = std::move(value);
        emit done();
    }

signals:
    void done();
};

namespace {

// The text for the log. What the user sees is made with plainErrorText instead.
QString errorOf(std::exception_ptr error)
{
    return GuardedZone::errorText(std::move(error));
}

} // namespace

// The clock, limiter, directory and image picker are dereferenced here and must not be null, while
// settings and playerData may be. The exchange state receives *this before construction is
// complete, which works because its constructor merely keeps the reference.
PlayerManagementState::PlayerManagementState(Services services, QObject *parent)
    : QObject(parent), m_services(services),
      m_model(new PlayerListModel([clock = services.clock] { return clock->now().date(); }, this)),
      m_search(new PlayerSearchModel(m_model, this)), m_searchState(new PlayerListSearch(*m_search, this)),
      m_pinDialog(new PinDialogState(*services.clock, *services.limiter, this)),
      m_addPlayer(new AddPlayerState(*services.directory, *services.clock, *services.imagePicker, this)),
      m_eventPicker(new EventPickerState(this)),
      m_exchange(new PlayerExchangeState(*this, services.playerData, this))
{
    connect(m_pinDialog, &PinDialogState::notice, this, &PlayerManagementState::notice);
    connect(m_addPlayer, &AddPlayerState::notice, this, &PlayerManagementState::notice);
    connect(m_addPlayer, &AddPlayerState::playerAdded, this, &PlayerManagementState::loadPlayers);
    connect(m_search, &PlayerSearchModel::countChanged, this, [this] {
        // The body turns between the list and the empty view as the filtered count does.
        emit bodyChanged();
    });
    // Started after the connections above, so that the first change of the filtered count already
    // reaches bodyChanged.
    loadPlayers();
    loadSettings();
}

void PlayerManagementState::loadSettings()
{
    GuardedZone::spawn(runLoadSettings(this, m_shown));
}

PlayerManagementState::~PlayerManagementState()
{
    *m_shown = false;
    // With m_shown already false, settling the open questions lets the waiting flows run to their
    // end: they see the flag and return. Left unsettled, they would wait for a signal that no
    // longer comes.
    if (auto pending = std::exchange(m_pendingDelete, nullptr))
        pending->settle(false);
    if (auto pending = std::exchange(m_updateRequired, nullptr))
        pending->settle(false);
    if (auto pending = std::exchange(m_upgrade, nullptr))
        pending->settle(std::nullopt);
    if (auto pending = std::exchange(m_selectionMerge, nullptr))
        pending->settle(false);
}

// Loading hides an error, and an error hides the list. Empty covers both a list without players
// and a search without matches, because the filtered count is used.
PlayerManagementState::Body PlayerManagementState::body() const
{
    if (m_isLoading)
        return Body::Loading;
    if (m_errorMessage)
        return Body::Error;
    return m_search->count() == 0 ? Body::Empty : Body::List;
}

// `before` has to be read before the member is written; several members feed body(), so their
// change alone does not tell whether it turned.
void PlayerManagementState::emitBodyIfChanged(Body before)
{
    if (body() != before)
        emit bodyChanged();
}

void PlayerManagementState::setLoading(bool loading)
{
    const Body before = body();
    m_isLoading = loading;
    emitBodyIfChanged(before);
}

void PlayerManagementState::setErrorMessage(std::optional<QString> message)
{
    if (message == m_errorMessage)
        return;
    const Body before = body();
    m_errorMessage = std::move(message);
    emit errorMessageChanged();
    emitBodyIfChanged(before);
}

// Counts overlapping work: going 0, 1, 2, 1, 0 emits busyChanged at the first and last step. The
// max keeps a surplus false at 0, so the next true still counts as busy.
void PlayerManagementState::setBusy(bool busy)
{
    const bool before = this->busy();
    m_busyCount = std::max(0, m_busyCount + (busy ? 1 : -1));
    if (before != this->busy())
        emit busyChanged();
}

void PlayerManagementState::setRequirePin(bool requirePin)
{
    if (requirePin == m_requirePin)
        return;
    m_requirePin = requirePin;
    emit requirePinChanged();
}

// Returns a copy, which stays valid when setPlayers replaces the list.
std::optional<Player> PlayerManagementState::playerById(const QString &id) const
{
    const Player *player = m_model->playerById(id);
    return player ? std::optional<Player>(*player) : std::nullopt;
}

void PlayerManagementState::loadPlayers()
{
    GuardedZone::spawn(runLoad(this, m_shown));
}

QCoro::Task<> PlayerManagementState::runLoad(PlayerManagementState *self, std::shared_ptr<bool> shown)
{
    self->setLoading(true);
    // Cleared after loading is set: the body goes from Error straight to Loading. The other way
    // round it would show the old list in between.
    self->setErrorMessage(std::nullopt);
    QList<Player> players;
    std::optional<QString> error;
    try {
        auto pending = self->m_services.directory->listPlayers();
        players = co_await std::move(pending);
    } catch (...) {
        error = plainErrorText(std::current_exception());
        qCInfo(lcPlayers).noquote() << QStringLiteral("Error loading players: ") + errorOf(std::current_exception());
    }
    if (!*shown)
        co_return;
    if (error) {
        // The model keeps its former players on failure; the error body covers them.
        self->setErrorMessage(QStringLiteral("Failed to load players: ") + *error);
    } else {
        self->m_model->setPlayers(std::move(players));
    }
    // Comes last, so that the body leaves Loading with the players or the error already in place.
    self->setLoading(false);
}

QCoro::Task<> PlayerManagementState::runLoadSettings(PlayerManagementState *self, std::shared_ptr<bool> shown)
{
    bool required = true; // a setting that cannot be read keeps the PIN asked
    try {
        ShellSettings *settings = self->m_services.settings;
        if (settings) {
            auto pending = settings->readBool(QString::fromLatin1(SettingsKeys::requirePlayerPin.name));
            // A setting that was never stored counts as true, as do missing settings and a failed
            // read.
            required = (co_await std::move(pending)).value_or(true);
        }
    } catch (...) {
        qCInfo(lcPlayers).noquote() << QStringLiteral("Error reading the PIN setting: ") + errorOf(std::current_exception());
    }
    if (*shown)
        self->setRequirePin(required);
}

QCoro::Task<bool> PlayerManagementState::verifyPin(QString playerId, QString playerName)
{
    return runVerifyPin(this, m_shown, std::move(playerId), std::move(playerName));
}

QCoro::Task<bool> PlayerManagementState::runVerifyPin(PlayerManagementState *self, std::shared_ptr<bool> shown,
                                                      QString playerId, QString playerName)
{
    // The step and the callbacks in it live in this coroutine's frame, which lasts until run() has
    // finished below.
    const PinStep step{.dialog = *self->m_pinDialog,
                       .directory = *self->m_services.directory,
                       .limiter = *self->m_services.limiter,
                       .clock = *self->m_services.clock,
                       .notice = [self](const QString &text, bool isError) { emit self->notice(text, isError); },
                       .setBusy = [self](bool on) { self->setBusy(on); }};
    auto verified = step.run(std::move(shown), std::move(playerId), std::move(playerName));
    co_return co_await std::move(verified);
}

void PlayerManagementState::selectPlayer(const QString &playerId)
{
    if (const std::optional<Player> player = playerById(playerId))
        GuardedZone::spawn(runSelection(this, m_shown, *player));
}

// Takes a player from the tap to playerSelected: the PIN if the setting asks for it, the
// last-active mark, a profile completion if values are missing, then the event of this visit. A
// refused PIN or an abandoned completion ends it without a notice; an exception that gets past the
// inner handlers is shown to the user.
QCoro::Task<> PlayerManagementState::runSelection(PlayerManagementState *self, std::shared_ptr<bool> shown, Player player)
{
    try {
        if (!*shown)
            co_return;
        if (self->m_requirePin) {
            auto verified = self->verifyPin(player.id, player.name);
            if (!co_await std::move(verified)) {
                qCInfo(lcPlayers).noquote() << QStringLiteral("PIN verification failed - user cancelled or wrong PIN");
                co_return;
            }
        }
        Clock &clock = *self->m_services.clock;
        PlayerDirectory &directory = *self->m_services.directory;
        // The mark is a side matter: a slow or failed write is logged and the selection goes on.
        try {
            auto write = withTimeout(directory.updatePlayerLastActive(player.id), kLastActiveTimeoutMs,
                                     QStringLiteral("Player last active update timed out"), clock);
            co_await std::move(write);
        } catch (const TimeoutError &) {
            qCInfo(lcPlayers).noquote() << QStringLiteral("Player last active update timed out");
        } catch (...) {
            qCInfo(lcPlayers).noquote() << QStringLiteral("Error updating player last active: ") + errorOf(std::current_exception());
        }
        if (!*shown)
            co_return;
        auto pause = clock.sleep(kPauseMs);
        co_await std::move(pause);
        if (!*shown)
            co_return;

        // A profile without its six values is completed once, behind the PIN.
        if (ProfileUpgradeState::isIncomplete(player)) {
            // With the setting on, the PIN was already asked above, so it is not asked a second
            // time.
            if (!self->m_requirePin) {
                auto verified = self->verifyPin(player.id, player.name);
                if (!co_await std::move(verified) || !*shown)
                    co_return;
            }
            // The local pointer keeps the question alive after continueUpdate has emptied the
            // member.
            auto notice = std::make_shared<ConfirmQuestion>();
            self->m_updateRequired = notice;
            emit self->updateRequiredOpenChanged();
            co_await qCoro(notice.get(), &ConfirmQuestion::done);
            if (!*shown)
                co_return;
            auto upgrade = std::make_shared<UpgradeQuestion>();
            self->m_upgrade = upgrade;
            // Stored before the signal, so that the form can be filled from it as soon as it is
            // requested.
            self->m_upgradePlayer = player;
            emit self->upgradeRequested();
            co_await qCoro(upgrade.get(), &UpgradeQuestion::done);
            if (!*shown)
                co_return;
            self->m_upgradePlayer.reset();
            if (!upgrade->player)
                co_return;
            player = *upgrade->player;
            // Read again, so that the events the form registered are present.
            auto reading = directory.getPlayerById(player.id);
            // If the player cannot be read back, the one returned by the form is used.
            if (std::optional<Player> stored = co_await std::move(reading))
                player = *stored;
            if (!*shown)
                co_return;
        }

        // The event of this visit: the only registered one, else the one picked on the sheet; a
        // sheet closed without a choice (dismissed, or left for a merge) keeps the current event.
        if (player.events.size() == 1) {
            player = player.copyWith({.activeEventType = player.events.first().eventType});
        } else if (player.events.size() > 1) {
            auto picking = self->m_eventPicker->ask(player);
            const std::optional<EventPickerState::Result> picked = co_await std::move(picking);
            if (!*shown)
                co_return;
            if (picked && picked->mergeRequested) {
                // The selection waits here until the merge is closed; the answer itself is not
                // read.
                auto merge = std::make_shared<ConfirmQuestion>();
                self->m_selectionMerge = merge;
                self->m_selectionMergePlayer = player;
                emit self->selectionMergeRequested();
                co_await qCoro(merge.get(), &ConfirmQuestion::done);
                if (!*shown)
                    co_return;
                self->m_selectionMergePlayer.reset();
            }
            const std::optional<EventType> chosen = picked ? picked->eventType : std::nullopt;
            player = player.copyWith({.activeEventType = chosen.value_or(player.currentEventType())});
        }
        // A player without registered events took neither branch above, so an active event may be
        // missing; then no use is recorded.
        if (player.activeEventType) {
            auto used = directory.updateEventLastUsed(player.id, *player.activeEventType);
            co_await std::move(used);
        }
        if (!*shown)
            co_return;
        const EventType event = player.currentEventType();
        emit self->playerSelected(player.id, player.name, int(event), displayName(event), playerVariant(player));
    } catch (...) {
        const QString error = errorOf(std::current_exception());
        qCInfo(lcPlayers).noquote() << QStringLiteral("\n=== Error in Player Selection ===");
        qCInfo(lcPlayers).noquote() << QStringLiteral("Error: ") + error;
        if (*shown)
            emit self->notice(QStringLiteral("Error selecting player: ") + plainErrorText(std::current_exception()), true);
    }
}

// The exchange empties the member first, so a second call finds nothing and returns.
void PlayerManagementState::continueUpdate()
{
    auto pending = std::exchange(m_updateRequired, nullptr);
    if (!pending)
        return;
    emit updateRequiredOpenChanged();
    pending->settle(true);
}

// Called however the form ended. A null `upgrade` counts as no result, like a form without a
// completed player, and the selection stops there.
void PlayerManagementState::upgradeClosed(ProfileUpgradeState *upgrade)
{
    auto pending = std::exchange(m_upgrade, nullptr);
    if (!pending)
        return;
    pending->settle(upgrade ? upgrade->completedPlayer() : std::nullopt);
}

void PlayerManagementState::selectionMergeClosed()
{
    if (auto pending = std::exchange(m_selectionMerge, nullptr))
        pending->settle(true);
}

void PlayerManagementState::editPlayerProfile(const QString &playerId)
{
    if (const std::optional<Player> player = playerById(playerId))
        GuardedZone::spawn(runEditProfile(this, m_shown, *player));
}

QCoro::Task<> PlayerManagementState::runEditProfile(PlayerManagementState *self, std::shared_ptr<bool> shown, Player player)
{
    try {
        // Asked whatever m_requirePin says: the setting covers selecting and exporting, not
        // editing.
        auto verified = self->verifyPin(player.id, player.name);
        if (!co_await std::move(verified)) {
            qCInfo(lcPlayers).noquote() << QStringLiteral("PIN verification failed for profile edit");
            co_return;
        }
        if (!*shown)
            co_return;
        auto pause = self->m_services.clock->sleep(kPauseMs);
        co_await std::move(pause);
        if (*shown)
            emit self->profileRequested(player.id);
    } catch (...) {
        const QString error = errorOf(std::current_exception());
        qCInfo(lcPlayers).noquote() << QStringLiteral("Error in _editPlayerProfile: ") + error;
        if (*shown)
            emit self->notice(QStringLiteral("Error opening player profile: ") + plainErrorText(std::current_exception()), true);
    }
}

void PlayerManagementState::deletePlayer(const QString &playerId)
{
    if (const std::optional<Player> player = playerById(playerId))
        GuardedZone::spawn(runDelete(this, m_shown, *player));
}

// Yes and no both come through here; the question is taken out before it is settled, so one dialog
// gives one answer.
void PlayerManagementState::answerDelete(bool confirmed)
{
    auto pending = std::exchange(m_pendingDelete, nullptr);
    if (!pending)
        return;
    emit deleteConfirmOpenChanged();
    pending->settle(confirmed);
}

QCoro::Task<> PlayerManagementState::runDelete(PlayerManagementState *self, std::shared_ptr<bool> shown, Player player)
{
    // While a delete question is open, a further request is dropped; m_pendingDelete has room for
    // one.
    if (!*shown || self->m_pendingDelete)
        co_return;
    // As with editing, the PIN is asked whatever the setting says.
    auto verified = self->verifyPin(player.id, player.name);
    if (!co_await std::move(verified) || !*shown)
        co_return;

    auto question = std::make_shared<ConfirmQuestion>();
    // Set before the dialog is announced as open, so it never appears with the text of an earlier
    // player.
    self->m_deleteConfirmText = QStringLiteral("Are you sure you want to delete ") + player.name +
                                QStringLiteral("?\nThis will delete all their match history and cannot be undone.");
    emit self->deleteConfirmTextChanged();
    self->m_pendingDelete = question;
    emit self->deleteConfirmOpenChanged();
    co_await qCoro(question.get(), &ConfirmQuestion::done);
    if (!*shown || !question->answer)
        co_return;

    std::optional<QString> error;
    {
        // The inner block limits the busy scope to the delete call, so it is over before the
        // notice and the reload.
        BusyScope busy([self](bool on) { self->setBusy(on); }, shown);
        try {
            auto pending = self->m_services.directory->deletePlayer(player.id);
            co_await std::move(pending);
        } catch (...) {
            error = errorOf(std::current_exception());
            qCInfo(lcPlayers).noquote() << QStringLiteral("Error deleting player: ") + *error;
        }
    }
    if (!*shown)
        co_return;
    if (error) {
        // The notice stays general; the cause is in the log.
        emit self->notice(QStringLiteral("Failed to delete player"), true);
        co_return;
    }
    emit self->notice(QStringLiteral("Player deleted successfully"), false);
    // The row is not taken out by hand: the list is read again from the directory, as after an
    // import or an added player.
    self->loadPlayers();
}

void PlayerManagementState::openAddPlayer()
{
    // If a player is added, the playerAdded connection made in the constructor reloads the list.
    m_addPlayer->openDialog();
}

#include "player_management_state.moc"
