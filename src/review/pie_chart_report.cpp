/*
 * Builds the shot analysis PDF of a session and hands it to a saver. build() flattens the series
 * into one shot list, counts it by score and by clock hour, and derives the chart bands, the
 * centre texts and the legends from those two maps. The helpers before it turn such values into
 * blocks, which build() adds to the document from top to bottom before it asks for the bytes.
 * generate() joins build() and fileName() to the saving step. No state is kept between calls.
 */
#include "review/pie_chart_report.h"

#include "reports/pdf_report_document.h"
#include "reports/report_blocks.h"
#include "review/report_charts.h"
#include "target/clock_position_analyzer.h"

#include <QPainter>

using ReportBlocks::column;
using ReportBlocks::style;
using ReportTexts::fixed;

namespace {

const QColor kNavy(0x1E, 0x3A, 0x8A);

PdfBlockPtr pieChartHeader(const SessionReportInput &input, const std::optional<QImage> &logo)
{
    return ReportBlocks::headerBand({logo, 40, QStringLiteral("Shot Analysis Report"), 10,
                                     input.player ? input.player->name.toUpper() : QStringLiteral("SHOOTER"), 16,
                                     QStringLiteral("%1 %2").arg(ReportTexts::reviewDate(input.startTime), ReportTexts::reviewTime(input.startTime)),
                                     10, kNavy, QMarginsF(15, 15, 15, 15)});
}

// With shots the right end holds the total and the average in a blue box; without shots a red
// badge takes their place and the box turns amber. The average is computed in the first branch
// alone, so `shotCount` is never zero there: 102.0 over 10 shots gives "10.2".
PdfBlockPtr summary(const SessionReportInput &input, int shotCount)
{
    const bool shots = shotCount > 0;
    PdfBlockPtr left = column(pdfBlocks(pdfText(QStringLiteral("MATCH SUMMARY"), style(14, true, kNavy)), pdfSpace(5),
                                        pdfText(QStringLiteral("Total Shots: %1").arg(shotCount), style(12)),
                                        pdfText(QStringLiteral("Match Type: %1").arg(input.label), style(12))));
    PdfBlockPtr right;
    if (shots)
        right = column(pdfBlocks(pdfText(QStringLiteral("Total Score: %1").arg(fixed(input.decimalScore, 1)), style(12, true, kNavy, Qt::AlignRight)),
                                 pdfText(QStringLiteral("Average: %1").arg(fixed(input.decimalScore / shotCount, 1)), style(12, false, Qt::black, Qt::AlignRight))),
                       2, Qt::AlignRight);
    else
        right = ReportBlocks::badge(QStringLiteral("NO SHOTS RECORDED"), style(10, true, QColor(0xDC, 0x26, 0x26)), QColor(0xFE, 0xE2, 0xE2),
                                    QColor(0xEF, 0x44, 0x44), QMarginsF(12, 6, 12, 6));
    return ReportBlocks::box(ReportBlocks::twoEnds(std::move(left), std::move(right)), shots ? QColor(0xEB, 0xF4, 0xFF) : QColor(0xFE, 0xF3, 0xC7),
                             shots ? kNavy : QColor(0xF5, 0x9E, 0x0B), 1, 8, QMarginsF(15, 15, 15, 15));
}

// The factor 100.0 makes the division floating: 1 of 3 shots gives "33.3". Each share is rounded
// on its own, so three such entries add up to 99.9, not 100.
QString percent(int count, int shotCount)
{
    return shotCount > 0 ? fixed(count * 100.0 / shotCount, 1) : QStringLiteral("0.0");
}

// The lambda holds `colour` by value because the block is returned and painted after this call has
// ended.
PdfBlockPtr legendEntry(QColor colour, const QString &text)
{
    std::vector<PdfRow::Item> items;
    items.push_back(PdfRow::fixed(std::make_unique<PdfPainted>(QSizeF(12, 12), [colour](QPainter &painter, const QRectF &rect) {
                                      painter.setPen(Qt::NoPen);
                                      painter.setBrush(colour);
                                      painter.drawEllipse(rect);
                                  }),
                                  12));
    items.push_back(PdfRow::natural(pdfText(text, style(10))));
    return std::make_unique<PdfRow>(std::move(items), 4, Qt::AlignVCenter);
}

// A chart column: the title (with the no-shots badge), the chart and its legend, centred.
PdfBlockPtr chartColumn(const QString &title, const QString &emptyBadge, int shotCount, QList<ReportCharts::PieEntry> entries,
                        double step, QStringList centreLines, std::vector<PdfBlockPtr> legend)
{
    std::vector<PdfRow::Item> titleLine;
    // The title wraps when the badge leaves it too little room.
    titleLine.push_back(PdfRow::flex(pdfText(title, style(16, true, kNavy, Qt::AlignHCenter))));
    // The badge takes its natural width and the flexible title gets the rest, so the row must be
    // assembled before the column is built.
    if (shotCount == 0)
        titleLine.push_back(PdfRow::natural(ReportBlocks::badge(emptyBadge, style(10, true, QColor(0x92, 0x40, 0x0E)),
                                                                QColor(0xFE, 0xF3, 0xC7), QColor(0xF5, 0x9E, 0x0B), QMarginsF(8, 2, 8, 2))));
    const bool hasShots = shotCount > 0;
    // The capture by value matters: the chart is painted after this function has returned, when
    // references to its parameters would dangle. It copies just the names used in the body, so the
    // move-only `legend` stays out and can still be moved below.
    auto chart = std::make_unique<PdfPainted>(QSizeF(200, 200), [=](QPainter &painter, const QRectF &rect) {
        ReportCharts::paintPieChart(painter, rect, entries, step, centreLines, hasShots);
    });
    return column(pdfBlocks(std::make_unique<PdfRow>(std::move(titleLine), 10, Qt::AlignVCenter), pdfSpace(20), std::move(chart),
                            pdfSpace(15), std::make_unique<PdfWrap>(std::move(legend), 8, 4, Qt::AlignHCenter)),
                  0, Qt::AlignHCenter);
}

} // namespace

