/*
 * Turns one stored session into the read-only figures, texts, colours and painters that a paged
 * review shows. The constructor does the groundwork in a fixed order: it names the player by the
 * session's event, trims the series, gathers the match shots, counts them, works out the page
 * total and then writes the fixed texts from those counts. Series cards, distributions and
 * painters are made on request from the same shots. After construction the state that moves is the
 * current page and the cache of painters. Pages run from the overview and the target analysis
 * through the series, two to a page, to the analysis page at the end.
 */
#include "review/session_review_state.h"

#include "core/text_format.h"
#include "data/series_total_text.h"
#include "review/review_export_values.h"
#include "review/review_key_filter.h"
#include "review/review_texts.h"
#include "rules/decimal_total.h"
#include "rules/mode_traits.h"
#include "rules/rifle_3p_config.h"
#include "target/clock_position_analyzer.h"
#include "target/group_analysis.h"
#include "target/shot_timing_analyzer.h"
#include "target/target_auto_zoom.h"
#include "target/target_painter_factory.h"

#include <QtMath>

#include <algorithm>

namespace {

// The neutral colour of the time columns, used whenever a row has no pace or shot time to judge.
const QColor kDarkSlate(0x37, 0x41, 0x51);
const QColor kShotTimeGreen(0x4C, 0xAF, 0x50);

// The keys are what a view reads from the map. The subtitle is there even when empty, so a reader
// need not test for it.
QVariantMap tile(const QString &label, const QString &value, const QString &subtitle = QString())
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}, {QStringLiteral("subtitle"), subtitle}};
}

// The series pages of a mode's full match.
int modeSeriesPages(MatchMode mode, int seriesCount)
{
    // A positive reviewPages fixes the count whatever was shot. Otherwise two series share a page,
    // rounded up: 5 series give (5 + 1) / 2 = 3 pages.
    const int pages = modeTraits(mode).reviewPages;
    return pages > 0 ? pages : (seriesCount + 1) / 2;
}

// The input with its player named by the session's event: the header, the reports and the exports
// name the event the session was shot in, not the one the player has chosen since.
SessionReviewInput underSessionEvent(SessionReviewInput input)
{
    // The input comes by value, so only this copy's player changes. With no player or no event the
    // player stays as given.
    if (input.player && input.eventType)
        input.player->activeEventType = input.eventType;
    return input;
}

} // namespace

// The player header is built from m_input.player, after underSessionEvent has set the event on it.
// This needs m_input to be declared before m_player, because members are initialised in the order
// of their declaration.
SessionReviewState::SessionReviewState(SessionReviewInput input, QObject *parent)
    : QObject(parent)
    , m_input(underSessionEvent(std::move(input)))
    , m_player(new ReviewPlayerHeader(m_input.player, this))
{
    // A mode whose series grow with its shots starts with empty series beyond those shot in:
    // they are no series of the session, on its pages, in its figures or in its exports.
    if (modeTraits(m_input.matchMode).growsSeries) {
        // Only the tail is cut, so an empty series between two shot ones keeps its place and its
        // number. A series with nothing but sighting shots also stops the loop. With 10, 4, 0 and
        // 0 match shots and no sighting shots, two series remain. This must come before the shots
        // are gathered and the pages counted.
        while (!m_input.series.isEmpty() && m_input.series.constLast().shots.isEmpty()
               && m_input.series.constLast().sightingShots.isEmpty())
            m_input.series.removeLast();
    }
    // Match shots only, in series order; the sighting shots stay out of every figure made from
    // this list. The focus line numbers its best shot by the position in this list.
    for (const Series &series : std::as_const(m_input.series))
        m_allShots.append(series.shots);
    // Must run before buildFixedTexts(), which writes the inner ten count into its tiles.
    calculateStatistics();
    m_totalPages = calculateTotalPages(m_input.matchMode, int(m_input.series.size()));
    buildFixedTexts();
    m_keys = std::make_unique<ReviewKeyFilter>(*this);
}

// The delegated constructor finishes first, so reviewExportValues() reads a state whose
// statistics, pages and texts are already in place.
SessionReviewState::SessionReviewState(SessionReviewInput input, const ReviewExports::Setup &exports, QObject *parent)
    : SessionReviewState(std::move(input), parent)
{
    m_exports = new ReviewExports(reviewExportValues(*this, exports.webAddress), exports.services, this);
}

SessionReviewState::~SessionReviewState() = default;

