/*
 * Turns analysis results into PDF blocks: figures become text, the text fills tables, rows or
 * boxes, and the finished block goes back to the caller. Column widths and looks come from
 * ratioColumns and tableStyle; section puts a title over a finished table, while statTable serves
 * the plain label-and-value lists. Nothing is remembered between calls, so the builders can run in
 * whatever order the report needs. Two of them, notableSeriesSection and
 * practiceVsCompetitionSection, return null when they have nothing to show, and a caller has to
 * expect that. Order matters where a list is cut or coloured by position.
 */
#include "analysis/analysis_report_tables.h"

#include "analysis/chart_images.h"
#include "core/text_format.h"
#include "reports/pdf_table.h"
#include "rules/decimal_total.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>

namespace analysis::ReportTables {

namespace {

// Background of the report's title box, not of the tables, whose header rows get their own grey in
// tableStyle. White and kHeaderLight text is laid on it, so a lighter shade here would cost
// legibility.
const QColor kTableSlate(0x37, 0x41, 0x51);
const QColor kHeaderLight(0xD1, 0xD5, 0xDB);
const QColor kTotalBackground(0xF5, 0xF5, 0xF5);

// Decimal places for scores. Averages that need finer steps, as in fatigueSection, choose their
// own count.
int decimals(bool useDecimal)
{
    return useDecimal ? 1 : 0;
}

// Shared look of the tables here. Pass false for a table without column titles, as statTable does.
PdfTableStyle tableStyle(bool headerRow = true)
{
    PdfTableStyle style;
    style.header = kTableHeaderStyle;
    style.body = kTableCellStyle;
    style.headerBackground = QColor(0x42, 0x42, 0x42);
    style.bandBackground = Qt::transparent;
    style.grid = QColor(0xBD, 0xBD, 0xBD);
    style.gridWidth = 0.5;
    style.cellPadding = QMarginsF(6, 4, 6, 4);
    style.headerRow = headerRow;
    return style;
}

// Columns whose widths are shares of the content width, as ratios.
std::vector<PdfTable::Column> ratioColumns(const QStringList &headers, const QList<double> &ratios)
{
    // Ratios are relative to their own sum, so they need not add up to anything particular, but
    // the sum must not be zero. With {2, 2, 1.5, 2} the sum is 7.5 and the content width 531.28
    // pt, so a share of 2 becomes about 141.7 pt and 1.5 about 106.3 pt.
    double sum = 0.0;
    for (double r : ratios)
        sum += r;
    // Content width of an A4 page with 32 pt margins.
    constexpr double contentWidth = 595.28 - 64.0;
    std::vector<PdfTable::Column> columns;
    // The ratios decide the number of columns. A column without a matching header gets an empty
    // title, which lets statTable pass no headers at all.
    for (qsizetype i = 0; i < ratios.size(); ++i)
        columns.push_back({i < headers.size() ? headers[i] : QString(), contentWidth * ratios[i] / sum, Qt::AlignLeft});
    return columns;
}

PdfTable::Cell labelCell(const QString &text)
{
    return {text, kLabelStyle, Qt::transparent};
}

// Carries no text style of its own, unlike labelCell, which sets kLabelStyle explicitly.
PdfTable::Cell valueCell(const QString &text)
{
    return {text, std::nullopt, Qt::transparent};
}

// Cells of a closing row, set off from the rows above by kTotalBackground. The texts must be in
// column order, one for each column.
std::vector<PdfTable::Cell> totalRow(const QStringList &texts)
{
    std::vector<PdfTable::Cell> cells;
    for (const QString &text : texts)
        cells.push_back({text, kLabelStyle, kTotalBackground});
    return cells;
}

// A section: its title, a 6 pt gap and the table.
PdfBlockPtr section(const QString &title, PdfTable table)
{
    // The table is taken by value and moved into the block, so callers finish adding rows before
    // they hand it over.
    return std::make_unique<PdfColumn>(pdfBlocks(pdfText(title, kSubHeaderStyle), pdfSpace(6),
                                                 std::make_unique<PdfTable>(std::move(table))));
}

// The two modes read different fields; the whole-number score is not the decimal score rounded.
QString sessionScoreText(const SessionDataPoint &session, bool useDecimal)
{
    return useDecimal ? fixedText(session.decimalScore, 1) : fixedText(session.integerScore, 0);
}

// Two items at the two ends of a row.
PdfBlockPtr twoEnded(PdfBlockPtr left, PdfBlockPtr right)
{
    // The left block is flexible and takes the width that remains, which pushes the right one to
    // the far end. A null right block is left out, so the left one has the row to itself;
    // reportHeader relies on this when there is no date range.
    std::vector<PdfRow::Item> items;
    items.push_back(PdfRow::flex(std::move(left)));
    if (right)
        items.push_back(PdfRow::natural(std::move(right)));
    return std::make_unique<PdfRow>(std::move(items), 8, Qt::AlignVCenter);
}

} // namespace

QString percentText(int count, int total)
{
    // A total of zero or less gives "0.0%" instead of a division by zero. For example, 1 of 3
    // gives "33.3%".
    return fixedText(total > 0 ? double(count) / double(total) * 100.0 : 0.0, 1) + QLatin1Char('%');
}

QString reportDateText(const QDateTime &date)
{
    // The locale is fixed so that month names don't follow the language of the machine that makes
    // the report. It is built once, on the first call.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(date.date(), QStringLiteral("dd MMM yyyy"));
}

PdfBlockPtr reportHeader(const QString &eventName, const std::optional<QImage> &photo, const QString &playerName,
                         const QList<SessionDataPoint> &sessions, const QString &title)
{
    QString range;
    // On an empty list minmax_element returns end iterators, which must not be dereferenced, so
    // the range stays empty then. The sessions may come in any order, and a single session shows
    // its date on both sides of the dash.
    if (!sessions.isEmpty()) {
        const auto [oldest, newest] = std::minmax_element(sessions.cbegin(), sessions.cend(),
            [](const SessionDataPoint &a, const SessionDataPoint &b) { return a.date < b.date; });
        range = reportDateText(oldest->date) + QStringLiteral(" - ") + reportDateText(newest->date);
    }
    std::vector<PdfRow::Item> top;
    // Both a missing photo and a null image drop the picture, and the title then starts at the
    // left edge.
    if (photo && !photo->isNull()) {
        // The drawing function captures its own QImage, so it does not depend on the caller's
        // photo still existing when the page is painted. The copy is cheap because QImage shares
        // its pixels.
        const QImage picture = *photo;
        top.push_back(PdfRow::fixed(std::make_unique<PdfPainted>(QSizeF(40, 40), [picture](QPainter &p, const QRectF &r) {
            const QSizeF source = picture.size();
            // Cuts the largest centred square so that the photo is not stretched. A 600 x 400
            // picture gives a side of 400 with its corner at (100, 0).
            const double side = std::min(source.width(), source.height());
            const QRectF crop((source.width() - side) / 2, (source.height() - side) / 2, side, side);
            QPainterPath circle;
            circle.addEllipse(r);
            // The clip and the render hint belong to the painter, so they are saved and restored;
            // otherwise whatever is painted next would be cut to this circle.
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setClipPath(circle);
            p.drawImage(r, picture, crop);
            p.restore();
        }), 40));
    }
    top.push_back(PdfRow::flex(pdfText(title, {18, true, Qt::white})));
    auto titleRow = std::make_unique<PdfRow>(std::move(top), 10, Qt::AlignVCenter);
    auto playerRow = twoEnded(pdfText(playerName + QStringLiteral("  |  ") + eventName, {11, false, kHeaderLight}),
                              range.isEmpty() ? nullptr : pdfText(range, {10, false, kHeaderLight}));
    PdfBoxStyle box;
    box.background = kTableSlate;
    box.radius = 6;
    box.padding = QMarginsF(14, 14, 14, 14);
    return std::make_unique<PdfBox>(std::make_unique<PdfColumn>(pdfBlocks(std::move(titleRow), pdfSpace(6), std::move(playerRow))),
                                    box);
}

PdfBlockPtr footer(const QString &generatedLine, const QString &webAddress)
{
    return std::make_unique<PdfColumn>(pdfBlocks(std::make_unique<PdfRule>(QColor(0xE0, 0xE0, 0xE0), 1), pdfSpace(8),
                                                 twoEnded(pdfText(generatedLine, kFooterStyle),
                                                          pdfText(webAddress, {8, true, QColor(0x61, 0x61, 0x61)}))));
}

PdfBlockPtr pageTitle(const QString &title, const QString &subtitle, qreal gapAfter)
{
    return std::make_unique<PdfColumn>(
        pdfBlocks(pdfText(title, kHeaderStyle), pdfSpace(4), pdfText(subtitle, kLabelStyle), pdfSpace(gapAfter)));
}

PdfBlockPtr statTable(const QList<std::pair<QString, QString>> &rows)
{
    // Equal ratios give two columns of 265.64 pt each. The header row is switched off because the
    // columns have no titles.
    PdfTable table(ratioColumns({}, {2, 2}), tableStyle(false));
    for (const auto &[label, value] : rows)
        table.addRow({labelCell(label), valueCell(value)});
    return std::make_unique<PdfTable>(std::move(table));
}

static QString trendText(TrendDirection trend)
{
    // Stable leaves the switch and shares the final return, so a value outside the three named
    // ones also reads as stable. With no default label, compilers that check enum switches can
    // point out a new direction.
    switch (trend) {
    case TrendDirection::improving:
        return QStringLiteral("Improving ↗");
    case TrendDirection::stable:
        break;
    case TrendDirection::declining:
        return QStringLiteral("Declining ↘");
    }
    return QStringLiteral("Stable →");
}

PdfBlockPtr summaryStatsTable(const AnalysisSummary &summary, bool useDecimal)
{
    // Only the score figures follow useDecimal. The two rates have fixed precision: one decimal
    // for inner tens, none for completion.
    const int d = decimals(useDecimal);
    return std::make_unique<PdfColumn>(pdfBlocks(
        pdfText(QStringLiteral("Summary Statistics"), kSubHeaderStyle), pdfSpace(6),
        statTable({
            {QStringLiteral("Total Sessions"), QString::number(summary.totalSessions)},
            {QStringLiteral("Completed"), QString::number(summary.completedSessions)},
            {QStringLiteral("Unfinished"), QString::number(summary.unfinishedSessions)},
            {QStringLiteral("Practice"), QString::number(summary.practiceSessions)},
            {QStringLiteral("Avg Score"), fixedText(summary.averageScore, d) + QStringLiteral(" ± ") + fixedText(summary.stdDev, d)},
            {QStringLiteral("Personal Best"), fixedText(summary.personalBest, d)},
            {QStringLiteral("Inner 10 Rate"), fixedText(summary.innerTenRate, 1) + QLatin1Char('%')},
            {QStringLiteral("Completion Rate"), fixedText(summary.completionRate, 0) + QLatin1Char('%')},
            {QStringLiteral("Trend"), trendText(summary.trend)},
        })));
}

PdfBlockPtr focusSummaryRow(const QList<FocusScorePoint> &points, const FocusScoreCorrelation &correlation,
                            const std::optional<QMap<QString, double>> &stats)
{
    double average = 0.0;
    // A stored average wins over one computed from the points. The contains test is needed because
    // value() gives 0.0 for a missing key, which would look like a real average of zero.
    if (stats && stats->contains(QStringLiteral("avg_focus"))) {
        average = stats->value(QStringLiteral("avg_focus"));
    } else if (!points.isEmpty()) {
        // Plain mean of the points, for example 60 and 80 give 70. With neither stats nor points
        // the average stays 0, and the emptiness test above keeps the division from running on
        // zero points.
        for (const FocusScorePoint &p : points)
            average += p.focus;
        average /= double(points.size());
    }
    // The shot count is the size of the points list, even when the average came from stats.
    const QString text = QStringLiteral("Avg Focus: ") + fixedText(average, 0) + QStringLiteral("%  |  Correlation: r=")
                         + fixedText(correlation.r, 2) + QStringLiteral(" (") + correlation.label + QStringLiteral(")  |  ")
                         + QString::number(points.size()) + QStringLiteral(" shots with focus data");
    PdfBoxStyle box;
    box.background = QColor(0xEE, 0xF2, 0xFF);
    box.border = QColor(0xC7, 0xD2, 0xFE);
    box.borderWidth = 0.5;
    box.radius = 6;
    box.padding = QMarginsF(12, 8, 12, 8);
    return std::make_unique<PdfBox>(twoEnded(pdfText(QStringLiteral("Cortiva"), kSubHeaderStyle), pdfText(text, kLabelStyle)), box);
}

QString statusText(const SessionDataPoint &session)
{
    // The category decides the wording, so this text agrees with
    // AnalysisService::categorizeSession. Practice leaves the switch and is described by its
    // number of series, not by shots fired against shots required.
    switch (session.category) {
    case SessionCategory::completed:
        return QStringLiteral("Complete");
    case SessionCategory::unfinished:
        return QStringLiteral("%1/%2 shots").arg(session.shotsFired).arg(session.requiredShots);
    case SessionCategory::practice:
        break;
    }
    return QStringLiteral("Practice (%1 series)").arg(session.seriesWithShots());
}

PdfBlockPtr sessionListTable(const QList<SessionDataPoint> &sessions, bool useDecimal)
{
    constexpr qsizetype kRows = 30;
    // Takes the tail of the list, so "latest" holds only if the sessions come oldest first, the
    // order selectSessions produces. With 45 sessions, mid(15) keeps the last 30, and the title
    // still names all 45.
    const QList<SessionDataPoint> rows = sessions.size() > kRows ? sessions.mid(sessions.size() - kRows) : sessions;
    const QString title = sessions.size() > kRows
                              ? QStringLiteral("Session History (latest 30 of %1)").arg(sessions.size())
                              : QStringLiteral("Session History (%1)").arg(sessions.size());
    PdfTable table(ratioColumns({QStringLiteral("Date"), QStringLiteral("Match Type"), QStringLiteral("Score"), QStringLiteral("Status")},
                                {2, 2, 1.5, 2}),
                   tableStyle());
    for (const SessionDataPoint &s : rows)
        table.addRow(QStringList{s.formattedDate(), s.matchName(), sessionScoreText(s, useDecimal), statusText(s)});
    return section(title, std::move(table));
}

PdfBlockPtr ringDistributionTable(const RingDistribution &rings)
{
    PdfTable table(ratioColumns({QStringLiteral("Ring"), QStringLiteral("Count"), QStringLiteral("%")}, {1, 1.5, 1.5}), tableStyle());
    // The inner ten row is written even when its count is zero, unlike the ring rows below. Its
    // percentage is taken of the same total as theirs.
    table.addRow(QStringList{QStringLiteral("X (Inner 10)"), QString::number(rings.innerTens), percentText(rings.innerTens, rings.total)});
    // Walks from the centre outwards so the best ring comes first, with 0 as the last row. A ring
    // without an entry reads as 0 and is skipped.
    for (int ring = 10; ring >= 0; --ring) {
        const int count = rings.counts.value(ring);
        if (count > 0)
            table.addRow(QStringList{QString::number(ring), QString::number(count), percentText(count, rings.total)});
    }
    table.addRow(totalRow({QStringLiteral("Total"), QString::number(rings.total), QStringLiteral("100%")}));
    return section(QStringLiteral("Ring Distribution"), std::move(table));
}

PdfBlockPtr fatigueSection(const FatigueAnalysis &fatigue, bool useDecimal)
{
    // Half averages get two decimals in decimal mode, not the one from decimals(), so that small
    // differences between the halves still show.
    const int d = useDecimal ? 2 : 0;
    // Only a rise needs its sign added, as a negative number brings its own minus. A change of
    // 1.25 or more but below 1.35 would thus read about "+1.3%", and zero carries no sign.
    const QString drop = (fatigue.changePercent > 0 ? QStringLiteral("+") : QString()) + fixedText(fatigue.changePercent, 1)
                         + QLatin1Char('%');
    return std::make_unique<PdfColumn>(pdfBlocks(pdfText(QStringLiteral("Fatigue Analysis"), kSubHeaderStyle), pdfSpace(6),
                                                 statTable({
                                                     {QStringLiteral("First Half Avg"), fixedText(fatigue.firstHalfAvg, d)},
                                                     {QStringLiteral("Second Half Avg"), fixedText(fatigue.secondHalfAvg, d)},
                                                     {QStringLiteral("Drop"), drop},
                                                     {QStringLiteral("Best Series #"), QString::number(shownSeriesNumber(fatigue.bestPosition))},
                                                     {QStringLiteral("Lowest Series #"), QString::number(shownSeriesNumber(fatigue.worstPosition))},
                                                 })));
}

PdfBlockPtr notableSeriesSection(const NotablePair &pair, bool useDecimal)
{
    // Returns before a table is made, so the report gets no heading over an empty section. If just
    // one of the pair is present, the table has that single row.
    if (!pair.first && !pair.second)
        return nullptr;
    PdfTable table(ratioColumns({QString(), QStringLiteral("Score"), QStringLiteral("Description")}, {1, 1.5, 3}), tableStyle());
    // Holds the table by reference, so both calls must come before the table is moved into
    // section.
    const auto add = [&](const QString &label, const std::optional<NotableSeries> &series) {
        if (series)
            table.addRow({labelCell(label), valueCell(fixedText(series->score, decimals(useDecimal))), valueCell(series->description())});
    };
    add(QStringLiteral("Best"), pair.first);
    add(QStringLiteral("Lowest"), pair.second);
    return section(QStringLiteral("Notable Series"), std::move(table));
}

double averagePerShot(const QList<SessionDataPoint> &sessions)
{
    // Totals are summed as whole tenths, so adding many sessions gathers no binary rounding error;
    // the one conversion back happens at the end.
    qint64 tenths = 0;
    int shots = 0;
    for (const SessionDataPoint &s : sessions) {
        tenths += DecimalTotal::tenths(s.decimalScore);
        shots += s.shotsFired;
    }
    // Weighted by shots, not a mean of session averages. Sessions of 102.3 over 10 shots and 49.0
    // over 5 give 1513 tenths, and 151.3 / 15 is about 10.09.
    return shots < 1 ? 0.0 : DecimalTotal::fromTenths(tenths) / shots;
}

PdfBlockPtr practiceVsCompetitionSection(const QList<SessionDataPoint> &sessions)
{
    QList<SessionDataPoint> practice, competition;
    // Whatever is not practice counts as competition, unfinished sessions included. That does not
    // skew the result much by length, since the averages are per shot.
    for (const SessionDataPoint &s : sessions)
        (s.category == SessionCategory::practice ? practice : competition).append(s);
    if (practice.isEmpty() || competition.isEmpty())
        return nullptr;
    // These averages use decimal scores whatever the report's score mode is. The difference is
    // competition minus practice, so a negative figure means the player shot better in practice.
    const double p = averagePerShot(practice), c = averagePerShot(competition);
    return std::make_unique<PdfColumn>(pdfBlocks(pdfText(QStringLiteral("Practice vs Competition"), kSubHeaderStyle), pdfSpace(6),
                                                 statTable({
                                                     {QStringLiteral("Practice Per-Shot Avg"), fixedText(p, 2)},
                                                     {QStringLiteral("Competition Per-Shot Avg"), fixedText(c, 2)},
                                                     {QStringLiteral("Difference"), fixedText(c - p, 2)},
                                                 })));
}

PdfBlockPtr seriesScoreDistribution(const QList<SeriesDataPoint> &series, bool useDecimal)
{
    // Sorted by descending key, so the highest score comes first and no separate sort is needed.
    // Only scores that occur get a row.
    std::map<int, int, std::greater<>> counts;
    // In decimal mode each total is rounded to the nearest whole number to form groups, halves
    // going away from zero: 94.5 counts under 95 and 94.4 under 94.
    for (const SeriesDataPoint &s : series)
        ++counts[useDecimal ? int(std::lround(s.decimalScore)) : s.score];
    // Each series adds to exactly one group, so the counts add up to n, the base of the
    // percentages.
    const int n = int(series.size());
    PdfTable table(ratioColumns({QStringLiteral("Series Score"), QStringLiteral("Count"), QStringLiteral("%")}, {1.5, 1, 1}), tableStyle());
    for (const auto &[score, count] : counts)
        table.addRow(QStringList{QString::number(score), QString::number(count), percentText(count, n)});
    table.addRow(totalRow({QStringLiteral("Total"), QString::number(n), QStringLiteral("100%")}));
    return section(QStringLiteral("Series Score Distribution (%1 series)").arg(n), std::move(table));
}

// The four main directions also name their side; the other hours show only the number. The value
// is not checked against 1 to 12.
QString clockPositionLabel(int hour)
{
    switch (hour) {
    case 12:
        return QStringLiteral("12 o'clock (Top)");
    case 3:
        return QStringLiteral("3 o'clock (Right)");
    case 6:
        return QStringLiteral("6 o'clock (Bottom)");
    case 9:
        return QStringLiteral("9 o'clock (Left)");
    default:
        return QString::number(hour) + QStringLiteral(" o'clock");
    }
}

PdfBlockPtr clockPositionTable(const ClockPositionData &clock)
{
    PdfTable table(ratioColumns({QStringLiteral("Position"), QStringLiteral("Count"), QStringLiteral("%")}, {2.5, 1, 1}), tableStyle());
    // Starts at 12 and goes clockwise, so the rows follow the dial instead of numeric order. Hours
    // without shots are left out.
    for (int hour : {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
        const int count = clock.counts.value(hour);
        if (count > 0)
            table.addRow(QStringList{clockPositionLabel(hour), QString::number(count), percentText(count, clock.total)});
    }
    table.addRow(totalRow({QStringLiteral("Total"), QString::number(clock.total), QStringLiteral("100%")}));
    return section(QStringLiteral("Clock Position Distribution (%1 shots)").arg(clock.total), std::move(table));
}

namespace {

// One table of the comparison: the label column and one column per session.
PdfBlockPtr comparisonBlock(const QList<SessionDataPoint> &sessions, bool useDecimal)
{
    // The first header is blank and belongs to the label column. Headers and ratios must grow
    // together, one entry per session, because ratioColumns pairs them by index. Ten sessions make
    // a ratio sum of 17, so the label column gets about 62.5 pt and each session about 46.9 pt.
    QStringList headers{QString()};
    QList<double> ratios{2};
    for (const SessionDataPoint &s : sessions) {
        headers << reportDateText(s.date);
        ratios << 1.5;
    }
    PdfTable table(ratioColumns(headers, ratios), tableStyle());
    // Adds one table row by applying the same function to each session in turn, which keeps the
    // cells in the order of the date headers.
    const auto row = [&](const QString &label, const std::function<QString(const SessionDataPoint &)> &value) {
        std::vector<PdfTable::Cell> cells{labelCell(label)};
        for (const SessionDataPoint &s : sessions)
            cells.push_back(valueCell(value(s)));
        table.addRow(std::move(cells));
    };
    // Zero or less is shown as a dash, so a session with no usable measurement does not look like
    // one with a perfect value.
    const auto positiveOrDash = [](double v) { return v > 0 ? fixedText(v, 1) : QStringLiteral("-"); };
    row(QStringLiteral("Total Score"), [&](const SessionDataPoint &s) { return sessionScoreText(s, useDecimal); });
    row(QStringLiteral("Inner 10s"), [](const SessionDataPoint &s) { return QString::number(s.innerTens); });
    row(QStringLiteral("Group Size (mm)"), [&](const SessionDataPoint &s) { return positiveOrDash(s.meanRadius); });
    row(QStringLiteral("Spread (mm)"), [](const SessionDataPoint &s) {
        const QList<QPointF> points = ChartImages::scoringCoordinates(s.shots);
        // One point has no extent, so a spread needs at least two scoring shots.
        if (points.size() < 2)
            return QStringLiteral("-");
        // The spread is the diameter of the smallest circle around the points, hence twice the
        // radius: 7.25 gives "14.5". The colour argument has no part in the result, as only the
        // radius is read.
        return fixedText(2.0 * SpreadCirclePainter::computeMEC(points, QColor()).radius, 1);
    });
    row(QStringLiteral("Shot Interval (s)"), [&](const SessionDataPoint &s) { return positiveOrDash(s.avgInterval); });
    row(QStringLiteral("Shots Fired"), [](const SessionDataPoint &s) { return QString::number(s.shotsFired); });
    return std::make_unique<PdfTable>(std::move(table));
}

} // namespace

PdfBlockPtr comparisonTable(const QList<SessionDataPoint> &sessions, bool useDecimal)
{
    // Up to kComparisonColumns sessions side by side; more continue in further tables below,
    // in the same order, so a long selection stays legible and every session is printed.
    std::vector<PdfBlockPtr> blocks;
    blocks.push_back(pdfText(QStringLiteral("Session Comparison"), kSubHeaderStyle));
    blocks.push_back(pdfSpace(6));
    // The second condition lets the body run once for an empty selection, which then prints a
    // table with just the label column. With 23 sessions the tables start at 0, 10 and 20 and hold
    // 10, 10 and 3; mid() stops at the end of the list.
    for (qsizetype first = 0; first < sessions.size() || first == 0; first += kComparisonColumns) {
        if (first > 0)
            blocks.push_back(pdfSpace(12));
        blocks.push_back(comparisonBlock(sessions.mid(first, kComparisonColumns), useDecimal));
        if (sessions.isEmpty())
            break;
    }
    return std::make_unique<PdfColumn>(std::move(blocks));
}

PdfBlockPtr sessionLegend(const QList<SessionDataPoint> &sessions, bool withSpread)
{
    std::vector<PdfBlockPtr> entries;
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        // The colour depends on the position in the list, so the legend must get the sessions in
        // the same order as the picture it explains.
        const QColor colour = ChartImages::sessionColor(i);
        QString label = shortDateText(sessions[i].date);
        if (withSpread) {
            const QString spread = ChartImages::sessionSpreadLabel(sessions[i]);
            label += QLatin1Char(' ') + spread;
        }
        std::vector<PdfRow::Item> items;
        // The colour is captured by value because the loop variable is gone by the time the dot is
        // painted.
        items.push_back(PdfRow::fixed(std::make_unique<PdfPainted>(QSizeF(8, 8), [colour](QPainter &p, const QRectF &r) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(r);
            p.restore();
        }), 8));
        // Trimming removes the space added above when the spread label turns out empty.
        items.push_back(PdfRow::natural(pdfText(label.trimmed(), {9, false, Qt::black})));
        entries.push_back(std::make_unique<PdfRow>(std::move(items), 4, Qt::AlignVCenter));
    }
    // Entries that don't fit on one line continue on the next, so a long selection does not run
    // off the page.
    return std::make_unique<PdfWrap>(std::move(entries), 12, 4);
}

} // namespace analysis::ReportTables
