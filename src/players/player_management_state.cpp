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
#include "ui/shell_settings.h"

#include <QCoroSignal>

// A yes/no question to the user that is answered once; no answer counts as no.
class ConfirmQuestion : public QObject
{
    Q_OBJECT

public:
    bool answer = false;
    bool settled = false;

    void settle(bool value)
    {
        if (settled)
            return;
        settled = true;
        answer = value;
        emit done();
    }

signals:
    void done();
};

namespace {

// Holds the progress flag for as long as it lives (unless the list went away meanwhile).
class BusyScope
{
public:
    BusyScope(std::function<void(bool)> set, std::shared_ptr<bool> shown) : m_set(std::move(set)), m_shown(std::move(shown))
    {
        m_set(true);
    }
    ~BusyScope()
    {
        if (*m_shown)
            m_set(false);
    }

private:
    std::function<void(bool)> m_set;
    std::shared_ptr<bool> m_shown;
};

QCoro::Task<> checkPinInto(PlayerDirectory &directory, QString id, QString entered, std::shared_ptr<bool> result)
{
    auto pending = directory.verifyPlayerPin(std::move(id), std::move(entered));
    *result = co_await std::move(pending);
}

QString errorOf(std::exception_ptr error)
{
    return GuardedZone::errorText(std::move(error));
}

} // namespace

PlayerManagementState::PlayerManagementState(Services services, QObject *parent)
    : QObject(parent), m_services(services),
      m_model(new PlayerListModel([clock = services.clock] { return clock->now().date(); }, this)),
      m_search(new PlayerSearchModel(m_model, this)),
      m_pinDialog(new PinDialogState(*services.clock, *services.limiter, this)),
      m_addPlayer(new AddPlayerState(*services.directory, *services.clock, *services.imagePicker, this))
{
    connect(m_pinDialog, &PinDialogState::notice, this, &PlayerManagementState::notice);
    connect(m_addPlayer, &AddPlayerState::notice, this, &PlayerManagementState::notice);
    connect(m_addPlayer, &AddPlayerState::playerAdded, this, &PlayerManagementState::loadPlayers);
    connect(m_search, &PlayerSearchModel::countChanged, this, [this] {
        // The body turns between the list and the empty view as the filtered count does.
        emit bodyChanged();
    });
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
    if (auto pending = std::exchange(m_pendingDelete, nullptr))
        pending->settle(false);
}

PlayerManagementState::Body PlayerManagementState::body() const
{
    if (m_isLoading)
        return Body::Loading;
    if (m_errorMessage)
        return Body::Error;
    return m_search->count() == 0 ? Body::Empty : Body::List;
}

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

void PlayerManagementState::setSearching(bool searching)
{
    if (searching == m_isSearching)
        return;
    m_isSearching = searching;
    emit isSearchingChanged();
    if (!searching)
        setSearchQuery({});
}

void PlayerManagementState::setSearchQuery(const QString &query)
{
    if (query == m_searchQuery)
        return;
    const QString before = emptyTitle();
    const bool couldClear = canClearSearch();
    m_searchQuery = query;
    m_search->setQuery(query);
    emit searchQueryChanged();
    if (before != emptyTitle()) {
        emit emptyTitleChanged();
        emit emptyLineChanged();
    }
    if (couldClear != canClearSearch())
        emit canClearSearchChanged();
}

QString PlayerManagementState::emptyTitle() const
{
    return m_searchQuery.isEmpty() ? QStringLiteral("No players yet") : QStringLiteral("No players match your search");
}

QString PlayerManagementState::emptyLine() const
{
    return m_searchQuery.isEmpty() ? QStringLiteral("Add your first player with the + button")
                                   : QStringLiteral("Try a different search term");
}

void PlayerManagementState::clearSearch()
{
    setSearching(false);
    setSearchQuery({});
}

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
    self->setErrorMessage(std::nullopt);
    QList<Player> players;
    std::optional<QString> error;
    try {
        auto pending = self->m_services.directory->listPlayers();
        players = co_await std::move(pending);
    } catch (...) {
        error = errorOf(std::current_exception());
        qCInfo(lcPlayers).noquote() << QStringLiteral("Error loading players: ") + *error;
    }
    if (!*shown)
        co_return;
    if (error) {
        self->setErrorMessage(QStringLiteral("Failed to load players: ") + *error);
    } else {
        self->m_model->setPlayers(std::move(players));
    }
    self->setLoading(false);
}