int SessionReviewState::calculateTotalPages(MatchMode mode, int seriesCount)
{
    // The larger of the mode's pages and the pages needed for all series wins, so a session with
    // more series than its mode plans still shows each one. The 3 are the overview, the target
    // analysis and the analysis page. Six series in a mode without a fixed count give 3 + 3 = 6
    // pages. A negative series count is taken as 0, which keeps the result at 3 or more.
    const int allSeries = (std::max(0, seriesCount) + 1) / 2;
    return std::max(modeSeriesPages(mode, seriesCount), allSeries) + 3;
}

void SessionReviewState::calculateStatistics()
{
    m_scoreCounts.clear();
    m_clockCounts.clear();
    m_innerTenCount = 0;
    for (const Shot &shot : std::as_const(m_allShots)) {
        // A missing score starts at 0 in the map before it is raised, so only scores that occur
        // get an entry.
        ++m_scoreCounts[shot.score];
        if (shot.isInnerTen)
            ++m_innerTenCount;
        ++m_clockCounts[ClockPositionAnalyzer::getClockPosition(shot.x, shot.y)];
        // One shot with a focus level is enough to turn on the focus column, the chips and the
        // focus line for the whole review.
        if (shot.focusLevel)
            m_hasFocusData = true;
    }
}

void SessionReviewState::setCurrentPage(int page)
{
    // Any page number is accepted and pulled into range. The total is at least 3, so the upper
    // bound never falls below the lower one, which std::clamp requires.
    page = std::clamp(page, 0, m_totalPages - 1);
    // No signal when the page stays the same, which includes a request past the end while the last
    // page is on show.
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    emit currentPageChanged();
}

void SessionReviewState::nextPage()
{
    if (m_currentPage < m_totalPages - 1)
        setCurrentPage(m_currentPage + 1);
}

void SessionReviewState::previousPage()
{
    if (m_currentPage > 0)
        setCurrentPage(m_currentPage - 1);
}

void SessionReviewState::goToPage(int page)
{
    setCurrentPage(page);
}

bool SessionReviewState::handleKeyPress(int key, bool isAutoRepeat)
{
    // A held key turns one page only, as its repeats are refused here. False tells the caller that
    // the key was not used.
    if (isAutoRepeat || (key != Qt::Key_Left && key != Qt::Key_Right))
        return false;
    if (key == Qt::Key_Left)
        previousPage();
    else
        nextPage();
    // The arrow counts as used even on the first or last page, where nothing moves.
    return true;
}

SessionReviewState::PageKind SessionReviewState::pageKind(int page) const
{
    // Page numbers out of range are not refused: those below 0 count as the overview and those
    // past the end as the analysis page. As there are at least 3 pages, page 1 is never the last
    // one.
    if (page <= 0)
        return PageKind::Overview;
    if (page == 1)
        return PageKind::TargetAnalysis;
    if (page >= m_totalPages - 1)
        return PageKind::Analysis;
    return PageKind::Series;
}

QVariantList SessionReviewState::seriesOnPage(int page) const
{
    if (pageKind(page) != PageKind::Series)
        return {};
    // Two pages come before the series, so page 2 starts at position 0 and page 3 at position 2.
    // Positions count from 0, while the numbers shown on the cards count from 1.
    const int first = 2 * (page - 2);
    // The first position is listed even when the session has no such series, which happens when
    // the mode plans more pages than were shot; seriesCard() then fills the card with pending
    // rows. The second is added only if it exists: with 5 series, page 4 holds position 4 alone.
    QVariantList positions{first};
    if (first + 1 < m_input.series.size())
        positions.append(first + 1);
    return positions;
}

const Series *SessionReviewState::seriesAt(int position) const
{
    // The pointer leads into m_input.series and lives no longer than this object. Positions
    // outside the list give null, which callers must test.
    return position >= 0 && position < m_input.series.size() ? &m_input.series[position] : nullptr;
}

bool SessionReviewState::is25mEvent() const
{
    return m_input.eventType && ::is25mEvent(*m_input.eventType);
}

int SessionReviewState::rowsForSeries(int number) const
{
    // Takes the number from 1, not the position from 0. The final is tested first, so its 5, 5, 2,
    // 2 and so on also hold for a final of a 25 m event.
    if (modeTraits(m_input.matchMode).isFinal)
        return number <= 2 ? 5 : 2;
    return is25mEvent() ? 5 : 10;
}

