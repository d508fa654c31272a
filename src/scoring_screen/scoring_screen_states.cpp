#include "scoring_screen/scoring_screen_states.h"

#include "data/enums.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/programme_registry.h"
#include "scoring_screen/scoring_screen_launch.h"
#include "scoring_screen/screen_exit.h"

#include <QJSEngine>

#include <stdexcept>

namespace {

// What the application's screens need, the services a screen runs without included; the
// navigation is the factory itself.
QStringList missingForTheApplication(const HomeScreenState::Services &s, bool announcer, bool quit)
{
    QStringList names;
    const auto require = [&names](bool given, const char *name) {
        if (!given)
            names.append(QLatin1String(name));
    };
    require(s.store, "store");
    require(s.transports, "transports");
    require(announcer, "announcer");
    require(s.backup, "backup");
    require(s.detection, "detection");
    require(s.settings, "settings");
    require(s.playerStore, "playerStore");
    require(s.savedTargets, "savedTargets");
    require(s.theme, "theme");
    require(s.battery, "battery");
    require(s.haptics, "haptics");
    require(s.programmes, "programmes");
    require(s.parts, "parts");
    require(quit, "quit");
    return names;
}

} // namespace

ScoringScreenStates::ScoringScreenStates(HomeScreenState::Services screens,
                                         std::function<AnnouncementService &()> announcer,
                                         std::function<void()> quit, std::optional<MatchConfig> startMatch,
                                         QObject *parent)
    : QObject(parent),
      m_screens(std::move(screens)),
      m_announcer(std::move(announcer)),
      m_quit(std::move(quit)),
      m_startMatch(std::move(startMatch))
{
    if (const QStringList missing = missingForTheApplication(m_screens, bool(m_announcer), bool(m_quit));
        !missing.isEmpty()) {
        throw std::invalid_argument(QStringLiteral("The scoring screens were given no %1")
                                        .arg(missing.join(QStringLiteral(", ")))
                                        .toStdString());
    }
}

ScoringScreenStates::~ScoringScreenStates() = default;

HomeScreenState::Services ScoringScreenStates::screenServices() const
{
    HomeScreenState::Services services = m_screens;
    services.announcer = &m_announcer();
    services.navigation = const_cast<ScoringScreenStates *>(this);
    return services;
}

HomeScreenState *ScoringScreenStates::createHomeScreenState(MatchConfig config, std::optional<Session> session,
                                                            QObject *owner) const
{
    auto *state = new HomeScreenState(std::move(config), std::move(session), screenServices(), owner);
    // The state belongs to its view, not to the script that asked for it.
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    connect(state->screenExit(), &ScreenExit::exitRequested, state, m_quit, Qt::QueuedConnection);
    m_made.removeAll(nullptr);
    m_made.append(state);
    MatchCompletion *completion = state->matchComplete();
    // Once per opening: a certificate already on show is not shown twice.
    connect(completion, &MatchCompletion::certificateChanged, this, [this, completion, shown = false]() mutable {
        if (completion->certificateOpen() && !shown)
            emit const_cast<ScoringScreenStates *>(this)->matchCertificateRequested(completion);
        shown = completion->certificateOpen();
    });
    state->initState();
    return state;
}

HomeScreenState *ScoringScreenStates::shownScreen() const
{
    m_made.removeAll(nullptr);
    if (m_made.isEmpty())
        return nullptr;
    // The application's quit closes every window once the exit has saved: that close goes through.
    HomeScreenState *shown = m_made.constLast();
    return shown->screenExit()->exitSaved() ? nullptr : shown;
}

bool ScoringScreenStates::takeWindowClose()
{
    HomeScreenState *shown = shownScreen();
    if (!shown)
        return false;
    // A second close while the exit saves is taken as well; the exit goes on once.
    shown->screenExit()->answerWindowClose();
    return true;
}

bool ScoringScreenStates::takeEndRequest()
{
    HomeScreenState *shown = shownScreen();
    if (!shown)
        return false;
    shown->screenExit()->answerEndRequest();
    return true;
}

HomeScreenState *ScoringScreenStates::createStartMatchState(QObject *owner) const
{
    if (!m_startMatch)
        return nullptr;
    return createHomeScreenState(*m_startMatch, std::nullopt, owner);
}

HomeScreenState *ScoringScreenStates::createLaunchedState(QObject *owner, const QVariant &launch) const
{
    const std::optional<ScoringScreenLaunch> value = ScoringScreenLaunch::fromVariant(launch);
    if (!value)
        return nullptr;
    return createHomeScreenState(value->config, value->session, owner);
}

ProgrammeScreens *ScoringScreenStates::screens() const
{
    return &m_screens.programmes->screens();
}

void ScoringScreenStates::showMatchSelector(const std::optional<Player> &player)
{
    // Queued: the window replaces the asking screen (and its state) once the mode change has
    // returned from this call.
    QMetaObject::invokeMethod(
        this, [this, value = playerVariant(player)] { emit matchSelectorRequested(value); }, Qt::QueuedConnection);
}

void ScoringScreenStates::closeScoringScreen(const std::optional<Player> &player)
{
    QMetaObject::invokeMethod(
        this, [this, value = playerVariant(player)] { emit scoringScreenCloseRequested(value); }, Qt::QueuedConnection);
}

std::optional<MatchConfig> ScoringScreenStates::matchFromOption(const QString &option)
{
    const QStringList parts = option.trimmed().split(QLatin1Char(':'));
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    const std::optional<MatchMode> mode = parseMatchMode(QStringLiteral("MatchMode.") + parts[0]);
    if (!mode)
        return std::nullopt;
    std::optional<EventType> event;
    if (parts.size() == 2) {
        event = eventTypeFromName(parts[1]);
        if (!event)
            return std::nullopt;
    }
    // The event's own format, as a player of that event would get it.
    MatchConfig config = MatchConfig::fromMode(*mode, std::nullopt);
    static_cast<MatchFormat &>(config) = matchFormat(*mode, event);
    config.eventType = event;
    return config;
}

std::optional<ScoringScreenLaunch> ScoringScreenLaunch::fromVariant(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<ScoringScreenLaunch>())
        return std::nullopt;
    // Read in place: the values have no default state that value<T>() could fall back to.
    return *static_cast<const ScoringScreenLaunch *>(value.constData());
}
