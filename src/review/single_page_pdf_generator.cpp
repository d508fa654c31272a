/*
 * Lays out the report of one session on a single page and returns it as PDF bytes. The target
 * pictures are rendered first; text, rows and columns are then nested into blocks, each piece
 * being moved into its parent, and handed to the document from top to bottom. The left column
 * holds the large target and the summary cards, the right one the series breakdown, which is the
 * part that shrinks or drops series to fit. The breakdown needs the height still free on the page,
 * so the header has to be added before it is built.
 */
#include "review/single_page_pdf_generator.h"

#include "data/series_total_text.h"
#include "reports/pdf_report_document.h"
#include "reports/pdf_saver.h"
#include "reports/report_blocks.h"

#include <QPainter>

#include <cmath>

using ReportBlocks::column;
using ReportBlocks::style;
using ReportTexts::fixed;

namespace {

const QColor kPageDark(0x1F, 0x29, 0x37);
const QColor kPageGrey(0x6B, 0x72, 0x80);
const QColor kBorder(0xD1, 0xD5, 0xDB);
const QColor kCard(0xF9, 0xFA, 0xFB);

// The defaults give the pale card with a grey outline. The total card passes the same dark colour
// for both, so that no lighter outline shows around it.
PdfBlockPtr card(PdfBlockPtr child, QColor background = kCard, QColor border = kBorder)
{
    return ReportBlocks::box(std::move(child), background, border, 0.75, 6, QMarginsF(8, 6, 8, 6));
}

// A dark badge with white text whose bottom-right corner sits `inset` points inside `corner`.
void paintBadge(QPainter &painter, QPointF corner, qreal inset, const QString &text, qreal size)
{
    // The text is measured with the same font it is drawn in, so the badge grows with the count.
    // The 6 and 2 points added are shared by both sides, as the text is centred.
    const QFont font = PdfFonts::font(style(size, true));
    const QFontMetricsF metrics(font, &const_cast<QPaintDevice &>(pdfMeasureDevice()));
    const QSizeF box(metrics.horizontalAdvance(text) + 6, metrics.height() + 2);
    // Worked back from the corner: with the corner at (200, 200), an inset of 10 and a box of 50
    // by 20, the badge runs from (140, 170) to (190, 190).
    const QRectF rect(corner - QPointF(inset, inset) - QPointF(box.width(), box.height()), box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPageDark);
    painter.drawRoundedRect(rect, 3, 3);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, text);
}

// A framed picture of `size` points in a box of `frame` points with the shot-count badge, or the
// white circle with the count in it when there is no picture.
PdfBlockPtr targetThumbnail(std::optional<QImage> picture, qreal frame, qreal size, qreal badgeInset,
                            QString badge, QString fallback, qreal textSize)
{
    // Everything is captured by value because the painting function is kept in the block and
    // outlives this call; references to the parameters would dangle.
    return std::make_unique<PdfPainted>(QSizeF(frame, frame), [=](QPainter &painter, const QRectF &rect) {
        painter.setPen(QPen(kBorder, 0.75));
        painter.setBrush(Qt::white);
        // Half of the 0.75-point pen falls outside the drawn rectangle, so pulling the edges in by
        // 0.4 keeps the whole stroke within the box.
        painter.drawRect(rect.adjusted(0.4, 0.4, -0.4, -0.4));
        const QRectF inner(rect.center() - QPointF(size / 2, size / 2), QSizeF(size, size));
        if (picture) {
            painter.drawImage(inner, *picture);
        } else {
            // The white brush set for the frame is still active and fills the circle; the black
            // pen set here also colours the count.
            painter.setPen(QPen(Qt::black, 0.75));
            painter.drawEllipse(inner);
            painter.setFont(PdfFonts::font(style(textSize, true)));
            painter.drawText(inner, Qt::AlignCenter, fallback);
        }
        // Painted last so that it lies over the picture. It is drawn in both cases, so a target
        // without a picture shows the count in the circle and in the badge.
        paintBadge(painter, rect.bottomRight(), badgeInset, badge, textSize * 0.6);
    });
}