QVariantMap SessionReviewState::seriesCard(int position) const
{
    // Stands in for a position without a series, so the card below is built the same way and comes
    // out with pending rows.
    const Series empty(position);
    const Series &series = seriesAt(position) ? *seriesAt(position) : empty;
    const int number = position + 1;
    QVariantMap card{{QStringLiteral("number"), number},
                     {QStringLiteral("title"), QStringLiteral("Series %1").arg(number)},
                     {QStringLiteral("total"), SeriesTotalText::score(series, m_input.useDecimal)},
                     {QStringLiteral("focusChip"), QString()}};

    double focusSum = 0;
    int focusCount = 0;
    for (const Shot &shot : series.shots) {
        if (shot.focusLevel) {
            // Shots without a focus level are left out of the mean rather than counted as 0.
            focusSum += *shot.focusLevel;
            ++focusCount;
        }
    }
    // The count guards the division. Without a chip the text stays empty and no focusChipColor is
    // set.
    if (m_hasFocusData && focusCount > 0) {
        const double mean = focusSum / focusCount;
        card.insert(QStringLiteral("focusChip"), QStringLiteral("Fo %1%").arg(fixedText(mean, 0)));
        card.insert(QStringLiteral("focusChipColor"), ReviewTexts::focusColor(mean));
    }

    const std::optional<std::chrono::seconds> meanGap = ShotTimingAnalyzer::getAverageShotInterval(series.shots);
    QVariantList rows;
    const int rowCount = rowsForSeries(number);
    // The table's length comes from the mode and event, not from the shots fired, so a series of 7
    // shots in a ten-row table ends with 3 pending rows.
    for (int i = 0; i < rowCount; ++i) {
        QVariantMap row{{QStringLiteral("number"), i + 1}, {QStringLiteral("empty"), i >= series.shots.size()}};
        // Pending rows carry no arrow angle and no colours; a reader of the map must look at
        // "empty" first.
        if (i >= series.shots.size()) {
            row.insert(QStringLiteral("score"), QStringLiteral("--.-"));
            row.insert(QStringLiteral("pos"), QStringLiteral("-"));
            row.insert(QStringLiteral("focus"), QStringLiteral("-"));
            row.insert(QStringLiteral("shotTime"), QStringLiteral("-"));
            row.insert(QStringLiteral("time"), QStringLiteral("Pending"));
            rows.append(row);
            continue;
        }
        const Shot &shot = series.shots[i];
        row.insert(QStringLiteral("score"), fixedText(shot.decimalScore, 1) + (shot.isInnerTen ? QStringLiteral("*") : QString()));
        row.insert(QStringLiteral("pos"), QString::number(ClockPositionAnalyzer::getClockPosition(shot.x, shot.y)));
        // Screen angle of the direction from the centre to the shot (+y downward).
        row.insert(QStringLiteral("arrowAngle"), qRadiansToDegrees(std::atan2(shot.y, shot.x)));
        row.insert(QStringLiteral("focus"), shot.focusLevel ? fixedText(*shot.focusLevel, 0) : QStringLiteral("-"));
        row.insert(QStringLiteral("focusColor"), ReviewTexts::focusColor(shot.focusLevel));
        if (shot.time) {
            row.insert(QStringLiteral("shotTime"), fixedText(*shot.time, 1) + QLatin1Char('s'));
            // The limit is inclusive: 3.0 seconds is still green, 3.1 is not.
            row.insert(QStringLiteral("shotTimeColor"), *shot.time <= 3.0 ? kShotTimeGreen : kDarkSlate);
        } else {
            row.insert(QStringLiteral("shotTime"), QStringLiteral("-"));
            row.insert(QStringLiteral("shotTimeColor"), kDarkSlate);
        }
        // Measured from the start of the session, not from the shot before, so the column rises
        // through the match.
        const auto fromStart = std::chrono::milliseconds(m_input.startTime.msecsTo(shot.timestamp));
        row.insert(QStringLiteral("time"), ShotTimingAnalyzer::formatDuration(fromStart));
        // The pace compares a shot with the one before it and with the series' mean gap. The first
        // shot has none before it, and testing i == 0 also keeps the index i - 1 in range.
        const QColor pace = (i == 0 || !meanGap) ? kDarkSlate
                                                 : ShotTimingAnalyzer::getTimingColor(shot, series.shots[i - 1], *meanGap);
        row.insert(QStringLiteral("timeColor"), pace);
        rows.append(row);
    }
    card.insert(QStringLiteral("rows"), rows);
    return card;
}

