/*
 * Runs a duel inside the scoring screen and registers it there. The programme owns one duel and
 * passes the match's events on to it: start, end of sighting, match shots, completion and
 * disposal. What the duel reveals travels back through two signals wired in the constructor. At
 * completion the duel turns the match's series into a result, which goes to the screen wrapped in
 * a QVariant. The functions at the end tie the mode to a factory and add the setup and result
 * screens with their card.
 */
#include "simulations/shadow_match/shadow_match_programme.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "match/match_flow.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/programme_registry.h"
#include "simulations/shadow_match/shadow_match_duel.h"
#include "simulations/shadow_match/shadow_match_result_state.h"
#include "simulations/shadow_match/shadow_match_setup_state.h"
#include "simulations/shared/log_category.h"
#include "simulations/shared/simulation_match.h"
#include "simulations/shared/simulation_screens.h"

namespace {

const QString kTag = QStringLiteral("HomeScreen");

} // namespace

ShadowMatchProgramme::ShadowMatchProgramme(const ProgrammeContext &context, ShadowMatchService &service, Clock &clock)
    : m_match(context.match), m_screen(context.screen),
      m_duel(std::make_unique<ShadowMatchDuel>(service, clock, context.match.config()))
{
    // The duel is the sender and a member of this programme, so its destruction ends both
    // connections and the captured `this` is not used after that.
    QObject::connect(m_duel.get(), &ShadowMatchDuel::opponentShotsChanged, &m_screen, [this] {
        // Before the duel has started the screen gets nullopt rather than an empty list, which
        // keeps "no duel yet" apart from "nothing revealed yet".
        m_screen.setOpponentShotsBySeries(m_duel->started() ? std::optional(m_duel->opponentShotsBySeries()) : std::nullopt);
    });
    QObject::connect(m_duel.get(), &ShadowMatchDuel::firstShotRevealed, &m_screen, &ProgrammeModes::requestFirstSeriesPage);
}

// Defined here because the header only forward-declares ShadowMatchDuel, and unique_ptr needs the
// complete type to delete it.
ShadowMatchProgramme::~ShadowMatchProgramme() = default;

void ShadowMatchProgramme::start()
{
    AppLogger::log(QStringLiteral("Rozozi Deziv mode detected"), {.tag = kTag});
    m_duel->start();
}

bool ShadowMatchProgramme::sightingEnded()
{
    m_duel->sightingEnded();
    return false;
}

QCoro::Task<> ShadowMatchProgramme::matchShotFiled(Shot shot, bool isVirtualShot)
{
    (void)isVirtualShot;
    // Nothing is awaited, and a QCoro task starts eagerly, so the duel has the shot by the time
    // the call returns. Virtual shots count like the others.
    m_duel->matchShotFiled(shot);
    co_return;
}

bool ShadowMatchProgramme::matchEnded()
{
    qCInfo(lcSimulations).noquote() << QStringLiteral("[HomeScreen] \U0001F3AF Rozozi Deziv: setting completion pending");
    return true;
}

QCoro::Task<> ShadowMatchProgramme::complete(ProgrammeCompletion how)
{
    if (how == ProgrammeCompletion::afterLastShot)
        qCInfo(lcSimulations).noquote() << QStringLiteral("[HomeScreen] Rozozi Deziv completing AFTER processShot (race fix)");
    else if (how == ProgrammeCompletion::byFallback)
        qCInfo(lcSimulations).noquote() << QStringLiteral("[HomeScreen] Rozozi Deziv completion fallback triggered");
    // `how` changes the log text alone; each path builds the result here, and the match's book
    // must exist by now. If the duel yields no result, no result screen is shown.
    if (const std::optional<ShadowMatchResult> result = m_duel->complete(m_match.book()->series()))
        m_screen.showResult(QVariant::fromValue(*result));
    co_return;
}

MatchCompleteView ShadowMatchProgramme::matchCompleteView() const { return simulationMatchCompleteView(); }

void ShadowMatchProgramme::dispose()
{
    m_duel->dispose();
}

QObject *ShadowMatchProgramme::state() const { return m_duel.get(); }

QUrl ShadowMatchProgramme::panel() const
{
    return QUrl(QStringLiteral("qrc:/Tarvex/Simulations/shadow_match/qml/ShadowMatchDuelPanel.qml"));
}

ProgrammeCard shadowMatchCard()
{
    return {.screen = QStringLiteral("shadowMatch"),
            .section = ProgrammeCard::Section::competition,
            .order = 10,
            .title = QStringLiteral("Rozozi Deziv"),
            .iconName = QStringLiteral("people"),
            .description = QString::fromUtf8("Race shot-by-shot against real ISSF athletes \u2014 feel the pressure")};
}

void addShadowMatchProgramme(ProgrammeRegistry &registry, ShadowMatchService &service, const SimulationScreenServices *screens)
{
    // The factory makes a new programme, with its own duel, for each context, while all of them
    // share the one service captured by reference.
    registry.add(MatchMode::shadowMatch, [&service](const ProgrammeContext &context) {
        return std::make_unique<ShadowMatchProgramme>(context, service, Clock::instance());
    });
    addSimulationScreens<ShadowMatchResult>(
        registry, screens, shadowMatchCard(),
        QUrl(QStringLiteral("qrc:/Tarvex/Simulations/shadow_match/qml/ShadowMatchSetupScreen.qml")),
        QUrl(QStringLiteral("qrc:/Tarvex/Simulations/shadow_match/qml/ShadowMatchResultScreen.qml")),
        [](const SimulationScreenServices &services, const Player &player, QObject *owner) {
            // The new state is handed to `owner` as its QObject parent, which deletes it.
            return new ShadowMatchSetupState(services.data, services.random, player, owner);
        },
        [](const SimulationScreenServices &services, const ShadowMatchResult &result, QObject *owner) {
            return new ShadowMatchResultState(result, services.pdfSaver, services.clock, owner);
        });
}