PdfBlockPtr singlePageHeader(const SessionReportInput &input, const std::optional<QImage> &logo)
{
    return ReportBlocks::headerBand({logo, 40, QStringLiteral("Shooting Performance Report"), 9,
                                     ReportTexts::shooterName(input.player).toUpper(), 14,
                                     QStringLiteral("%1 %2").arg(ReportTexts::dottedDate(input.startTime), ReportTexts::reportTime(input.startTime)),
                                     9, kPageDark, QMarginsF(14, 10, 14, 10)});
}

// The marker has a fixed width and the value takes its natural one; the label is the flexible item
// between them, which keeps the values at the right end of the card.
PdfBlockPtr statRow(const QString &label, const QString &value, QColor marker)
{
    std::vector<PdfRow::Item> items;
    items.push_back(PdfRow::fixed(std::make_unique<PdfPainted>(QSizeF(5, 9), [marker](QPainter &painter, const QRectF &rect) {
                                      painter.setPen(Qt::NoPen);
                                      painter.setBrush(marker);
                                      painter.drawRoundedRect(QRectF(rect.left(), rect.top() + 2, 4, 6), 1, 1);
                                  }),
                                  5));
    items.push_back(PdfRow::flex(pdfText(label, style(7, false, kPageGrey))));
    items.push_back(PdfRow::natural(pdfText(value, style(7.5, true))));
    return std::make_unique<PdfRow>(std::move(items), 3, Qt::AlignVCenter);
}

PdfBlockPtr summaryStats(const SessionReportInput &input, const SessionReportFigures &f)
{
    // The scoring mode picks both the total and its precision: one decimal place for decimal
    // scoring, none for whole rings. The average below has one decimal place in either mode.
    const double total = input.useDecimal ? input.decimalScore : input.totalScore;
    const Qt::Alignment centre = Qt::AlignHCenter;
    // The count after the total is the inner tens, as shooters write a score ("586 - 22x").
    PdfBlockPtr totalCard = card(column(pdfBlocks(pdfText(QStringLiteral("TOTAL SCORE"), style(8, true, QColor(0xD1, 0xD5, 0xDB), centre)),
                                                  pdfText(QStringLiteral("%1 - %2x").arg(fixed(total, input.useDecimal ? 1 : 0)).arg(f.innerTens),
                                                          style(16, true, Qt::white, centre)),
                                                  pdfText(QStringLiteral("Avg: %1").arg(fixed(f.average, 1)), style(8, false, Qt::white, centre))),
                                        2),
                                 kPageDark, kPageDark);

    PdfBlockPtr shotData = card(column(pdfBlocks(pdfText(QStringLiteral("SHOT DATA"), style(7.5, true, kPageDark)),
                                                 statRow(QStringLiteral("Shots"), QStringLiteral("%1/%2").arg(f.shotCount).arg(input.requiredShots), QColor(0x3B, 0x82, 0xF6)),
                                                 statRow(QStringLiteral("Inner 10s"), QString::number(f.innerTens), QColor(0x16, 0xA3, 0x4A)),
                                                 statRow(QStringLiteral("Tens"), QString::number(f.tens), QColor(0xEA, 0xB3, 0x08))),
                                       3));
    std::vector<PdfBlockPtr> group;
    group.push_back(pdfText(QStringLiteral("GROUP ANALYSIS"), style(7.5, true, kPageDark)));
    // Without shots there is no centre or radius to report, so the card carries the notice alone.
    if (f.shotCount == 0) {
        group.push_back(pdfText(QStringLiteral("No shots fired\nfor analysis"), style(7, false, kPageGrey)));
    } else {
        group.push_back(card(column(pdfBlocks(pdfText(QStringLiteral("MPI (Mean Point of Impact)"), style(6, true, kPageGrey)),
                                              pdfText(QStringLiteral("X = %1mm, Y = %2mm").arg(fixed(f.mpi.x(), 2), fixed(f.mpi.y(), 2)),
                                                      style(6.5, true))),
                                    1),
                             Qt::white));
        // A group size is a distance between shots and needs at least two of them. The mean point
        // and the mean radius are shown from the first shot on.
        if (f.shotCount >= 2)
            group.push_back(statRow(QStringLiteral("Group Size"), QStringLiteral("%1 mm").arg(fixed(f.groupSize, 1)), QColor(0x8B, 0x5C, 0xF6)));
        group.push_back(statRow(QStringLiteral("Mean Radius"), QStringLiteral("%1 mm").arg(fixed(f.meanRadius, 1)), QColor(0xF9, 0x73, 0x16)));
    }
    std::vector<PdfRow::Item> cards;
    cards.push_back(PdfRow::flex(std::move(shotData)));
    cards.push_back(PdfRow::flex(card(column(std::move(group), 3))));
    return column(pdfBlocks(std::move(totalCard), std::make_unique<PdfRow>(std::move(cards), 8)), 12);
}

