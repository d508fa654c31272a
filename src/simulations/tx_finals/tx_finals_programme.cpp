/*
 * Connects the simulated final to the scoring screen: the screen's events go to one TXFinalsLive
 * along with the match's current series, and the finished result goes back to the screen. Both the
 * end of the match and the shooter's elimination lead to showResult(). The registration at the end
 * adds the factory for the match mode and the setup and result screens.
 */
#include "simulations/tx_finals/tx_finals_programme.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "match/match_flow.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/programme_registry.h"
#include "simulations/shared/simulation_match.h"
#include "simulations/shared/simulation_screens.h"
#include "simulations/tx_finals/tx_finals_live.h"
#include "simulations/tx_finals/tx_finals_result_state.h"
#include "simulations/tx_finals/tx_finals_setup_state.h"

TXFinalsProgramme::TXFinalsProgramme(const ProgrammeContext &context, TXFinalsService &service, Clock &clock)
    : m_match(context.match), m_screen(context.screen),
      m_live(std::make_unique<TXFinalsLive>(service, clock, context.match.config()))
{
    // With m_screen as context the connection ends with the screen. It also ends with the sender,
    // which this object owns, so the captured this stays valid.
    QObject::connect(m_live.get(), &TXFinalsLive::resultRequested, &m_screen, [this] { showResult(); });
}

TXFinalsProgramme::~TXFinalsProgramme() = default;

void TXFinalsProgramme::start()
{
    AppLogger::log(QStringLiteral("VO Doridu Competition mode detected"), {.tag = QStringLiteral("HomeScreen")});
    // A refused start needs no handling here: the live final then ignores shots and series and
    // yields no result, so no result screen opens.
    m_live->start();
}

QCoro::Task<> TXFinalsProgramme::matchShotFiled(Shot shot, bool isVirtualShot)
{
    (void)isVirtualShot;
    m_live->matchShotFiled(shot, m_match.book()->series());
    co_return;
}

void TXFinalsProgramme::seriesCompleted(int seriesIndex)
{
    (void)seriesIndex;
    // The index goes unused because the live final counts series itself, so this must run exactly
    // once for each one, in order.
    m_live->seriesCompleted(m_match.book()->series());
}

QCoro::Task<> TXFinalsProgramme::complete(ProgrammeCompletion how)
{
    (void)how;
    showResult();
    co_return;
}

void TXFinalsProgramme::showResult()
{
    // The result comes only once, so a match that ends after the elimination has shown it opens no
    // second screen.
    if (const std::optional<TXFinalsResult> result = m_live->complete(m_match.book()->series()))
        m_screen.showResult(QVariant::fromValue(*result));
}

MatchCompleteView TXFinalsProgramme::matchCompleteView() const { return simulationMatchCompleteView(); }

void TXFinalsProgramme::dispose() { m_live->dispose(); }

QObject *TXFinalsProgramme::state() const { return m_live.get(); }

QUrl TXFinalsProgramme::panel() const { return QUrl(QStringLiteral("qrc:/Tarvex/Simulations/tx_finals/qml/TXFinalsStandingsPanel.qml")); }

ProgrammeCard txFinalsCard()
{
    return {.screen = QStringLiteral("txFinals"),
            .section = ProgrammeCard::Section::competition,
            .order = 40,
            .title = QStringLiteral("VO Doridu"),
            .iconName = QStringLiteral("emojiEvents"),
            .description = QString::fromUtf8("ISSF elimination finals \u2014 survive 1v7 against real finalists")};
}

void addTXFinalsProgramme(ProgrammeRegistry &registry, TXFinalsService &service, const SimulationScreenServices *screens)
{
    // Each call makes a new programme, but all of them share this service and its session. It is
    // captured by reference and must outlive the factory's use.
    registry.add(MatchMode::txFinalsComp, [&service](const ProgrammeContext &context) {
        return std::make_unique<TXFinalsProgramme>(context, service, Clock::instance());
    });
    addSimulationScreens<TXFinalsResult>(
        registry, screens, txFinalsCard(),
        QUrl(QStringLiteral("qrc:/Tarvex/Simulations/tx_finals/qml/TXFinalsSetupScreen.qml")),
        QUrl(QStringLiteral("qrc:/Tarvex/Simulations/tx_finals/qml/TXFinalsResultScreen.qml")),
        [](const SimulationScreenServices &services, const Player &player, QObject *owner) {
            return new TXFinalsSetupState(services.data, player, owner);
        },
        [](const SimulationScreenServices &services, const TXFinalsResult &result, QObject *owner) {
            return new TXFinalsResultState(result, services.pdfSaver, services.clock, owner);
        });
}