std::shared_ptr<const TargetPainter> SessionReviewState::targetPainter(int position) const
{
    // Each position's painter is built once and then shared. This relies on the shots and the
    // event staying as they were at construction; a change to them would need the cache emptied.
    if (auto found = m_painters.constFind(position); found != m_painters.constEnd())
        return *found;
    QList<Shot> shots;
    // A negative position means all match shots of the session. A position past the last series
    // leaves the list empty and gives a face without shots.
    if (position < 0)
        shots = m_allShots;
    else if (const Series *series = seriesAt(position))
        shots = series->shots;
    const double zoom = m_input.eventType ? TargetAutoZoom::calculate(shots, *m_input.eventType, 4.0) : 1.0;
    std::shared_ptr<const TargetPainter> painter;
    // The event decides the face when it is known; the target type is only the fallback for a
    // session without one, which is drawn at zoom 1.0.
    if (m_input.eventType) {
        TargetPainterOptions options;
        options.isConnected = false;
        painter = TargetPainterFactory::createPainter(*m_input.eventType, shots, zoom, options);
    } else {
        painter = TargetPainterFactory::createLegacyPainterFromMatchEnums(false, shots, m_input.targetType, zoom);
    }
    m_painters.insert(position, painter);
    return painter;
}

GroupAnalysisPainter SessionReviewState::groupAnalysis() const
{
    // Taking face and zoom from the painter of all shots keeps the group drawing on the same scale
    // as that target.
    const std::shared_ptr<const TargetPainter> painter = targetPainter(-1);
    return GroupAnalysisPainter(m_allShots, painter->face(), painter->zoom);
}

qint64 SessionReviewState::actualDurationSeconds() const
{
    // Without match shots there are no times to compare, so the stored elapsed time stands in.
    if (m_allShots.isEmpty())
        return m_input.elapsedTime;
    // Searches for the first and last timestamp instead of trusting the list's order. Shots from
    // 10:00:00 to 10:42:30 give 2550 seconds; a single shot gives 0.
    const auto [earliest, latest] = std::minmax_element(
        m_allShots.cbegin(), m_allShots.cend(), [](const Shot &a, const Shot &b) { return a.timestamp < b.timestamp; });
    return earliest->timestamp.secsTo(latest->timestamp);
}

QString SessionReviewState::averageScoreText() const
{
    if (m_allShots.isEmpty())
        return QStringLiteral("0.0");
    // Divides the session's stored total, not a new sum of the shots, by the match shots fired
    // rather than those required: 570 over 60 shots gives 9.5.
    const double total = m_input.useDecimal ? m_input.decimalScore : m_input.totalScore;
    return fixedText(total / double(m_allShots.size()), 1);
}

QString SessionReviewState::seriesExtremeText(bool highest) const
{
    // The series that hold match shots take part; without one the figure is 0.
    const auto pick = [highest](auto a, auto b) { return highest ? std::max(a, b) : std::min(a, b); };
    std::optional<std::pair<int, double>> extreme;
    for (const Series &series : m_input.series) {
        if (series.shots.isEmpty())
            continue;
        // The whole and the decimal total are picked separately, so they may come from different
        // series: the highest of 95 / 99.0 and 96 / 98.5 is 96 and 99.0.
        extreme = extreme ? std::pair(pick(extreme->first, series.totalScore), pick(extreme->second, series.decimalTotalScore))
                          : std::pair(series.totalScore, series.decimalTotalScore);
    }
    if (!extreme)
        return QStringLiteral("0");
    return SeriesTotalText::score(extreme->first, extreme->second, m_input.useDecimal);
}

QString SessionReviewState::focusActionTooltip() const
{
    return m_hasFocusData ? QStringLiteral("Cortiva Analysis") : QStringLiteral("Cortiva EEG Headband");
}

