/*
 * Connects the championship simulation to the scoring screen and the academy hub. The registered
 * factory makes a ranking programme around a session, which loads the competition data, starts the
 * service on the chosen event, and later asks it to rank the shooter's totals. The result travels
 * in a QVariant to the result screen registered here for its type. The session keeps no match data
 * of its own: the field lives in the service.
 */
#include "simulations/championship_sim/championship_sim_programme.h"

#include "core/app_logger.h"
#include "scoring_screen/programme_registry.h"
#include "simulations/championship_sim/championship_result_state.h"
#include "simulations/championship_sim/championship_sim_setup_state.h"
#include "simulations/championship_sim/championship_sim_service.h"
#include "simulations/shared/competition_data_service.h"
#include "simulations/shared/ranking_programme.h"
#include "simulations/shared/simulation_screens.h"

namespace {

const QString kTag = QStringLiteral("HomeScreen");

// Borrows both services and owns neither. All sessions made by one registration use the same
// service, so starting one replaces the field held for another.
class ChampionshipSimSession final : public RankingSession
{
public:
    ChampionshipSimSession(CompetitionDataService &data, ChampionshipSimService &service) : m_data(data), m_service(service) {}

    QString detectedLine() const override { return QStringLiteral("Vozuzaveduve Voz mode detected"); }

    // Taken by value so that the configuration stays alive in the coroutine frame while the data
    // loads. Each failure is reported as false, with the reason logged here or by the service.
    QCoro::Task<bool> start(MatchConfig config) override
    {
        // Both optionals are dereferenced below without another check, so this test has to come
        // first.
        if (!config.competitionFile || !config.competitionEventCode) {
            AppLogger::log(QStringLiteral("Cannot initialize Vozuzaveduve Voz: missing competition data"),
                           {.tag = kTag, .level = LogLevel::error});
            co_return false;
        }
        // Covers the awaited load as well: a std::exception raised there resurfaces at co_await
        // and becomes a logged false rather than reaching the caller.
        try {
            auto initializing = m_data.initialize();
            co_await std::move(initializing);
            // The pointer is looked up after the load and used before any further suspension;
            // startSession copies what it needs, so nothing holds on to it afterwards.
            const CompetitionData *data = m_data.competition(*config.competitionFile);
            if (!data) {
                AppLogger::log(QStringLiteral("Competition data not found: ") + *config.competitionFile,
                               {.tag = kTag, .level = LogLevel::error});
                co_return false;
            }
            if (!m_service.startSession(*data, *config.competitionEventCode))
                co_return false;
            AppLogger::log(QStringLiteral("Vozuzaveduve Voz initialized: ") + m_service.competitionName(), {.tag = kTag});
            co_return true;
        } catch (const std::exception &e) {
            AppLogger::log(QStringLiteral("Error initializing Vozuzaveduve Voz: ") + QString::fromUtf8(e.what()),
                           {.tag = kTag, .level = LogLevel::error});
            co_return false;
        }
    }

    QVariant rank(const MatchConfig &config, const ShooterTotals &totals) override
    {
        // Without a started session there is no field to rank in, so the empty QVariant stands for
        // no result.
        if (!m_service.isActive())
            return {};
        // A missing event type counts as 10 m air pistol and so as whole-number scoring; every
        // other type is ranked with decimals.
        const bool integerScoring = config.eventType.value_or(EventType::airPistol10m) == EventType::airPistol10m;
        return QVariant::fromValue(m_service.calculateFinalRanking(totals.total, totals.innerTens, integerScoring,
                                                                   rankedShooterName(config), rankedShooterCountry(config),
                                                                   totals.seriesTotals));
    }

    void clear() override { m_service.clearSession(); }

private:
    CompetitionDataService &m_data;
    ChampionshipSimService &m_service;
};

} // namespace

ProgrammeCard championshipSimCard()
{
    return {.screen = QStringLiteral("championshipSim"),
            .section = ProgrammeCard::Section::competition,
            .order = 20,
            .title = QStringLiteral("Vozuzaveduve Voz"),
            .iconName = QStringLiteral("leaderboard"),
            .description = QStringLiteral("Fire qualification and rank against real Olympic & World Cup fields")};
}

void addChampionshipSimProgramme(ProgrammeRegistry &registry, CompetitionDataService &data, ChampionshipSimService &service,
                                 const SimulationScreenServices *screens)
{
    // The lambda captures references and runs later, each time making a new programme and session.
    registry.add(MatchMode::championshipSim, [&data, &service](const ProgrammeContext &context) {
        return std::make_unique<RankingProgramme>(context, std::make_unique<ChampionshipSimSession>(data, service));
    });
    addSimulationScreens<ChampSimResult>(
        registry, screens, championshipSimCard(),
        QUrl(QStringLiteral("qrc:/Tarvex/Simulations/championship_sim/qml/ChampionshipSimScreen.qml")),
        QUrl(QStringLiteral("qrc:/Tarvex/Simulations/championship_sim/qml/ChampionshipResultScreen.qml")),
        [](const SimulationScreenServices &services, const Player &player, QObject *owner) {
            // Both factories pass the owner on as the QObject parent of the state they create.
            return new ChampionshipSimSetupState(services.data, player, owner);
        },
        [](const SimulationScreenServices &services, const ChampSimResult &result, QObject *owner) {
            return new ChampionshipResultState(result, services.pdfSaver, services.clock, owner);
        });
}
