/*
 * Plugs the tier ranking into the match screens: a session adapter over the shared ranking
 * programme, the hub card, and the registration that ties both to the setup and result screens.
 * The session's start() loads competition data, picks the athletes for the configured event and
 * tier, and hands them to RankMeService. At the end rank() passes the shooter's totals to that
 * service and wraps its answer in a QVariant, and clear() empties it. The service holds the field
 * between these calls, so rank() gives a result only after a successful start().
 */
#include "simulations/rank_me/rank_me_programme.h"

#include "core/app_logger.h"
#include "scoring_screen/programme_registry.h"
#include "simulations/rank_me/rank_me_result_state.h"
#include "simulations/rank_me/rank_me_setup_state.h"
#include "simulations/rank_me/rank_me_service.h"
#include "simulations/shared/competition_data_service.h"
#include "simulations/shared/ranking_programme.h"
#include "simulations/shared/simulation_screens.h"

namespace {

const QString kTag = QStringLiteral("HomeScreen");

class RankMeSession final : public RankingSession
{
public:
    RankMeSession(CompetitionDataService &data, RankMeService &service) : m_data(data), m_service(service) {}

    QString detectedLine() const override { return QStringLiteral("Zuda Ra mode detected"); }

    QCoro::Task<bool> start(MatchConfig config) override
    {
        // Both optionals are dereferenced further down, so a configuration lacking either one is
        // refused before any data is loaded.
        if (!config.difficultyLevel || !config.competitionEventCode) {
            AppLogger::log(QStringLiteral("Cannot initialize Zuda Ra: missing config data"), {.tag = kTag, .level = LogLevel::error});
            co_return false;
        }
        try {
            // The athlete query below reads from the data service, so its initialization is
            // awaited first.
            auto initializing = m_data.initialize();
            co_await std::move(initializing);
            const QString tier = *config.difficultyLevel;
            const QList<DifficultyAthlete> athletes = m_data.getDifficultyAthletes(*config.competitionEventCode, tier);
            const QString eventName = config.eventType ? displayName(*config.eventType) : QStringLiteral("Unknown Event");
            // The service refuses an empty athlete list, which ends here as false, like the other
            // failures.
            if (!m_service.startSession(athletes, tier, *config.competitionEventCode, eventName))
                co_return false;
            AppLogger::log(QStringLiteral("Zuda Ra initialized: %1 tier, %2 athletes").arg(tier).arg(athletes.size()), {.tag = kTag});
            co_return true;
        } catch (const std::exception &e) {
            // A std::exception from loading or starting becomes a log entry and false, so the
            // awaiting caller gets one kind of failure to handle.
            AppLogger::log(QStringLiteral("Error initializing Zuda Ra: ") + QString::fromUtf8(e.what()),
                           {.tag = kTag, .level = LogLevel::error});
            co_return false;
        }
    }

    QVariant rank(const MatchConfig &config, const ShooterTotals &totals) override
    {
        // Without a running session the invalid QVariant tells the caller that there is no
        // ranking.
        if (!m_service.isActive())
            return {};
        const RankMeResult result =
            m_service.calculateRanking(config.eventType.value_or(EventType::airPistol10m), totals.innerTens, rankedShooterName(config),
                                       rankedShooterCountry(config), totals.seriesTotals, totals.total);
        // The stored type must stay RankMeResult: it is the type the result screen is registered
        // for below, and its metatype declaration stands beside the service.
        return QVariant::fromValue(result);
    }

    void clear() override { m_service.clearSession(); }

private:
    CompetitionDataService &m_data;
    RankMeService &m_service;
};

} // namespace

ProgrammeCard rankMeCard()
{
    return {.screen = QStringLiteral("rankMe"),
            .section = ProgrammeCard::Section::competition,
            .order = 30,
            .title = QStringLiteral("Zuda Ra"),
            .iconName = QStringLiteral("militaryTech"),
            .description = QStringLiteral("Shoot qualification and rank against real athletes in your tier")};
}

void addRankMeProgramme(ProgrammeRegistry &registry, CompetitionDataService &data, RankMeService &service,
                        const SimulationScreenServices *screens)
{
    // The factory runs once per programme context, so each programme owns a fresh session, while
    // all of those sessions share the one service and its stored field.
    registry.add(MatchMode::rankMe, [&data, &service](const ProgrammeContext &context) {
        return std::make_unique<RankingProgramme>(context, std::make_unique<RankMeSession>(data, service));
    });
    addSimulationScreens<RankMeResult>(
        registry, screens, rankMeCard(),
        QUrl(QStringLiteral("qrc:/Tarvex/Simulations/rank_me/qml/RankMeSetupScreen.qml")),
        QUrl(QStringLiteral("qrc:/Tarvex/Simulations/rank_me/qml/RankMeResultScreen.qml")),
        [](const SimulationScreenServices &services, const Player &player, QObject *owner) {
            return new RankMeSetupState(services.data, player, owner);
        },
        [](const SimulationScreenServices &services, const RankMeResult &result, QObject *owner) {
            return new RankMeResultState(result, services.pdfSaver, services.clock, owner);
        });
}
