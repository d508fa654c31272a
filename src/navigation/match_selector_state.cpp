/*
 * Drives the match selector: holds the player and the chosen mode, feeds the cards, and turns taps
 * into signals that ask for other screens. The player is either given at construction or loaded
 * asynchronously, and both ways end in setPlayer, which refreshes the cards before it announces
 * the change. The selection is kept here and in the card model, and handleMatchSelection updates
 * the two together. Actions check their own preconditions and do nothing when the player, the
 * selection or a needed service is absent.
 */
#include "navigation/match_selector_state.h"

#include "analysis/analysis_states.h"
#include "core/guarded_zone.h"
#include "data/match_config.h"
#include "data/write_fault.h"
#include "navigation/log_category.h"
#include "navigation/match_mode_cards.h"
#include "players/player_directory.h"
#include "players/player_photos.h"
#include "review/review_states.h"
#include "review/session_resume_state.h"
#include "scoring_screen/scoring_screen_launch.h"

#include <QJSEngine>

#include <algorithm>

// --- The cards -----------------------------------------------------------------------------------

void MatchModeCardModel::setPlayer(const std::optional<Player> &player)
{
    const int before = rowCount();
    // A new event can change the texts of all the cards as well as their number, so the whole
    // model is reset; the fields the rows are computed from change only between begin and end.
    beginResetModel();
    m_event = player ? std::optional<EventType>(player->currentEventType()) : std::nullopt;
    m_modes = MatchModeCards::availableMatchModes(m_event);
    m_academyAvailable = MatchModeCards::isTXAcademyAvailable(player);
    endResetModel();
    // Going from a 10 m event to prone drops finals, 5 cards to 4, and is announced; a change
    // between two events with equally many cards is not.
    if (rowCount() != before)
        emit countChanged();
}

void MatchModeCardModel::setSelected(std::optional<MatchMode> mode)
{
    if (mode == m_selected)
        return;
    // The new selection is stored before either row is announced, because a view may read data()
    // again while the signal is being delivered.
    const std::optional<MatchMode> before = std::exchange(m_selected, mode);
    emitRowChanged(before);
    emitRowChanged(mode);
}

void MatchModeCardModel::emitRowChanged(std::optional<MatchMode> mode)
{
    if (!mode)
        return;
    // indexOf gives -1 for a mode the current event does not offer; there is then no row to
    // refresh.
    const qsizetype row = m_modes.indexOf(*mode);
    if (row >= 0)
        emit dataChanged(index(int(row)), index(int(row)), {SelectedRole});
}

int MatchModeCardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_modes.size());
}

QVariant MatchModeCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const MatchMode mode = m_modes.at(index.row());
    const bool unavailable = mode == MatchMode::txAcademy && !m_academyAvailable;
    switch (role) {
    case ModeRole:
        return int(mode);
    case TitleRole:
        return MatchModeCards::getMatchModeConfig(mode, m_event).title;
    case SubtitleRole:
        return MatchModeCards::getMatchModeConfig(mode, m_event).subtitle;
    case IconRole:
        return MatchModeCards::iconName(MatchModeCards::getMatchModeConfig(mode, m_event).icon);
    case UnavailableRole:
        return unavailable;
    case SelectedRole:
        // An unavailable academy card never shows as selected, whatever m_selected holds.
        return !unavailable && m_selected == mode;
    case AcademyRole:
        return mode == MatchMode::txAcademy;
    default:
        return {};
    }
}

QHash<int, QByteArray> MatchModeCardModel::roleNames() const
{
    return {{ModeRole, "mode"},           {TitleRole, "title"},       {SubtitleRole, "subtitle"},
            {IconRole, "iconName"},       {UnavailableRole, "unavailable"}, {SelectedRole, "selected"},
            {AcademyRole, "academy"}};
}

// --- The selector --------------------------------------------------------------------------------

MatchSelectorState::MatchSelectorState(Services services, std::optional<Player> player, QObject *parent)
    : QObject(parent), m_services(services), m_cards(new MatchModeCardModel(this))
{
    if (player) {
        setPlayer(std::move(player));
        return;
    }
    // Fills the cards with the 10 m texts at once, so the screen is not empty while the load runs
    // or if it finds nobody.
    m_cards->setPlayer(std::nullopt);
    // Started from the event loop, so that whoever made the selector hears how the load ends.
    if (m_services.directory)
        QMetaObject::invokeMethod(
            this, [this] { GuardedZone::spawn(loadLastActivePlayer(this, m_shown)); }, Qt::QueuedConnection);
}

MatchSelectorState::~MatchSelectorState()
{
    *m_shown = false;
}

