// The analysis dashboard's state: loading, filters, the sections' texts and charts, the reports.

#include "analysis/analysis_dashboard_state.h"

#include "analysis/analysis_service.h"
#include "analysis/chart_frame.h"
#include "analysis/chart_images.h"
#include "analysis/distribution_painters.h"
#include "analysis/log_category.h"
#include "analysis/shot_plot_painters.h"
#include "analysis/spread_circle_painter.h"
#include "analysis/trend_painters.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "core/pending_work.h"
#include "core/text_format.h"
#include "data/session_store.h"
#include "reports/pdf_saver.h"
#include "review/review_states.h"
#include "review/session_review_input.h"
#include "review/session_review_state.h"
#include "rules/mode_traits.h"

#include <QColor>
#include <QCoroFuture>
#include <QJSEngine>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <exception>

using namespace analysis;

namespace {

// The figures' colours, as text on the white cards and their faint tints: each dark enough for
// 4.5:1 there (the bright tones of the charts are not).
const QColor kSlate(0x37, 0x41, 0x51);
const QColor kGrey(0x6B, 0x72, 0x80);
const QColor kGreen(0x2E, 0x7D, 0x32);
const QColor kRed(0xB9, 0x1C, 0x1C);
const QColor kOrange(0xC2, 0x41, 0x0C);
const QColor kGold(0x92, 0x40, 0x0E);
const QColor kSteelBlue(0x3B, 0x6E, 0x9A);

// One summary card as a map for the view. Slate is the neutral colour; callers pass another where
// the figure carries a rank or a judgement.
QVariantMap card(const QString &title, const QString &value, const QString &subtitle, const QString &icon,
                 const QColor &colour = kSlate)
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("value"), value},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("color"), colour}};
}

QVariantMap statBox(const QString &label, const QString &value, const QString &icon, const QColor &colour)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}, {QStringLiteral("icon"), icon},
            {QStringLiteral("color"), colour}};
}

// Finds a figure by its key, taking the first match. An unknown key gives 0.0 instead of an error,
// so a misspelt key shows up only as a zero on the page.
double statValue(const QList<std::pair<QString, double>> &stats, const char *key)
{
    for (const auto &[name, value] : stats) {
        if (name == QLatin1String(key))
            return value;
    }
    return 0.0;
}

// An unfinished match counts as a match too, so it appears in the score charts beside the
// completed ones.
bool isMatchSession(const SessionDataPoint &s)
{
    return s.category == SessionCategory::completed || s.category == SessionCategory::unfinished;
}

} // namespace