void SessionReviewState::buildFixedTexts()
{
    const QString duration = ReviewTexts::duration(actualDurationSeconds());
    m_matchDetails = {tile(QStringLiteral("Type"), m_input.matchTypeName),
                      tile(QStringLiteral("Date"), ReviewTexts::date(m_input.startTime)),
                      tile(QStringLiteral("Time"), ReviewTexts::timeOfDay(m_input.startTime)),
                      tile(QStringLiteral("Duration"), duration)};

    // Match shots fired against those required, such as "57/60" for a session that was not
    // finished.
    const QString shots = QStringLiteral("%1/%2").arg(m_allShots.size()).arg(m_input.requiredShots);
    // In decimal scoring the whole total goes below in brackets, such as 612.3 with "(589)";
    // otherwise it is the main value and there is no subtitle.
    m_scoreSummary = {m_input.useDecimal ? tile(QStringLiteral("Total Score"), fixedText(m_input.decimalScore, 1),
                                                QLatin1Char('(') + fixedText(m_input.totalScore, 0) + QLatin1Char(')'))
                                         : tile(QStringLiteral("Total Score"), fixedText(m_input.totalScore, 0)),
                      tile(QStringLiteral("Inner Tens"), QString::number(m_innerTenCount)),
                      tile(QStringLiteral("Shots"), shots),
                      tile(QStringLiteral("Average"), averageScoreText()),
                      tile(QStringLiteral("Best Series"), bestSeriesText()),
                      tile(QStringLiteral("Lowest Series"), lowestSeriesText())};

    m_matchConfiguration = {tile(QStringLiteral("Target Type"), valueName(m_input.targetType)),
                            tile(QStringLiteral("Prep Time"), ReviewTexts::duration(m_input.prepTime)),
                            tile(QStringLiteral("Sighting Time"), ReviewTexts::duration(m_input.sightingTime)),
                            tile(QStringLiteral("Match Duration"), duration)};

    // A session without an event compares unequal here and gets no breakdown. The rows are
    // appended to the list, so this method must run only once for each object.
    if (m_input.eventType == EventType::rifle3P50m) {
        struct Position
        {
            const char *label;
            RiflePosition position;
            QColor color;
        };
        // Kneeling, prone and standing, in that order: two series each in a 60-shot match, one in a
        // 30-shot half match. Each colour carries white text on its chip and stands as text on the
        // white card (4.5:1 at least): the prone green is a shade darker than the reports' green.
        const Position positions[] = {{"Kneeling", RiflePosition::kneeling, QColor(0x25, 0x63, 0xEB)},
                                      {"Prone", RiflePosition::prone, QColor(0x15, 0x80, 0x3D)},
                                      {"Standing", RiflePosition::standing, QColor(0xDC, 0x26, 0x26)}};
        const int perPosition = Rifle3PConfig::seriesPerPosition(int(m_input.series.size()));
        for (const Position &position : positions) {
            qint64 tenths = 0;
            int count = 0;
            int innerTens = 0;
            for (int index : Rifle3PConfig::getSeriesIndicesForPosition(position.position, perPosition)) {
                // A position's series that the session does not hold is skipped, so an unfinished
                // match still gets all three rows, with 0 shots where none were fired.
                if (const Series *series = seriesAt(index)) {
                    for (const Shot &shot : series->shots) {
                        // Summed as whole tenths, because adding decimals such as 10.1 as doubles
                        // lets small errors build up: ten shots of 10.1 make 1010 tenths, exactly
                        // 101.0.
                        tenths += DecimalTotal::tenths(shot.decimalScore);
                        ++count;
                        innerTens += shot.isInnerTen ? 1 : 0;
                    }
                }
            }
            const double total = DecimalTotal::fromTenths(tenths);
            m_positionBreakdown.append(QVariantMap{
                {QStringLiteral("label"), QString::fromLatin1(position.label)},
                {QStringLiteral("color"), position.color},
                {QStringLiteral("total"), fixedText(total, 1)},
                {QStringLiteral("shots"), QStringLiteral("%1 shots").arg(count)},
                {QStringLiteral("average"), fixedText(count > 0 ? total / count : 0.0, 2)},
                {QStringLiteral("innerTens"), QString::number(innerTens)}});
        }
    }

    m_shotAnalysis = {tile(QStringLiteral("Total Shots"), shots),
                      tile(QStringLiteral("Inner Tens"), QString::number(m_innerTenCount)),
                      tile(QStringLiteral("Average Score"), averageScoreText()),
                      tile(QStringLiteral("Group Size"), fixedText(GroupAnalysis::calculateGroupSize(m_allShots), 1) +
                                                             QStringLiteral(" mm")),
                      tile(QStringLiteral("Mean Radius"), fixedText(GroupAnalysis::calculateMeanRadius(m_allShots), 1) +
                                                              QStringLiteral(" mm"))};
}

namespace {

QVariantMap distributionRow(const QString &key, int count, qsizetype total)
{
    // A session without shots shows 0.0% instead of dividing by zero. Otherwise 12 of 60 shots
    // give "20.0%".
    const QString share = total < 1 ? QStringLiteral("0.0%") : fixedText(100.0 * count / double(total), 1) + QLatin1Char('%');
    return {{QStringLiteral("key"), key}, {QStringLiteral("count"), count}, {QStringLiteral("share"), share}};
}

} // namespace

