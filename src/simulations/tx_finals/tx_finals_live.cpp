/*
 * Follows a simulated final alongside the scoring: start() opens a session in the service, match
 * shots feed it, and each finished series advances the opponents, may eliminate someone and opens
 * the standings dialog. Its button and the break timer both end the dialog through closeDialog().
 * The state flags gate these steps, so no shot or series reaches the service before a successful
 * start or after disposal, and complete() yields a result at most once.
 */
#include "simulations/tx_finals/tx_finals_live.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "core/text_format.h"
#include "simulations/shared/simulation_match.h"
#include "simulations/shared/simulation_palette.h"

namespace {

const QString kTag = QStringLiteral("HomeScreen");
constexpr int kFinalists = 7;

} // namespace

TXFinalsLive::TXFinalsLive(TXFinalsService &service, Clock &clock, MatchConfig config, QObject *parent)
    : QObject(parent), m_service(service), m_clock(clock), m_config(std::move(config)),
      m_standings(new SimulationRowsModel({"rank", "nation", "name", "total", "round", "isUser", "isEliminated"}, this))
{
}

TXFinalsLive::~TXFinalsLive() { dispose(); }

QString TXFinalsLive::ordinal(int n)
{
    // The last two digits decide first: 112 leaves 12 and keeps "th", while 22 reaches the switch
    // and becomes "nd".
    const int lastTwo = n % 100;
    const char *suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return QString::number(n) + QLatin1String(suffix);
}

bool TXFinalsLive::start()
{
    // A missing list and a short one are refused before the service is touched; a longer one is
    // passed on whole.
    const std::optional<QList<FinalsEntry>> &finalists = m_config.txFinalsOpponents;
    if (!finalists || finalists->size() < kFinalists) {
        AppLogger::log(QStringLiteral("Cannot initialize VO Doridu: need 7 opponents, got %1")
                           .arg(finalists ? QString::number(finalists->size()) : QStringLiteral("null")),
                       {.tag = kTag, .level = LogLevel::error});
        return false;
    }
    const std::optional<Player> &player = m_config.player;
    if (!m_service.startSession(*finalists, player ? player->name : QStringLiteral("Athlete"),
                                player ? player->country.value_or(QString()) : QString()))
        return false;
    // Set only once the service has accepted, because dispose() clears the session on this flag
    // and a refused screen must leave the service alone.
    m_started = true;
    AppLogger::log(QStringLiteral("VO Doridu initialized with %1 opponents").arg(finalists->size()), {.tag = kTag});
    return true;
}

void TXFinalsLive::updateUserTotal(const QList<Series> &series)
{
    m_service.setUserTotalScore(shooterTotals(series, false).total);
}

void TXFinalsLive::matchShotFiled(const Shot &shot, const QList<Series> &series)
{
    if (!m_started || m_ended || m_disposed || shot.type != ShotType::match)
        return;
    m_service.addUserShot(shot.decimalScore);
    updateUserTotal(series);
}

void TXFinalsLive::seriesCompleted(const QList<Series> &series)
{
    if (!m_started || m_ended || m_disposed)
        return;
    // Counts finished series from 0: 0 and 1 are the 5-shot series, the later ones have 2 shots.
    const int k = m_standingsShown++;
    const bool firstStage = k < 2;
    m_service.advanceOpponentShots(firstStage ? 5 : 2);
    updateUserTotal(series);
    std::optional<TXFinalsEliminationResult> out;
    // Runs after both sides have moved on, so the round is judged with this series in. The third
    // series (k = 2) is round 1, the eighth (k = 7) round 6; a ninth eliminates nobody.
    if (k >= 2 && k <= 7)
        out = m_service.checkElimination(k - 1);
    m_shooterOut = out && out->isUser;

    QList<QVariantMap> rows;
    for (const TXFinalsStanding &s : m_service.getLeaderboard()) {
        rows << QVariantMap{{"rank", s.rank},
                            {"nation", s.nation},
                            {"name", s.name},
                            {"total", fixedText(s.total, 1)},
                            {"round", s.eliminatedRound ? QStringLiteral("Rd%1").arg(*s.eliminatedRound) : QString()},
                            {"isUser", s.isUser},
                            {"isEliminated", s.isEliminated}};
    }
    m_standings->setRows(rows);
    m_dialogTitle = QStringLiteral("Standings after Series %1").arg(k + 1);
    m_stageLabel = firstStage ? QStringLiteral("First Stage") : QStringLiteral("Elimination");
    if (!out) {
        m_bannerText.clear();
    } else if (m_shooterOut) {
        m_bannerText = QStringLiteral("YOU HAVE BEEN ELIMINATED");
        m_bannerColor = SimulationPalette::kLost;
    } else {
        m_bannerText = QStringLiteral("%1 ELIMINATED \u2014 %2 Place").arg(out->name, ordinal(out->placement));
        m_bannerColor = SimulationPalette::kOrange;
    }
    const int breakMs = firstStage ? kFirstStageBreakMs : kEliminationBreakMs;
    m_autoContinueText = m_shooterOut ? QString() : QStringLiteral("Auto-continuing in %1s...").arg(breakMs / 1000);
    // Drops the previous break's timer so that it can't close the dialog about to open. With the
    // shooter out no new timer is set, and the dialog waits for its button.
    m_breakTimer.reset();
    if (m_shooterOut)
        m_ended = true; // the simulated final stops here
    else
        m_breakTimer = m_clock.singleShot(breakMs, [this] { closeDialog(); });
    // One signal covers all the dialog's properties, so it is emitted last, when title, banner and
    // rows agree.
    m_dialogOpen = true;
    emit dialogChanged();
}

void TXFinalsLive::closeDialog()
{
    // When the button and the timer both arrive, the second finds the dialog closed, so the result
    // isn't requested twice.
    if (!m_dialogOpen)
        return;
    m_breakTimer.reset();
    m_dialogOpen = false;
    emit dialogChanged();
    if (m_shooterOut && !m_resultBuilt && !m_disposed)
        emit resultRequested();
}

std::optional<TXFinalsResult> TXFinalsLive::complete(const QList<Series> &series)
{
    // m_ended isn't tested here: an eliminated shooter has ended the final but still needs the
    // result.
    if (!m_started || m_resultBuilt || m_disposed)
        return std::nullopt;
    m_resultBuilt = true;
    m_ended = true;
    const double total = shooterTotals(series, false).total;
    // The shooter's total goes in before the competition is completed, and standings and placement
    // are read afterwards, so they describe the completed final.
    m_service.setUserTotalScore(total);
    m_service.completeFullCompetition();
    TXFinalsResult result;
    result.standings = m_service.getLeaderboard();
    result.placement = m_service.userPlacement();
    result.userTotal = total;
    result.userName = m_config.player ? m_config.player->name : QStringLiteral("Athlete");
    result.eventType = m_config.eventType.value_or(EventType::airPistol10m);
    const QList<FinalsEntry> finalists = m_config.txFinalsOpponents.value_or(QList<FinalsEntry>());
    result.competitionName = finalists.isEmpty() ? QStringLiteral("VO Doridu") : finalists.first().competition;
    result.city = finalists.isEmpty() ? QString() : finalists.first().city;
    return result;
}

void TXFinalsLive::dispose()
{
    // The destructor calls this again after an explicit call; without the guard it could clear a
    // session started since in the same service.
    if (m_disposed)
        return;
    m_disposed = true;
    m_breakTimer.reset();
    if (m_started)
        m_service.clearSession();
}