// One row of up to five shot cells, 35 points wide with 8 between them.
PdfBlockPtr cellRow(std::vector<PdfBlockPtr> cells)
{
    // A full row takes 5 * 35 + 4 * 8 = 207 points. A shorter row keeps the same fixed cells, so
    // its shots stay in line with those of the rows above.
    std::vector<PdfRow::Item> items;
    for (PdfBlockPtr &cell : cells)
        items.push_back(PdfRow::fixed(std::move(cell), 35));
    return std::make_unique<PdfRow>(std::move(items), 8);
}

PdfBlockPtr seriesRow(const SessionReportInput &input, const Series &series, int number, std::optional<QImage> picture)
{
    const Qt::Alignment centre = Qt::AlignHCenter;
    std::vector<PdfBlockPtr> lines;
    lines.push_back(ReportBlocks::twoEnds(pdfText(QStringLiteral("Series: %1").arg(number), style(8, true, kPageDark)),
                                          pdfText(QStringLiteral("Total: %1").arg(SeriesTotalText::whole(series, input.useDecimal)), style(8, true, kPageDark))));
    std::vector<PdfBlockPtr> rows;
    std::vector<PdfBlockPtr> decimalRows;
    // Shots are taken in fives, the last row holding the rest: 12 shots give rows starting at 0, 5
    // and 10 with 5, 5 and 2 cells.
    for (qsizetype first = 0; first < series.shots.size(); first += 5) {
        std::vector<PdfBlockPtr> cells;
        std::vector<PdfBlockPtr> decimals;
        for (qsizetype i = first; i < std::min<qsizetype>(first + 5, series.shots.size()); ++i) {
            const Shot &shot = series.shots.at(i);
            std::vector<PdfBlockPtr> cell;
            // The main line of a cell is the whole-ring score in either scoring mode, with a star
            // for an inner ten. The decimal value goes into the separate rows built alongside.
            cell.push_back(pdfText(QStringLiteral("%1%2").arg(shot.score).arg(shot.isInnerTen ? QStringLiteral("*") : QString()),
                                   style(8, true, Qt::black, centre)));
            cell.push_back(pdfText(ReportTexts::clockShort(shot.x, shot.y), style(6.5, false, kPageGrey, centre)));
            if (input.hasFocusData)
                cell.push_back(pdfText(ReportTexts::focusText(shot.focusLevel, QStringLiteral("\u2014")),
                                       style(6.5, true, ReportTexts::focusColor(shot.focusLevel), centre)));
            cells.push_back(column(std::move(cell)));
            decimals.push_back(pdfText(fixed(shot.decimalScore, 1), style(7, false, kPageDark, centre)));
        }
        rows.push_back(cellRow(std::move(cells)));
        decimalRows.push_back(cellRow(std::move(decimals)));
    }
    // A series without shots yields no rows; it keeps its heading and its thumbnail with a count
    // of 0.
    if (!rows.empty())
        lines.push_back(column(std::move(rows), 2));
    // The decimal rows follow as a block beneath all the score rows rather than under each one.
    // They use the same cell widths, so a value stands in the column of its shot.
    if (input.useDecimal && !decimalRows.empty())
        lines.push_back(column(std::move(decimalRows), 1));

    const QString count = QString::number(series.shots.size());
    std::vector<PdfRow::Item> items;
    items.push_back(PdfRow::fixed(targetThumbnail(std::move(picture), 60, 60, 2, count, count, 12), 60));
    items.push_back(PdfRow::flex(column(std::move(lines), 4)));
    return std::make_unique<PdfRow>(std::move(items), 12);
}

