#include "scoring_screen/scoring_screen_states.h"

#include "data/enums.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/programme_registry.h"
#include "scoring_screen/scoring_screen_launch.h"

#include <QJSEngine>

#include <stdexcept>

QStringList ScoringScreenStates::Services::missing() const
{
    QStringList names;
    const auto require = [&names](bool given, const char *name) {
        if (!given)
            names.append(QLatin1String(name));
    };
    require(store, "store");
    require(transports, "transports");
    require(bool(announcer), "announcer");
    require(focus, "focus");
    require(backup, "backup");
    require(detection, "detection");
    require(settings, "settings");
    require(playerStore, "playerStore");
    require(savedTargets, "savedTargets");
    require(savedDevices, "savedDevices");
    require(networkScan, "networkScan");
    require(theme, "theme");
    require(battery, "battery");
    require(haptics, "haptics");
    require(programmes, "programmes");
    require(parts, "parts");
    require(bool(quit), "quit");
    return names;
}

ScoringScreenStates::ScoringScreenStates(Services services, std::optional<MatchConfig> startMatch, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_startMatch(std::move(startMatch))
{
    if (const QStringList missing = m_services.missing(); !missing.isEmpty()) {
        throw std::invalid_argument(QStringLiteral("The scoring screens were given no %1")
                                        .arg(missing.join(QStringLiteral(", ")))
                                        .toStdString());
    }
}

ScoringScreenStates::~ScoringScreenStates() = default;

HomeScreenState::Services ScoringScreenStates::screenServices() const
{
    return HomeScreenState::Services{
        .store = m_services.store,
        .transports = m_services.transports,
        .announcer = &m_services.announcer(),
        .focus = m_services.focus,
        .backup = m_services.backup,
        .detection = m_services.detection,
        .settings = m_services.settings,
        .playerStore = m_services.playerStore,
        .savedTargets = m_services.savedTargets,
        .savedDevices = m_services.savedDevices,
        .networkScan = m_services.networkScan,
        .navigation = const_cast<ScoringScreenStates *>(this),
        .haptics = m_services.haptics,
        .autoConnect = m_services.autoConnect,
        .theme = m_services.theme,
        .battery = m_services.battery,
        .programmes = m_services.programmes,
        .parts = m_services.parts,
    };
}

HomeScreenState *ScoringScreenStates::createHomeScreenState(MatchConfig config, std::optional<Session> session,
                                                            QObject *owner) const
{
    auto *state = new HomeScreenState(std::move(config), std::move(session), screenServices(), owner);
    // The state belongs to its view, not to the script that asked for it.
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    connect(state, &HomeScreenState::exitRequested, state, m_services.quit, Qt::QueuedConnection);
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
    return &m_services.programmes->screens();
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