// All keys are seeded with zero first, so a score nobody hit is present with count 0 instead of
// missing from the map.
QMap<int, int> PieChartReport::scoreCounts(const QList<Shot> &shots)
{
    QMap<int, int> counts;
    for (int score = 0; score <= 10; ++score)
        counts.insert(score, 0);
    for (const Shot &shot : shots) {
        if (shot.score >= 0)
            ++counts[shot.score];
    }
    return counts;
}

// Hours are seeded like the scores, and the same shots are skipped, so both maps add up to the
// same number of shots.
QMap<int, int> PieChartReport::clockCounts(const QList<Shot> &shots)
{
    QMap<int, int> counts;
    for (int hour = 1; hour <= 12; ++hour)
        counts.insert(hour, 0);
    for (const Shot &shot : shots) {
        if (shot.score >= 0)
            ++counts[ClockPositionAnalyzer::getClockPosition(shot.x, shot.y)];
    }
    return counts;
}

QString PieChartReport::fileName(const SessionReportInput &input)
{
    return ReportTexts::pieChartFileName(input.player, input.label, input.startTime);
}

// `progress` may be null. The bytes are returned, not saved, so the method can be used without a
// saver.
QByteArray PieChartReport::build(const SessionReportInput &input, ReportProgress *progress)
{
    // One step: the page and its bytes.
    if (progress)
        progress->begin(1);
    QList<Shot> shots;
    for (const Series &series : input.series)
        shots.append(series.shots);
    // `n` counts every shot, including those with a negative score that both maps skip. It is the
    // base of the percentages and of the average.
    const int n = int(shots.size());
    const QMap<int, int> scores = scoreCounts(shots);
    const QMap<int, int> clocks = clockCounts(shots);

    const QList<ReportCharts::PieEntry> scoreEntries = ReportCharts::scorePieEntries(scores);
    const QList<ReportCharts::PieEntry> clockEntries = ReportCharts::clockPieEntries(clocks);
    // The first entry means something different in each chart, because the two lists are ordered
    // differently: here it is the highest score that was hit, so shots of 10, 9 and 9 show "Score
    // 10". An empty list has no first entry, hence "N/A".
    const QStringList scoreCentre = scoreEntries.isEmpty() ? QStringList{QStringLiteral("N/A")}
                                                           : QStringList{QStringLiteral("Score"), QString::number(scoreEntries.first().key)};
    // Here the first entry is the hour with the most shots, the lower hour on a tie.
    const QStringList clockCentre = clockEntries.isEmpty() ? QStringList{QStringLiteral("N/A")}
                                                           : QStringList{QStringLiteral("%1:00").arg(clockEntries.first().key), QStringLiteral("Pos")};

    std::vector<PdfBlockPtr> scoreLegend;
    // With shots, scores nobody hit are left out; without any, all eleven rows appear as "0
    // (0.0%)". Three nines in eight shots read "Score 9: 3 (37.5%)". The last "%" of the pattern
    // stays as text because no digit follows it.
    for (int score = 10; score >= 0; --score) {
        const int count = scores.value(score);
        if (n == 0 || count > 0)
            scoreLegend.push_back(legendEntry(ReportCharts::scoreColor(score),
                                              QStringLiteral("Score %1: %2 (%3%)").arg(score).arg(count).arg(percent(count, n))));
    }
    std::vector<PdfBlockPtr> clockLegend;
    // The legend lists every hour that has shots, while the chart beside it is limited to six.
    for (int hour = 1; hour <= 12; ++hour) {
        const int count = clocks.value(hour);
        if (n == 0 || count > 0)
            clockLegend.push_back(legendEntry(ReportCharts::clockColor(hour),
                                              QStringLiteral("%1:00: %2 (%3%)").arg(hour).arg(count).arg(percent(count, n))));
    }

    PdfReportDocument document(PdfPageSetup::portrait(20), QStringLiteral("Shot Analysis Report"));
    PdfBoxStyle footerBox;
    footerBox.padding = QMarginsF(8, 8, 8, 8);
    document.setFooter(std::make_unique<PdfColumn>(
        pdfBlocks(std::make_unique<PdfRule>(QColor(0xE0, 0xE0, 0xE0), 1),
                  std::make_unique<PdfBox>(ReportBlocks::twoEnds(pdfText(QStringLiteral("Generated by Tarvex App"), style(8, false, QColor(0x66, 0x66, 0x66))),
                                                                 pdfText(input.webAddress, style(8, true, kNavy))),
                                           footerBox))));
    document.add(pieChartHeader(input, ReportPictures::logo()));
    document.add(pdfSpace(20));
    document.add(summary(input, n));
    document.add(pdfSpace(30));
    // The two charts share one row with a gap of 40. Their band steps differ, 30 for scores and 25
    // for hours, and the legends are moved into the columns, so they are empty from here on.
    std::vector<PdfRow::Item> charts;
    charts.push_back(PdfRow::flex(chartColumn(QStringLiteral("SCORE DISTRIBUTION"), QStringLiteral("No shots fired"), n, scoreEntries, 30,
                                              scoreCentre, std::move(scoreLegend))));
    charts.push_back(PdfRow::flex(chartColumn(QStringLiteral("CLOCK POSITION DISTRIBUTION"), QStringLiteral("No data available"), n,
                                              clockEntries, 25, clockCentre, std::move(clockLegend))));
    document.add(std::make_unique<PdfRow>(std::move(charts), 40));
    QByteArray bytes = document.toBytes();
    // The step is reported after the bytes exist; an exception on the way leaves it unfinished.
    if (progress)
        progress->advance();
    return bytes;
}

QCoro::Task<std::optional<QString>> PieChartReport::generate(PdfSaver &saver, SessionReportInput input,
                                                             std::shared_ptr<ReportProgress> progress)
{
    // A plain function, not a coroutine: it passes build() along as the maker of the bytes and
    // returns the task of buildAndSave() unchanged.
    return buildAndSave(saver, &build, input, fileName(input), std::move(progress));
}