// Lists every series of the session, including those the breakdown leaves out for lack of room, so
// the totals remain complete on a shortened page.
PdfBlockPtr totalsLine(const SessionReportInput &input)
{
    QStringList totals;
    for (const Series &series : input.series)
        totals << SeriesTotalText::whole(series, input.useDecimal);
    std::vector<PdfRow::Item> items;
    items.push_back(PdfRow::natural(pdfText(QStringLiteral("Series totals:"), style(8, true, kPageDark))));
    items.push_back(PdfRow::flex(pdfText(totals.join(QLatin1Char(' ')), style(8, true, kPageDark, Qt::AlignRight))));
    return card(std::make_unique<PdfRow>(std::move(items), 8), Qt::white);
}

// The series breakdown within `room` points of height at `width`: whole when it fits, smaller
// when it does not, down to the minimum scale, and beyond that the first series that fit with a
// "+N more" line for the rest.
PdfBlockPtr seriesBreakdown(const SessionReportInput &input, const QList<std::optional<QImage>> &pictures, qreal width, qreal room)
{
    // Builds the breakdown afresh for a given number of series, since blocks are moved into their
    // parent and cannot be used again for another attempt. A picture that was not rendered comes
    // out as an empty optional and leads to the circle.
    const auto build = [&](qsizetype shown) {
        std::vector<PdfBlockPtr> blocks;
        blocks.push_back(totalsLine(input));
        for (qsizetype i = 0; i < shown; ++i)
            blocks.push_back(seriesRow(input, input.series.at(i), int(i + 1), pictures.value(i)));
        if (shown < input.series.size())
            blocks.push_back(pdfText(QStringLiteral("+%1 more").arg(input.series.size() - shown), style(9, true, kPageGrey, Qt::AlignHCenter)));
        return column(std::move(blocks), 15);
    };
    const qsizetype all = input.series.size();
    PdfBlockPtr whole = build(all);
    const qreal height = whole->heightFor(width);
    if (height <= room)
        return whole;
    // With 600 points of room, a breakdown of 900 gets a scale of 0.67 and stays whole. One of
    // 1200 would need 0.5, which is below the limit of 0.6, and loses series instead.
    const qreal scale = room / height;
    if (scale >= SinglePagePdfGenerator::kMinimumScale)
        return ReportBlocks::scaled(std::move(whole), scale);
    // At the minimum scale: as many series as fit with the closing line.
    const double minimum = SinglePagePdfGenerator::kMinimumScale;
    // With 12 series, 600 points of room and a full height of 1200, the first guess is 12 * 600 /
    // 0.6 / 1200 = 10. The upper bound of all - 1 keeps at least one series out, as the whole set
    // has already been ruled out, so the closing line is present.
    qsizetype shown = all;
    PdfBlockPtr part;
    // Each row is at most as tall as the average of the rows it is among, so start near the answer.
    shown = std::clamp<qsizetype>(qsizetype(double(all) * room / minimum / height), 0, all - 1);
    part = build(shown);
    // A part drawn at the minimum scale is laid out in a width of width / minimum and ends up at
    // minimum times its height, hence both conversions. The guess can be too high because the
    // totals and closing lines take room too. At 0 series the loop stops whatever the height.
    while (shown > 0 && part->heightFor(width / minimum) * minimum > room)
        part = build(--shown);
    // The guess can also be too low, so series are added while they fit. If the loop above had to
    // shrink the part, the first attempt here is the size it just rejected, and this loop ends at
    // once.
    while (shown + 1 < all) {
        PdfBlockPtr more = build(shown + 1);
        if (more->heightFor(width / minimum) * minimum > room)
            break;
        part = std::move(more);
        ++shown;
    }
    return ReportBlocks::scaled(std::move(part), minimum);
}

} // namespace