// Loads nothing itself: the first load comes with a filter change or a call of reload(). The
// filters are built from m_player, not from the parameter, which has been moved from by then.
AnalysisDashboardState::AnalysisDashboardState(Services services, Player player, MatchTypeFilter initialMatchType,
                                               QString photoSource, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_player(std::move(player))
    , m_photoSource(std::move(photoSource))
    , m_filters(new AnalysisFilters(m_player.currentEventType(), initialMatchType, *services.clock, this))
    , m_sessionRows(new SessionListModel(this))
{
    connect(m_filters, &AnalysisFilters::changed, this, &AnalysisDashboardState::reload);
    // With no points loaded yet this makes an empty comparison, so m_comparison is set from the
    // start.
    rebuildComparison();
}

AnalysisDashboardState::~AnalysisDashboardState() = default;

// Tries the filters in turn until one stands for the same history mode as the given mode. The
// filter for all types is not among them, and a mode that matches none falls back to the last
// line.
MatchTypeFilter AnalysisDashboardState::filterForMode(MatchMode mode)
{
    // The dashboard opens on the history the mode's sessions belong to.
    const MatchMode history = modeTraits(mode).historyMode;
    for (MatchTypeFilter filter : {MatchTypeFilter::match40, MatchTypeFilter::match60, MatchTypeFilter::finals,
                                   MatchTypeFilter::txAcademy, MatchTypeFilter::catchMe, MatchTypeFilter::practice}) {
        if (filterMode(filter) == history)
            return filter;
    }
    return MatchTypeFilter::txAcademy;
}

QString AnalysisDashboardState::playerLine() const
{
    return m_player.name + QStringLiteral(" • ") + shortName(m_player.currentEventType());
}

// The loading test matters because m_points keeps the previous filter's sessions until a new load
// has finished; without it a report could be made from figures that no longer fit the chosen
// filters.
bool AnalysisDashboardState::canExport() const
{
    return m_services.pdfSaver && m_body != Body::Loading && !m_points.isEmpty() && m_summary.has_value();
}

// Also announces exportChanged, because canExport() depends on the body.
void AnalysisDashboardState::setBody(Body body, const QString &error)
{
    // A second error with a different text still counts as a change, while a reload started during
    // loading emits nothing.
    if (body == m_body && error == m_error)
        return;
    m_body = body;
    m_error = error;
    emit bodyChanged();
    emit exportChanged();
}

// Returns without waiting for the data. Loads may overlap when filters change quickly; loadData()
// sorts out which one counts.
void AnalysisDashboardState::reload()
{
    GuardedZone::spawn(loadData());
}

// Reads the sessions the filters ask for, works out all figures from them and then announces the
// change. The members keep their old values until the read has succeeded.
QCoro::Task<> AnalysisDashboardState::loadData()
{
    // Marks this load as the newest. If the filters change twice, the loads get say 1 and 2; when
    // load 1 resumes it finds 2 in the member and leaves without touching anything.
    const int generation = ++m_loadGeneration;
    // Becomes null if the dashboard is destroyed while the coroutine waits. After each wait it has
    // to be tested before any member is read, which is why it stands first in the conditions
    // below.
    QPointer<AnalysisDashboardState> self(this);
    setBody(Body::Loading);
    try {
        AnalysisService service(*m_services.sessions, *m_services.clock);
        std::optional<QDateTime> start, end;
        // Without a custom range both limits stay empty and the time filter alone is passed with a
        // value.
        if (const auto &range = m_filters->customRange()) {
            start = range->first.startOfDay();
            end = range->second.startOfDay();
        }
        auto loading = service.loadPlayerSessions(m_player.id, m_filters->timeFilter(), start, end, m_filters->matchType());
        QList<SessionDataPoint> points = co_await std::move(loading);
        if (!self || generation != m_loadGeneration)
            co_return;
        const bool decimal = m_filters->useDecimalScoring();
        // The figures are computed while points still holds the sessions, as the move into
        // m_points below empties it. There is no further wait in this function, so the new figures
        // and sessions replace the old ones together.
        m_summary = AnalysisService::computeSummary(points, decimal);
        m_rings = AnalysisService::computeRingDistribution(points);
        m_clock = AnalysisService::computeClockPositions(points);
        m_fatigue = AnalysisService::computeFatigueAnalysis(points, decimal);
        m_notable = AnalysisService::findNotableSeries(points, decimal);
        m_points = std::move(points);
        // The shot layers arrive later from a worker. Dropping the old ones now keeps the previous
        // filter's heatmap and spread from appearing beside the new figures; until then
        // chartLayers() gives nothing for those two kinds.
        m_face.reset();
        m_heatmap.reset();
        m_spread.reset();
        m_spreadText.clear();
        // Has to follow the assignment of m_points, from which the shots are read. The generation
        // goes along so that layers finished after a newer load has begun are thrown away.
        GuardedZone::spawn(buildShotLayers(generation));
        m_sessionRows->reset(m_points, decimal);
        // The comparison was built from the former sessions and scoring, so it is replaced before
        // the views are told to read again.
        rebuildComparison();
        emit dataChanged();
        emit chartsChanged();
        // Comes last, so that the body turns to Data only when the figures behind it are in place.
        // As the body was Loading, this also announces that exporting may have become possible.
        setBody(m_points.isEmpty() ? Body::Empty : Body::Data);
    } catch (const std::exception &error) {
        // An outdated load that fails must not put its error over the result of a newer one.
        if (!self || generation != m_loadGeneration)
            co_return;
        qCDebug(lcAnalysis).noquote() << QStringLiteral("Analysis load error: ") + QString::fromUtf8(error.what());
        setBody(Body::Error, QString::fromUtf8(error.what()));
    }
}

// Replaces the comparison by one made from the current sessions. Choices made in the old one are
// not carried over.
void AnalysisDashboardState::rebuildComparison()
{
    // Deleted from the event loop and not at once, since one of its own signals or a view may
    // still be using it at this moment.
    if (m_comparison)
        m_comparison->deleteLater();
    m_comparison = new SessionComparisonState(m_points, m_player.currentEventType(), m_filters->useDecimalScoring(), this);
    // Each new comparison needs its own connection; the one to the old object goes away with that
    // object.
    connect(m_comparison, &SessionComparisonState::exportRequested, this,
            [this] { GuardedZone::spawn(runComparisonReport()); });
}

// Builds the heatmap and the spread circle on a worker thread, in three steps: copy the shot
// positions on the UI thread, compute on the worker, store the result back on the UI thread.
QCoro::Task<> AnalysisDashboardState::buildShotLayers(int generation)
{
    const EventType event = m_player.currentEventType();
    QList<QPointF> coords;
    for (const ShotPoint &shot : scoringShots())
        coords.append(QPointF(shot.x, shot.y));
    // With no scoring shots the layers stay empty as loadData() left them, and no further signal
    // is needed.
    if (coords.isEmpty())
        co_return;
    struct Layers
    {
        std::shared_ptr<const ChartPainter> heatmap;
        std::shared_ptr<const ChartPainter> spread;
        QString spreadText;
    };
    // The worker owns its copies of the positions and the event and captures no this, so a new
    // load or the end of the dashboard cannot change data under it.
    auto building = QtConcurrent::run([coords = std::move(coords), event]() {
        Layers layers;
        layers.heatmap = std::make_shared<HeatmapTargetPainter>(coords, event, 1.0);
        // A single shot still gives a heatmap, but a spread needs at least two.
        if (coords.size() < 2)
            return layers;
        // A failure here costs only the circle and its text; the heatmap built above is still
        // returned.
        try {
            const SpreadCircleData circle = SpreadCirclePainter::computeMEC(coords, chart::colours::green);
            layers.spread = std::make_shared<SpreadCirclePainter>(QList<SpreadCircleData>{circle}, event, 1.0);
            // The text gives the diameter of the enclosing circle: a radius of 12.3 reads "Spread:
            // 24.6mm".
            layers.spreadText = QStringLiteral("Spread: ") + fixedText(2.0 * circle.radius, 1) + QStringLiteral("mm");
        } catch (const std::exception &error) {
            qCDebug(lcAnalysis).noquote() << QStringLiteral("Shot spread computation error: ") + QString::fromUtf8(error.what());
        }
        return layers;
    });
    QPointer<AnalysisDashboardState> self(this);
    Layers layers = co_await PendingWork::awaited(std::move(building));
    // A newer load has already cleared the layers for its own shots, so an older result must not
    // be stored over them.
    if (!self || generation != m_loadGeneration)
        co_return;
    // The face painter is made here, on the UI thread, with the layers it goes under.
    m_face = std::make_shared<TargetFaceLayer>(event, 1.0);
    m_heatmap = std::move(layers.heatmap);
    m_spread = std::move(layers.spread);
    m_spreadText = std::move(layers.spreadText);
    // Sent a second time for this load: the first round went out before the layers existed, so the
    // placement section and its charts have to be read again.
    emit dataChanged();
    emit chartsChanged();
}

// Keeps the order of m_points, on which the scores and date labels of the charts rely.
QList<SessionDataPoint> AnalysisDashboardState::matchSessions() const
{
    QList<SessionDataPoint> sessions;
    for (const SessionDataPoint &s : m_points) {
        if (isMatchSession(s))
            sessions.append(s);
    }
    return sessions;
}

// Shots scoring 0 are left out, so the heatmap, the spread circle and the shot count in the title
// all speak of the same shots.
QList<ShotPoint> AnalysisDashboardState::scoringShots() const
{
    QList<ShotPoint> shots;
    for (const SessionDataPoint &s : m_points) {
        for (const ShotPoint &shot : s.shots) {
            if (shot.score > 0)
                shots.append(shot);
        }
    }
    return shots;
}

// Builds the cards anew from the last summary; before the first successful load there is none and
// the list is empty. Which cards appear depends on the kinds of session found.
QVariantList AnalysisDashboardState::summaryCards() const
{
    if (!m_summary)
        return {};
    const AnalysisSummary &s = *m_summary;
    const int d = m_filters->useDecimalScoring() ? 1 : 0;
    QVariantList cards;
    // The subtitle splits the total by category: 5 completed, 2 unfinished and 3 practice sessions
    // read "5C 2U 3P".
    cards.append(card(QStringLiteral("Sessions"), QString::number(s.totalSessions),
                      QStringLiteral("%1C %2U %3P").arg(s.completedSessions).arg(s.unfinishedSessions).arg(s.practiceSessions),
                      QStringLiteral("score")));
    // Average, best and trend need at least one completed session. With practice alone the list
    // goes on directly to the inner ten rate.
    if (s.completedSessions > 0) {
        // A deviation of 0, as with a single score, hides the "±" line.
        cards.append(card(QStringLiteral("Avg Score"), fixedText(s.averageScore, d),
                          s.stdDev > 0 ? QStringLiteral("± ") + fixedText(s.stdDev, 1) : QString(), QStringLiteral("barChart")));
        // The date is written month first and without leading zeros, so 7 March starts with "3/7".
        // Without a stored date the subtitle is empty.
        cards.append(card(QStringLiteral("Personal Best"), fixedText(s.personalBest, d),
                          s.personalBestDate ? QStringLiteral("%1/%2/%3")
                                                   .arg(s.personalBestDate->date().month())
                                                   .arg(s.personalBestDate->date().day())
                                                   .arg(s.personalBestDate->date().year())
                                             : QString(),
                          QStringLiteral("emojiEvents"), kGold));
        switch (s.trend) {
        case TrendDirection::improving:
            cards.append(card(QStringLiteral("Trend"), QStringLiteral("Improving ↗"), QString(), QStringLiteral("trendingUp"), kGreen));
            break;
        case TrendDirection::stable:
            cards.append(card(QStringLiteral("Trend"), QStringLiteral("Stable →"), QString(), QStringLiteral("trendingFlat"), kGrey));
            break;
        case TrendDirection::declining:
            cards.append(card(QStringLiteral("Trend"), QStringLiteral("Declining ↘"), QString(), QStringLiteral("trendingDown"), kRed));
            break;
        }
    }
    cards.append(card(QStringLiteral("Inner 10 Rate"), fixedText(s.innerTenRate, 1) + QLatin1Char('%'), QString(),
                      QStringLiteral("centerFocusStrong")));
    cards.append(card(QStringLiteral("Total Shots"), QString::number(s.totalShots), QString(), QStringLiteral("allInclusive")));
    if (s.completedSessions + s.unfinishedSessions > 0) {
        // The colour follows the unrounded rate, with the limits included in the better band: 80
        // is green, 79.6 and 50 are orange, 49.9 is red.
        const QColor colour = s.completionRate >= 80 ? kGreen : s.completionRate >= 50 ? kOrange : kRed;
        cards.append(card(QStringLiteral("Completion"), fixedText(s.completionRate, 0) + QLatin1Char('%'), QString(),
                          QStringLiteral("checkCircle"), colour));
    }
    return cards;
}

QString AnalysisDashboardState::sessionSectionTitle() const
{
    return QStringLiteral("Session Overview (%1)").arg(m_points.size());
}

// Capped by the number of sessions, so the view can use it as a row count even for a short or
// empty list.
int AnalysisDashboardState::inlineSessionCount() const
{
    return int(std::min<qsizetype>(m_points.size(), kInlineSessions));
}

// Empty when the inline rows already show everything: exactly kInlineSessions sessions give no
// text, one more gives it.
QString AnalysisDashboardState::showAllText() const
{
    return m_points.size() > kInlineSessions ? QStringLiteral("Show all %1 sessions").arg(m_points.size()) : QString();
}

// As in the sections below, an empty message means there is something to draw. The rings were
// counted over all loaded sessions, but practice sessions alone still give the message and no ring
// chart.
QVariantMap AnalysisDashboardState::scoreTrends() const
{
    if (matchSessions().isEmpty())
        return {{QStringLiteral("message"), QStringLiteral("No match sessions to analyze")}, {QStringLiteral("showRing"), false}};
    return {{QStringLiteral("message"), QString()}, {QStringLiteral("showRing"), m_rings && m_rings->total > 0}};
}

// The title's count is ready as soon as the sessions are, while the spread entries stay off until
// buildShotLayers() has finished. The group trend asks for two match sessions, the same limit
// chartLayers() applies.
QVariantMap AnalysisDashboardState::shotPlacement() const
{
    const qsizetype shots = scoringShots().size();
    if (shots == 0)
        return {{QStringLiteral("message"), QStringLiteral("No shot data to analyze")}};
    return {{QStringLiteral("message"), QString()},
            {QStringLiteral("heatmapTitle"), QStringLiteral("Shot Heatmap (%1 shots)").arg(shots)},
            {QStringLiteral("showSpread"), m_spread != nullptr},
            {QStringLiteral("spreadText"), m_spreadText},
            {QStringLiteral("showGroupTrend"), matchSessions().size() >= 2},
            {QStringLiteral("showClock"), m_clock && m_clock->total > 0}};
}

// Uses the same test as the interval charts: a session counts as timed when its average interval
// is above 0.
QVariantMap AnalysisDashboardState::timing() const
{
    const bool timed = std::any_of(m_points.cbegin(), m_points.cend(), [](const SessionDataPoint &s) { return s.avgInterval > 0; });
    return {{QStringLiteral("message"), timed ? QString() : QStringLiteral("No timing data available")}};
}

// Shows the message under the same condition that leaves the fatigue chart empty, so text and
// chart agree.
QVariantMap AnalysisDashboardState::fatigue() const
{
    if (!m_fatigue || m_fatigue->positionAverages.isEmpty())
        return {{QStringLiteral("message"), QStringLiteral("Need completed matches for fatigue analysis")}};
    const double c = m_fatigue->changePercent;
    // Every ordering comparison with NaN is false, so it is handled apart; c >= 0 alone would show
    // an undefined change as a fall.
    const bool nan = std::isnan(c);
    const bool rising = nan || c >= 0;
    // Only the plus sign is added by hand: 3.4 reads "+3.4%", -1.5 reads "-1.5%" and 0 gets no
    // sign.
    const QString change = nan ? QStringLiteral("NaN%") : (c > 0 ? QStringLiteral("+") : QString()) + fixedText(c, 1) + QLatin1Char('%');
    // Changes within 2 percent either way count as steady. At -1.5 the arrows point down, yet the
    // second half stays green and the change is grey; at -2.5 both boxes turn red; at 3.4 both are
    // green.
    const QVariantList boxes{
        statBox(QStringLiteral("First Half"), fixedText(m_fatigue->firstHalfAvg, 1), QStringLiteral("arrowUpward"), kGreen),
        statBox(QStringLiteral("Second Half"), fixedText(m_fatigue->secondHalfAvg, 1),
                rising ? QStringLiteral("arrowUpward") : QStringLiteral("arrowDownward"), nan || c >= -2 ? kGreen : kRed),
        statBox(QStringLiteral("Change"), change, rising ? QStringLiteral("trendingUp") : QStringLiteral("trendingDown"),
                nan ? kGrey : c < -2 ? kRed : c > 2 ? kGreen : kGrey),
    };
    QVariantList notable;
    const int d = m_filters->useDecimalScoring() ? 1 : 0;
    // Adds a tile only for a series that was found, so the list can hold fewer than two.
    const auto tile = [&](const QString &label, const std::optional<NotableSeries> &series, const QColor &colour, const QString &icon) {
        if (!series)
            return;
        notable.append(QVariantMap{{QStringLiteral("label"), label},
                                   {QStringLiteral("text"), fixedText(series->score, d) + QStringLiteral(" — ") + series->description()},
                                   {QStringLiteral("note"), series->isPractice ? QStringLiteral("From practice mode") : QString()},
                                   {QStringLiteral("color"), colour},
                                   {QStringLiteral("icon"), icon}});
    };
    if (m_notable) {
        tile(QStringLiteral("Best Series"), m_notable->first, kGreen, QStringLiteral("emojiEvents"));
        tile(QStringLiteral("Lowest Series"), m_notable->second, kRed, QStringLiteral("trendingDown"));
    }
    return {{QStringLiteral("message"), QString()},
            {QStringLiteral("boxes"), boxes},
            {QStringLiteral("showNotable"), m_notable.has_value()},
            {QStringLiteral("notable"), notable}};
}

// Has three outcomes: hidden unless the filter lets all match types through, visible with a
// message when one side is missing, and otherwise the full comparison.
QVariantMap AnalysisDashboardState::practiceVsCompetition() const
{
    if (m_filters->matchType() != MatchTypeFilter::all)
        return {{QStringLiteral("visible"), false}};
    const bool practice = std::any_of(m_points.cbegin(), m_points.cend(),
                                      [](const SessionDataPoint &s) { return s.category == SessionCategory::practice; });
    const bool match = std::any_of(m_points.cbegin(), m_points.cend(), isMatchSession);
    if (!practice || !match)
        return {{QStringLiteral("visible"), true}, {QStringLiteral("message"), QStringLiteral("Need both practice and competition data to compare")}};
    const auto stats = AnalysisService::practiceVsCompetitionStats(m_points);
    const double p = statValue(stats, "practiceAvgPerShot"), c = statValue(stats, "competitionAvgPerShot");
    // Competition minus practice, so a negative gap is a loss under match conditions. Gaps up to
    // 0.05 per shot are treated as level: 9.80 against 9.72 gives -0.08 and a red warning, while
    // 9.80 against 9.83 gives "+0.03" in grey.
    const double gap = c - p;
    const bool drop = gap < -0.05, gain = gap > 0.05;
    const QVariantList boxes{
        statBox(QStringLiteral("Practice"), fixedText(p, 2), QStringLiteral("fitnessCenter"), kSteelBlue),
        statBox(QStringLiteral("Competition"), fixedText(c, 2), QStringLiteral("emojiEvents"), kSlate),
        statBox(QStringLiteral("Gap"), (gap > 0 ? QStringLiteral("+") : QString()) + fixedText(gap, 2),
                drop ? QStringLiteral("warning") : gain ? QStringLiteral("checkCircle") : QStringLiteral("remove"),
                drop ? kRed : gain ? kGreen : kGrey),
    };
    const QVariantList comparisons{
        QVariantMap{{QStringLiteral("title"), QStringLiteral("Group Size")},
                    {QStringLiteral("practice"), fixedText(statValue(stats, "practiceAvgRadius"), 1) + QStringLiteral("mm")},
                    {QStringLiteral("competition"), fixedText(statValue(stats, "competitionAvgRadius"), 1) + QStringLiteral("mm")}},
        QVariantMap{{QStringLiteral("title"), QStringLiteral("Shot Interval")},
                    {QStringLiteral("practice"), fixedText(statValue(stats, "practiceAvgInterval"), 1) + QStringLiteral("s")},
                    {QStringLiteral("competition"), fixedText(statValue(stats, "competitionAvgInterval"), 1) + QStringLiteral("s")}},
    };
    return {{QStringLiteral("visible"), true},
            {QStringLiteral("message"), QString()},
            {QStringLiteral("boxes"), boxes},
            {QStringLiteral("note"), drop ? QStringLiteral("Performance drops in competition — consider mental game training") : QString()},
            {QStringLiteral("comparisons"), comparisons}};
}

// Makes the painters for one chart from the current figures, bottom layer first; an empty list
// draws nothing. Most are built on each call, but the heatmap and spread come ready from
// buildShotLayers().
QList<std::shared_ptr<const ChartPainter>> AnalysisDashboardState::chartLayers(ChartKind kind, double labelSize) const
{
    const bool decimal = m_filters->useDecimalScoring();
    switch (kind) {
    case ChartKind::scoreTimeline: {
        const QList<SessionDataPoint> sessions = matchSessions();
        if (sessions.isEmpty())
            return {};
        QList<double> scores;
        QList<QString> labels;
        QList<bool> completed;
        std::optional<qsizetype> best;
        for (qsizetype i = 0; i < sessions.size(); ++i) {
            const SessionDataPoint &s = sessions[i];
            scores.append(decimal ? s.decimalScore : s.integerScore);
            labels.append(shortDateText(s.date));
            completed.append(s.category == SessionCategory::completed);
            // Only a completed session with a score above 0 can be the best. The strict comparison
            // keeps the earliest of equals: 560, 572, 572 gives index 1.
            if (completed.last() && scores.last() > 0 && (!best || scores.last() > scores[*best]))
                best = i;
        }
        std::optional<QList<double>> average;
        // A moving average over five sessions, left out when there are fewer. The first four
        // entries repeat the score itself, so the list stays as long as the scores: 380, 384, 388,
        // 392, 396 ends in an average of 388.
        if (scores.size() >= 5) {
            average.emplace();
            for (qsizetype i = 0; i < scores.size(); ++i) {
                if (i < 4) {
                    average->append(scores[i]);
                } else {
                    double sum = 0;
                    for (qsizetype k = i - 4; k <= i; ++k)
                        sum += scores[k];
                    average->append(sum / 5.0);
                }
            }
        }
        return {std::make_shared<ScoreTrendPainter>(scores, labels, completed, average, best, labelSize)};
    }
    case ChartKind::ringDistribution:
        if (!m_rings || m_rings->total <= 0)
            return {};
        return {std::make_shared<RingDistributionPainter>(m_rings->counts, m_rings->innerTens, m_rings->total, labelSize)};
    case ChartKind::heatmap:
        if (!m_heatmap)
            return {};
        // The face goes first so that the heat lies over it. Both are stored in the same step, so
        // m_face is set whenever m_heatmap is.
        return {m_face, m_heatmap};
    case ChartKind::spread:
        if (!m_spread)
            return {};
        return {m_face, m_spread};
    case ChartKind::groupSizeTrend: {
        QList<double> values;
        QList<QString> labels;
        for (const SessionDataPoint &s : matchSessions()) {
            values.append(s.meanRadius);
            labels.append(shortDateText(s.date));
        }
        // A trend needs two sessions; a single value draws nothing.
        if (values.size() < 2)
            return {};
        return {std::make_shared<GroupSizeTrendPainter>(values, labels, labelSize)};
    }
    case ChartKind::clockRadar:
        if (!m_clock || m_clock->total <= 0)
            return {};
        return {std::make_shared<ClockRadarPainter>(m_clock->counts, m_clock->total, labelSize)};
    case ChartKind::shotInterval:
    // Both timing charts are gathered in one pass. Untimed sessions are skipped before anything is
    // appended, which keeps averages, deviations and labels the same length.
    case ChartKind::intervalScatter: {
        QList<double> averages, deviations;
        QList<QString> labels;
        QList<std::pair<double, double>> points;
        for (const SessionDataPoint &s : m_points) {
            if (s.avgInterval <= 0)
                continue;
            averages.append(s.avgInterval);
            deviations.append(s.intervalStdDev);
            labels.append(shortDateText(s.date));
            // The scatter takes match sessions only and uses the decimal score whatever scoring
            // the filters have chosen.
            if (isMatchSession(s))
                points.append({s.avgInterval, s.decimalScore});
        }
        if (averages.isEmpty())
            return {};
        if (kind == ChartKind::shotInterval)
            return {std::make_shared<TimingChartPainter>(averages, deviations, labels, labelSize)};
        return {std::make_shared<ScatterPlotPainter>(points, labelSize)};
    }
    case ChartKind::fatigue:
        if (!m_fatigue || m_fatigue->positionAverages.isEmpty())
            return {};
        return {std::make_shared<FatigueChartPainter>(m_fatigue->positionAverages, m_fatigue->bestPosition,
                                                      m_fatigue->worstPosition, labelSize)};
    // This source has no layers for the overlay. Naming the case instead of using a default lets
    // the compiler warn when a new kind is not handled.
    case ChartKind::comparisonOverlay:
        break;
    }
    return {};
}

// Collects the shots that carry a focus level from all given sessions, practice included. Having
// none gives no value rather than an empty list, so callers need one test only.
std::optional<QList<FocusScorePoint>> AnalysisDashboardState::focusPoints(const QList<SessionDataPoint> &sessions)
{
    QList<FocusScorePoint> points;
    for (const SessionDataPoint &s : sessions) {
        for (const ShotPoint &shot : s.shots) {
            if (shot.focusLevel)
                points.append({*shot.focusLevel, shot.decimalScore, shot.isInnerTen});
        }
    }
    if (points.isEmpty())
        return std::nullopt;
    return points;
}

// Sums the focus up from the shots, counting each as ten samples; a level of exactly 70 is high.
// Levels 80, 60 and 70 give an average of 70, 20 high samples and 30 in total. The points hold no
// blinks, so that figure is 0.
std::optional<QMap<QString, double>> AnalysisDashboardState::focusSummary(const std::optional<QList<FocusScorePoint>> &points)
{
    if (!points || points->isEmpty())
        return std::nullopt;
    double sum = 0;
    int high = 0;
    for (const FocusScorePoint &p : *points) {
        sum += p.focus;
        high += p.focus >= 70 ? 1 : 0;
    }
    return QMap<QString, double>{{QStringLiteral("avg_focus"), sum / double(points->size())},
                                 {QStringLiteral("total_blinks"), 0},
                                 {QStringLiteral("high_focus_samples"), 10.0 * high},
                                 {QStringLiteral("total_samples"), 10.0 * double(points->size())}};
}

// Copies everything the report needs, so a reload during the report cannot mix new figures into
// it.
FullReportInputs AnalysisDashboardState::fullReportInputs() const
{
    FullReportInputs in;
    in.playerName = m_player.name;
    in.eventName = shortName(m_player.currentEventType());
    in.eventType = m_player.currentEventType();
    in.photoPath = m_player.photoPath;
    in.webAddress = m_services.webAddress;
    in.sessions = m_points;
    in.summary = m_summary.value_or(AnalysisSummary());
    in.useDecimal = m_filters->useDecimalScoring();
    in.ringDistribution = m_rings;
    in.clockData = m_clock;
    in.fatigue = m_fatigue;
    in.notableSeries = m_notable;
    in.focusPoints = focusPoints(m_points);
    // With fewer than five focus points no correlation is computed and the field keeps its
    // default.
    if (in.focusPoints && in.focusPoints->size() >= 5)
        in.focusCorrelation = FocusScoreCorrelation::compute(*in.focusPoints);
    in.focusStats = focusSummary(in.focusPoints);
    return in;
}

void AnalysisDashboardState::exportFullReport()
{
    GuardedZone::spawn(runFullReport());
}

// Tests canExport() itself, so a request that arrives during a load does nothing even if the view
// still offered it.
QCoro::Task<> AnalysisDashboardState::runFullReport()
{
    if (!canExport())
        co_return;
    FullReportInputs inputs = fullReportInputs();
    // The report keeps a reference to the saver, which therefore has to outlive it, even when the
    // dashboard is closed first.
    PdfSaver &saver = *m_services.pdfSaver;
    const QDateTime now = m_services.clock->now();
    // The inputs are moved out when the function runs, so it can be called only once with its data
    // intact.
    auto running = runReport([inputs = std::move(inputs), &saver, now]() mutable {
        return AnalysisPdfService::shareFullReport(std::move(inputs), saver, now);
    });
    co_await std::move(running);
}

// Depends on the comparison being shown and not on canExport(). The selected sessions are taken
// before the first wait, since a reload replaces m_comparison.
QCoro::Task<> AnalysisDashboardState::runComparisonReport()
{
    if (!m_services.pdfSaver || !m_comparison || !m_comparison->showComparison())
        co_return;
    // The values are given by position and have to follow the order of the struct's fields.
    ComparisonReportInputs inputs{m_player.name, shortName(m_player.currentEventType()), m_player.currentEventType(),
                                  m_player.photoPath, m_comparison->selectedSessions(), m_filters->useDecimalScoring(),
                                  m_services.webAddress};
    PdfSaver &saver = *m_services.pdfSaver;
    const QDateTime now = m_services.clock->now();
    auto running = runReport([inputs = std::move(inputs), &saver, now]() mutable {
        return AnalysisPdfService::shareComparisonReport(std::move(inputs), saver, now);
    });
    co_await std::move(running);
}

// Runs one report at a time for both kinds. A request made during another is dropped before
// start() is called, so it costs no work.
QCoro::Task<> AnalysisDashboardState::runReport(std::function<QCoro::Task<std::optional<QString>>()> start)
{
    if (m_reportRunning)
        co_return;
    m_reportRunning = true;
    emit exportChanged();
    QPointer<AnalysisDashboardState> self(this);
    // The error is kept as text until after the try block, so success and failure take the same
    // way out and the running flag is cleared in both cases.
    QString failure;
    try {
        auto report = start();
        co_await std::move(report);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
        if (failure.isEmpty())
            failure = QStringLiteral("unknown error");
    }
    if (!self)
        co_return;
    m_reportRunning = false;
    emit exportChanged();
    if (!failure.isEmpty())
        emit notice(QStringLiteral("Failed to save report: ") + failure, true);
}

void AnalysisDashboardState::openSessionReview(const QString &sessionId)
{
    GuardedZone::spawn(openReview(sessionId));
}

// Takes the id by value, because the coroutine goes on after the caller's string may be gone.
QCoro::Task<> AnalysisDashboardState::openReview(QString sessionId)
{
    QPointer<AnalysisDashboardState> self(this);
    std::optional<Session> session;
    try {
        auto reading = m_services.sessions->getSessionById(sessionId);
        session = co_await std::move(reading);
    } catch (const std::exception &error) {
        // A failed read is only logged. The session stays empty, and the test below then ends the
        // request as it does for an unknown id.
        qCDebug(lcAnalysis).noquote() << QStringLiteral("Session review load error: ") + QString::fromUtf8(error.what());
    }
    if (!self || !session || !m_services.reviews)
        co_return;
    SessionReviewState *review = m_services.reviews->createSessionReviewState(reviewInput(*session), this);
    // The review is a child of the dashboard. This keeps the QML engine's garbage collector from
    // deleting it once it has been passed through the signal.
    QJSEngine::setObjectOwnership(review, QJSEngine::CppOwnership);
    emit sessionReviewRequested(review);
}

// Starts from the stored session and then sets the fields that depend on its event. Target and
// scoring follow the session's own event and mode, not the filters now chosen on the dashboard.
SessionReviewInput AnalysisDashboardState::reviewInput(const Session &session) const
{
    SessionReviewInput input = SessionReviewInput::fromStoredSession(session, m_player);
    // The event the session was shot in (the player's for a row that names none).
    const EventType event = session.eventType.value_or(m_player.currentEventType());
    input.targetType = targetFamily(event);
    input.useDecimal = AnalysisFilters::useDecimalScoring(event, session.matchType == MatchMode::finals);
    input.matchTypeName = session.matchName();
    input.eventType = event;
    return input;
}