QVariantList SessionReviewState::tableColumns() const
{
    // The keys must match those that seriesCard() puts into its rows, as they tie a heading to its
    // cell. The rows hold focus and shot time in either case; these columns decide whether they
    // are shown.
    const auto column = [](const char *key, const char *heading) {
        return QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key)}, {QStringLiteral("heading"), QString::fromLatin1(heading)}};
    };
    QVariantList columns{column("number", "#"), column("score", "Score"), column("pos", "Pos")};
    if (m_hasFocusData)
        columns.append(column("focus", "Fo"));
    if (is25mEvent())
        columns.append(column("shotTime", "Shot T"));
    columns.append(column("time", "Time"));
    return columns;
}

QVariantList SessionReviewState::scoreDistribution() const
{
    QVariantList rows;
    // Goes through all scores from 10 to 0, so one that was never shot still has its row with a
    // count of 0.
    for (int score = 10; score >= 0; --score)
        rows.append(distributionRow(QString::number(score), m_scoreCounts.value(score), m_allShots.size()));
    return rows;
}

QVariantList SessionReviewState::clockDistribution() const
{
    QVariantList rows;
    // All twelve hours are listed in clock order, with 0 for a direction without shots.
    for (int hour = 1; hour <= 12; ++hour)
        rows.append(distributionRow(QStringLiteral("%1 o'clock").arg(hour), m_clockCounts.value(hour), m_allShots.size()));
    return rows;
}

QString SessionReviewState::focusCardTitle() const
{
    return m_hasFocusData ? QStringLiteral("Cortiva Focus Analysis") : QStringLiteral("Cortiva EEG Headband");
}

QString SessionReviewState::focusCardLine() const
{
    const QString bullet = QStringLiteral("  •  ");
    if (!m_hasFocusData)
        return QStringLiteral("See your focus level at every shot") + bullet + QStringLiteral("Track focus trends") + bullet +
               QStringLiteral("Blink detection");
    double sum = 0;
    int count = 0;
    int blinks = 0;
    const Shot *best = nullptr;
    int bestNumber = 0;
    for (int k = 0; k < m_allShots.size(); ++k) {
        const Shot &shot = m_allShots[k];
        // Shots without a focus level count neither in the mean nor in the blinks, but they keep
        // their number in the match.
        if (!shot.focusLevel)
            continue;
        sum += *shot.focusLevel;
        ++count;
        blinks += shot.eyeBlinkDetected ? 1 : 0;
        // The strict comparison keeps the earliest of equal levels. Levels of 70, none, 85 and 85
        // give an average of 80 and best shot #3.
        if (!best || *shot.focusLevel > *best->focusLevel) {
            best = &shot;
            bestNumber = k + 1;
        }
    }
    // At least one shot had a level, because m_hasFocusData was set from this same list; so count
    // is not 0 and best is not null.
    return QStringLiteral("Avg Focus: ") + fixedText(sum / count, 0) + QStringLiteral("%") + bullet +
           QStringLiteral("Blinks: ") + QString::number(blinks) + bullet + QStringLiteral("Best: #") +
           QString::number(bestNumber) + QStringLiteral(": ") + fixedText(best->decimalScore, 1) + QStringLiteral(" @ ") +
           fixedText(*best->focusLevel, 0) + QStringLiteral("%");
}

void SessionReviewState::openFocusAnalysis()
{
    // Only asks for the analysis; whoever handles the signal opens it. The flag tells whether the
    // session has focus data to show.
    emit focusAnalysisRequested(m_input.sessionId, m_hasFocusData);
}

QObject *SessionReviewState::createFocusAnalysis(bool analysis) const
{
    // Null when no opener was set, so the caller must check the result.
    return m_focusOpener ? m_focusOpener->createFocusAnalysis(m_input, analysis) : nullptr;
}

QUrl SessionReviewState::focusAnalysisView() const { return m_focusOpener ? m_focusOpener->view() : QUrl(); }

SessionReviewState *SessionReviewState::make(SessionReviewInput input, const std::optional<ReviewExports::Setup> &exports,
                                             const FocusAnalysisOpener *focus, QObject *owner)
{
    // The owner becomes the QObject parent and deletes the review with itself; with a null owner
    // the caller has to delete it. Without an exports setup the review is made with no export
    // actions.
    auto *review = exports ? new SessionReviewState(std::move(input), *exports, owner) : new SessionReviewState(std::move(input), owner);
    review->setFocusAnalysisOpener(focus);
    return review;
}