QString SinglePagePdfGenerator::fileName(const SessionReportInput &input)
{
    return ReportTexts::singlePageFileName(input.player, input.label, input.startTime);
}

QByteArray SinglePagePdfGenerator::build(const SessionReportInput &input, ReportProgress *progress)
{
    // Steps: the all-shots picture, one picture per series, the page.
    ReportProgress none;
    // Callers may pass no progress; the local object then takes the steps, so the calls below need
    // no null checks.
    ReportProgress &steps = progress ? *progress : none;
    // The count has to match the calls to advance below: a session of 6 series makes 8 steps.
    steps.begin(int(input.series.size()) + 2);
    const SessionReportFigures figures(input);
    const std::optional<QImage> logo = ReportPictures::logo();
    std::optional<QImage> overall = ReportPictures::renderTarget(figures.allShots, input.targetType, input.eventType, 180);
    steps.advance();
    // One after another on this thread: the build already runs on a thread of the global pool.
    QList<std::optional<QImage>> pictures;
    // Filled in the order of the series, because the breakdown finds a picture by the position of
    // its series.
    pictures.reserve(input.series.size());
    for (const Series &series : input.series) {
        pictures.append(ReportPictures::renderTarget(series.shots, input.targetType, input.eventType, 60));
        steps.advance();
    }

    PdfReportDocument document(PdfPageSetup::portrait(20), QStringLiteral("Session Report"));
    document.setFooter(ReportBlocks::footer(QStringLiteral("Generated by Tarvex App"), input.webAddress, style(7, false, kPageGrey),
                                            style(7, true, kPageDark)));
    document.add(singlePageHeader(input, logo));
    document.add(pdfSpace(20));

    const qreal width = document.contentWidth();
    // The 20 points taken off are the gap between the columns. A content width of 555 gives 214
    // and 321, so the 200-point target frame fits on the left.
    const qreal leftWidth = (width - 20) * 2 / 5;
    const qreal rightWidth = (width - 20) * 3 / 5;
    const QString count = QString::number(figures.shotCount);
    PdfBlockPtr left = column(pdfBlocks(targetThumbnail(std::move(overall), 200, 180, 10, count + QStringLiteral(" shots"),
                                                        count + QStringLiteral("\nshots"), 18),
                                        summaryStats(input, figures)),
                              15, Qt::AlignHCenter);
    // Leave a point spare so rounding never pushes the row onto a second page.
    const qreal room = document.remainingHeight() - 1;
    std::vector<PdfRow::Item> columns;
    columns.push_back(PdfRow::fixed(std::move(left), leftWidth));
    columns.push_back(PdfRow::fixed(seriesBreakdown(input, pictures, rightWidth, room), rightWidth));
    document.add(std::make_unique<PdfRow>(std::move(columns), 20));
    QByteArray bytes = document.toBytes();
    // Counted only after the bytes exist, so progress does not reach its end while the page is
    // still being written.
    steps.advance();
    return bytes;
}

QCoro::Task<std::optional<QString>> SinglePagePdfGenerator::showPdfPreview(PdfSaver &saver, SessionReportInput input,
                                                                           std::shared_ptr<ReportProgress> progress)
{
    // The input is copied rather than moved, because the file name is read from it in the same
    // call and the order in which arguments are evaluated is not fixed.
    return buildAndSave(saver, &build, input, fileName(input), std::move(progress));
}