QCoro::Task<> PlayerManagementState::runLoadSettings(PlayerManagementState *self, std::shared_ptr<bool> shown)
{
    bool required = true; // a setting that cannot be read keeps the PIN asked
    try {
        ShellSettings *settings = self->m_services.settings;
        if (settings) {
            auto pending = settings->readBool(QString::fromLatin1(SettingsKeys::requirePlayerPin.name));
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
    try {
        if (!*shown)
            co_return false;
        auto asked = self->m_pinDialog->ask(playerId, playerName);
        const std::optional<QString> answer = co_await std::move(asked);
        if (!*shown)
            co_return false;
        if (!answer || answer->isEmpty()) {
            qCInfo(lcPlayers).noquote() << QStringLiteral("PIN verification cancelled or empty");
            co_return false;
        }
        PinAttemptLimiter &limiter = *self->m_services.limiter;
        if (const qint64 wait = limiter.remainingWaitMs(playerId); wait > 0) {
            emit self->notice(PinDialogState::waitTextFor(wait), true);
            co_return false;
        }

        bool matches = false;
        try {
            BusyScope busy([self](bool on) { self->setBusy(on); }, shown);
            auto result = std::make_shared<bool>(false);
            auto check = withTimeout(checkPinInto(*self->m_services.directory, playerId, *answer, result),
                                     kPinCheckTimeoutMs, QStringLiteral("PIN verification timeout"),
                                     *self->m_services.clock);
            co_await std::move(check);
            matches = *result;
        } catch (...) {
            const QString error = errorOf(std::current_exception());
            qCInfo(lcPlayers).noquote() << QStringLiteral("PIN database verification error: ") + error;
            if (*shown)
                emit self->notice(QStringLiteral("PIN verification error: ") + error, true);
            co_return false;
        }
        if (!*shown)
            co_return false;
        if (matches) {
            limiter.recordSuccess(playerId);
            co_return true;
        }
        const qint64 wait = limiter.recordFailure(playerId);
        emit self->notice(wait > 0 ? QStringLiteral("Incorrect PIN. ") + PinDialogState::waitTextFor(wait)
                                   : QStringLiteral("Incorrect PIN. Please try again."),
                          true);
        co_return false;
    } catch (...) {
        const QString error = errorOf(std::current_exception());
        qCInfo(lcPlayers).noquote() << QStringLiteral("PIN verification dialog error: ") + error;
        if (*shown)
            emit self->notice(QStringLiteral("PIN verification failed: ") + error, true);
        co_return false;
    }
}

void PlayerManagementState::selectPlayer(const QString &playerId)
{
    if (const std::optional<Player> player = playerById(playerId))
        GuardedZone::spawn(runSelection(this, m_shown, *player));
}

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

        // The event of this visit: the only registered one, else the player's current event.
        if (player.events.size() == 1)
            player = player.copyWith({.activeEventType = player.events.first().eventType});
        else if (player.events.size() > 1)
            player = player.copyWith({.activeEventType = player.currentEventType()});
        if (player.activeEventType) {
            auto used = directory.updateEventLastUsed(player.id, *player.activeEventType);
            co_await std::move(used);
        }
        if (!*shown)
            co_return;
        const EventType event = player.currentEventType();
        emit self->playerSelected(player.id, player.name, int(event), displayName(event));
    } catch (...) {
        const QString error = errorOf(std::current_exception());
        qCInfo(lcPlayers).noquote() << QStringLiteral("\n=== Error in Player Selection ===");
        qCInfo(lcPlayers).noquote() << QStringLiteral("Error: ") + error;
        if (*shown)
            emit self->notice(QStringLiteral("Error selecting player: ") + error, true);
    }
}

void PlayerManagementState::deletePlayer(const QString &playerId)
{
    if (const std::optional<Player> player = playerById(playerId))
        GuardedZone::spawn(runDelete(this, m_shown, *player));
}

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
    if (!*shown || self->m_pendingDelete)
        co_return;
    auto verified = self->verifyPin(player.id, player.name);
    if (!co_await std::move(verified) || !*shown)
        co_return;

    auto question = std::make_shared<ConfirmQuestion>();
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
        emit self->notice(QStringLiteral("Failed to delete player"), true);
        co_return;
    }
    emit self->notice(QStringLiteral("Player deleted successfully"), false);
    self->loadPlayers();
}

void PlayerManagementState::openAddPlayer()
{
    m_addPlayer->openDialog();
}

#include "player_management_state.moc"