// Static, with the flag passed by value: the coroutine keeps its own share of it, so the flag can
// still be read after the selector is destroyed, when self no longer may be.
QCoro::Task<> MatchSelectorState::loadLastActivePlayer(MatchSelectorState *self, std::shared_ptr<bool> shown)
{
    try {
        auto reading = self->m_services.directory->listPlayers();
        QList<Player> players = co_await std::move(reading);
        // The selector may have gone during the wait, so the flag is tested before self is used
        // again. With no stored players the selector stays without one.
        if (!*shown || players.isEmpty())
            co_return;
        // Most recently active first; players with equal times keep the order in which the
        // directory listed them.
        std::stable_sort(players.begin(), players.end(),
                         [](const Player &a, const Player &b) { return a.lastActive > b.lastActive; });
        self->setPlayer(players.first());
    } catch (...) {
        const QString error = GuardedZone::errorText(std::current_exception());
        // Logged even when the selector has gone; the notice needs self and is sent only while it
        // is still shown.
        qCInfo(lcNavigation).noquote() << QStringLiteral("Error loading last active player: ") + error;
        if (*shown)
            emit self->notice(QStringLiteral("Error loading last active player: ") + plainErrorText(std::current_exception()), true);
    }
}

void MatchSelectorState::setPlayer(std::optional<Player> player)
{
    m_player = std::move(player);
    // The cards are rebuilt before playerChanged goes out, so a listener that reads them finds
    // those of the new player.
    m_cards->setPlayer(m_player);
    emit playerChanged();
}

QString MatchSelectorState::playerName() const
{
    return m_player ? m_player->name : QStringLiteral("Select Player");
}

QString MatchSelectorState::playerLine() const
{
    return m_player ? m_player->categoryDisplay() + QStringLiteral(" \u2022 ") + m_player->eventDisplay() : QString();
}

QString MatchSelectorState::photoSource() const
{
    return m_player ? PlayerPhotos::photoSource(m_player->photoPath) : QString();
}

bool MatchSelectorState::showLoadSessions() const
{
    return m_selected && !MatchModeCards::isAcademyMode(*m_selected);
}

void MatchSelectorState::handleMatchSelection(int mode)
{
    // The number comes from the view, so its range is checked before the cast to MatchMode.
    if (mode < 0 || mode >= kMatchModeCount)
        return;
    const MatchMode chosen = MatchMode(mode);
    if (chosen == MatchMode::txAcademy && !MatchModeCards::isTXAcademyAvailable(m_player))
        return;
    // A second tap on the same card clears the choice: tapping practice twice selects it and then
    // leaves nothing selected, while tapping another card moves the selection directly.
    m_selected = m_selected == chosen ? std::nullopt : std::optional<MatchMode>(chosen);
    m_cards->setSelected(m_selected);
    emit selectionChanged();
}

void MatchSelectorState::startNewMatch()
{
    if (!m_selected || !m_player)
        return;
    // The academy has its own screen, so it never reaches the match preset below. Availability is
    // tested again here, as the player may have been loaded after the mode was chosen.
    if (*m_selected == MatchMode::txAcademy) {
        if (MatchModeCards::isTXAcademyAvailable(m_player))
            emit academyRequested();
        return;
    }
    // The empty second field means no stored session: the match starts fresh, unlike the launch
    // resumeLaunch builds.
    emit scoringScreenRequested(ScoringScreenLaunch{MatchConfig::fromMode(*m_selected, m_player), std::nullopt}.toVariant());
}

void MatchSelectorState::openSessionList()
{
    if (m_selected && m_player && m_services.reviews)
        emit sessionListRequested();
}

void MatchSelectorState::openAnalysis()
{
    if (m_player && m_services.analysis)
        emit analysisRequested();
}

void MatchSelectorState::tapPlayerChip()
{
    if (m_player)
        emit playerOptionsRequested();
    else
        emit playerListRequested();
}

void MatchSelectorState::showPlayerProfile()
{
    if (m_player)
        emit profileRequested(m_player->id);
}

void MatchSelectorState::showPlayerSelector()
{
    emit playerListRequested();
}

SessionResumeState *MatchSelectorState::createSessionListState(QObject *owner)
{
    // The same three conditions as openSessionList, needed again because the view calls this
    // separately; it must be ready for a null result.
    if (!m_selected || !m_player || !m_services.reviews)
        return nullptr;
    auto *state = m_services.reviews->createSessionResumeState(m_player, *m_selected, owner);
    // An object without a parent returned from an invokable method would otherwise belong to the
    // JavaScript engine, which could collect it while still in use. Its lifetime is left to the
    // C++ side.
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

AnalysisDashboardState *MatchSelectorState::createAnalysisState(QObject *owner)
{
    if (!m_player || !m_services.analysis)
        return nullptr;
    auto *state = m_services.analysis->createForMatchSelector(*m_player, photoSource(), owner);
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

QVariant MatchSelectorState::resumeLaunch(SessionResumeState *list, const QString &sessionId) const
{
    if (!list)
        return {};
    const std::optional<MatchConfig> config = list->resumeConfig(sessionId);
    const std::optional<Session> session = list->session(sessionId);
    // A launch needs both the preset and the stored session; if the list lacks either for this id,
    // the result is an invalid QVariant.
    if (!config || !session)
        return {};
    return ScoringScreenLaunch{*config, session}.toVariant();
}

QVariant MatchSelectorState::playerValue() const
{
    return playerVariant(m_player);
}
