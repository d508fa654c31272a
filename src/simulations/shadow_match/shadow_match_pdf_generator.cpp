/*
 * Builds the head-to-head report as PDF bytes and passes them to the save step. The first page
 * holds the score block and the series table; if either side has shot lists, three picture pages
 * follow, with the shooter on the left and the athlete on the right. All target pictures are
 * rendered to images before the picture pages are laid out, and a picture that fails becomes a
 * placeholder. The small helpers in the unnamed namespace return owned blocks that are moved into
 * rows, columns and finally the document, which fixes the order on paper.
 */
#include "simulations/shadow_match/shadow_match_pdf_generator.h"

#include "core/pending_work.h"
#include "reports/pdf_saver.h"
#include "simulations/shared/simulation_report_frame.h"
#include "target/target_auto_zoom.h"
#include "target/target_painter_factory.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <cmath>

namespace Frame = SimulationReportFrame;

namespace {

constexpr qreal kMargin = 40;
// Side lengths in pixels of the rendered squares. The size on paper is worked out separately in
// pictureRow().
constexpr int kSeriesPicture = 400;
constexpr int kAllShotsPicture = 500;
const QColor kBoxFrame(0xBD, 0xBD, 0xBD);

PdfBlockPtr column(std::vector<PdfBlockPtr> parts, Qt::Alignment alignment = Qt::AlignHCenter)
{
    return std::make_unique<PdfColumn>(std::move(parts), 0, alignment);
}

// Collects move-only blocks into a vector. A braced initializer list would have to copy them,
// which owning pointers forbid; the fold pushes them one by one in argument order.
template <typename... Blocks>
std::vector<PdfBlockPtr> blocks(Blocks &&...b)
{
    std::vector<PdfBlockPtr> out;
    (out.push_back(std::forward<Blocks>(b)), ...);
    return out;
}

PdfTextStyle style(qreal size, bool bold = false, Qt::Alignment alignment = Qt::AlignHCenter)
{
    return {size, bold, Qt::black, alignment};
}

QString userNameOf(const ShadowMatchResult &r) { return r.userName.isEmpty() ? QStringLiteral("YOU") : r.userName; }

PdfBlockPtr pageHeader(const ShadowMatchResult &r)
{
    std::vector<PdfRow::Item> items;
    items.push_back(PdfRow::flex(pdfText(QStringLiteral("Rozozi Deziv \u2014 Head-to-Head"), style(18, true, Qt::AlignLeft))));
    items.push_back(PdfRow::natural(pdfText(r.eventName, style(12, true, Qt::AlignRight))));
    return std::make_unique<PdfRow>(std::move(items), 0, Qt::AlignVCenter);
}

PdfBlockPtr totalBox(const QString &total, bool winner)
{
    PdfBoxStyle box;
    box.padding = QMarginsF(10, 4, 10, 4);
    // The padding is set for both sides and the fill and frame for the winner alone, so the totals
    // stay aligned. In a tie neither box is highlighted.
    if (winner) {
        box.background = Frame::kWinnerFill;
        box.border = Frame::kWinnerFrame;
        box.borderWidth = 0.5;
    }
    return std::make_unique<PdfBox>(pdfText(total, style(16, true)), box);
}

PdfBlockPtr playerBlock(const QString &name, const QString &detail, const QString &total, bool winner)
{
    return column(blocks(pdfText(name, style(12, true)), pdfSpace(2), pdfText(detail, style(9)), pdfSpace(6),
                         totalBox(total, winner)));
}

// The word is from the shooter's point of view.
QString outcomeWord(const ShadowMatchResult &r)
{
    return r.userWon ? QStringLiteral("WIN") : r.isTie ? QStringLiteral("TIE") : QStringLiteral("LOSS");
}

PdfBlockPtr scoreBlock(const ShadowMatchResult &r)
{
    // There is no flag for the athlete's win, so it is derived: neither a win for the shooter nor
    // a tie.
    const bool opponentWon = !r.userWon && !r.isTie;
    std::vector<PdfRow::Item> items;
    items.push_back(PdfRow::flex(playerBlock(userNameOf(r), r.userCountry, r.userTotalDisplay(), r.userWon)));
    items.push_back(PdfRow::flex(column(blocks(pdfText(QStringLiteral("VS"), style(14, true)), pdfSpace(4),
                                               pdfText(outcomeWord(r), style(10, true)),
                                               pdfText(QStringLiteral("Margin: ") + r.formatScore(r.margin()) + QStringLiteral(" pts"),
                                                       style(9))))));
    items.push_back(PdfRow::flex(playerBlock(r.opponent.name,
                                             r.opponent.nation + QStringLiteral("  Rank #") + QString::number(r.opponent.rank),
                                             r.opponent.total, opponentWon)));
    PdfBoxStyle frame;
    frame.border = kBoxFrame;
    frame.borderWidth = 0.5;
    frame.padding = QMarginsF(12, 12, 12, 12);
    return std::make_unique<PdfBox>(std::make_unique<PdfRow>(std::move(items), 0, Qt::AlignVCenter), frame);
}

// A series that one side did not shoot counts as 0.0, so the table can run to the longer list
// without reading past the shorter one.
double seriesValue(const QList<double> &list, qsizetype i) { return i < list.size() ? list.at(i) : 0.0; }

PdfBlockPtr seriesTable(const ShadowMatchResult &r, qreal width)
{
    const std::vector<qreal> widths = Frame::stretched({50, 100, 100, 90}, width);
    PdfTable table({{QStringLiteral("Series"), widths[0], Qt::AlignLeft},
                    {r.userShortName(), widths[1], Qt::AlignHCenter},
                    {r.opponentShortName(), widths[2], Qt::AlignHCenter},
                    {QStringLiteral("Winner"), widths[3], Qt::AlignHCenter}},
                   Frame::tableStyle(9, QMarginsF(6, 3, 6, 3)));
    const PdfTextStyle regular = style(9);
    const PdfTextStyle bold = style(9, true);
    // With 6 series against 4 the table has six rows, and the last two compare a real score with
    // 0.0.
    const qsizetype rows = std::max(r.userSeriesScores.size(), r.opponentSeriesScores.size());
    for (qsizetype i = 0; i < rows; ++i) {
        const double u = seriesValue(r.userSeriesScores, i);
        const double o = seriesValue(r.opponentSeriesScores, i);
        // Levelness is decided before the comparison, so scores treated as tied get no bold cell
        // and a "-" as winner.
        const bool level = ShadowMatchResult::isTieOf(u, o);
        const bool userWins = !level && u > o;
        const bool opponentWins = !level && u < o;
        table.addRow({{QString::number(i + 1), style(9, false, Qt::AlignLeft)},
                      {r.formatSeriesWithX(u, r.userSeriesInnerTens(int(i))), userWins ? bold : regular},
                      {r.formatSeriesWithX(o, r.opponentSeriesInnerTens(int(i))), opponentWins ? bold : regular},
                      {level ? QStringLiteral("-") : userWins ? r.userShortName() : r.opponentShortName(), regular}});
    }
    // The overall winner comes from the result's own flags, not from counting the rows above: the
    // match goes by totals, so winning more series does not decide it.
    const QString winner = r.isTie ? QStringLiteral("TIE") : r.userWon ? r.userShortName() : r.opponentShortName();
    table.addRow({{QStringLiteral("Total"), style(9, true, Qt::AlignLeft), Frame::kHeadingFill},
                  {r.userTotalDisplay(), bold, Frame::kHeadingFill},
                  {r.opponent.total, bold, Frame::kHeadingFill},
                  {winner, bold, Frame::kHeadingFill}});
    return std::make_unique<PdfTable>(std::move(table));
}

// The gap of 20 between the halves is also subtracted in pictureRow() when it works out the
// picture size; change both together.
PdfBlockPtr twoHalves(PdfBlockPtr left, PdfBlockPtr right)
{
    std::vector<PdfRow::Item> items;
    items.push_back(PdfRow::flex(std::move(left)));
    items.push_back(PdfRow::flex(std::move(right)));
    return std::make_unique<PdfRow>(std::move(items), 20);
}

// Measures a text at a given width without adding it to the document, so space can be reserved
// before layout.
qreal textHeight(const QString &text, const PdfTextStyle &s, qreal width) { return PdfText(text, s).heightFor(width); }

// One half of a picture row: the picture (or "No data") square in the height it has, a caption.
PdfBlockPtr singleTarget(const std::optional<QImage> &picture, const QString &caption, qreal side)
{
    PdfImageOptions options;
    options.placeholder = QStringLiteral("No data");
    options.placeholderStyle = style(8);
    // A missing picture becomes a null image, for which the "No data" placeholder is set, and
    // keeps the same square so the two halves stay level.
    auto image = std::make_unique<PdfImage>(picture.value_or(QImage()), QSizeF(side, side), options);
    return column(blocks(std::move(image), pdfSpace(2), pdfText(caption, style(8))));
}

struct Pictures
{
    QList<std::optional<QImage>> user;     // series 1-6, then all shots
    QList<std::optional<QImage>> opponent; // likewise
};

PdfBlockPtr pictureRow(const QString &title, const std::optional<QImage> &user, const std::optional<QImage> &opponent,
                       const QString &userCaption, const QString &opponentCaption, qreal width, qreal height)
{
    const qreal half = (width - 20) / 2;
    const qreal titleHeight = textHeight(title, style(9, true), width);
    const qreal captionHeight = textHeight(QStringLiteral("0"), style(8), half);
    // The picture takes what the title, the caption and their two gaps of 2 leave, but no more
    // than half the width. With width 500, height 200 and text lines of 11 each, half is 240 and
    // the remaining height 174, so the side is 174. The floor of 10 keeps the size positive on a
    // cramped page.
    const qreal side = std::max<qreal>(10, std::min(half, height - titleHeight - 2 - 2 - captionHeight));
    return column(blocks(pdfText(title, style(9, true)), pdfSpace(2),
                         twoHalves(singleTarget(user, userCaption, side), singleTarget(opponent, opponentCaption, side))));
}

// A firstSeries of 0 or 3 lays out three series rows from that index; a negative value lays out
// the single large row with all shots.
void picturePage(PdfReportDocument &doc, const ShadowMatchResult &r, const Pictures &p, int firstSeries)
{
    const qreal width = doc.contentWidth();
    doc.add(pageHeader(r));
    doc.add(pdfSpace(6));
    doc.add(Frame::rule());
    doc.add(pdfSpace(8));
    doc.add(twoHalves(pdfText(userNameOf(r), style(10, true)),
                      pdfText(r.opponent.name + QStringLiteral(" (") + r.opponent.nation + QLatin1Char(')'), style(10, true))));
    doc.add(pdfSpace(6));
    // Read after the heading blocks are added, so it is the height really left for pictures, less
    // a small reserve.
    const qreal available = doc.remainingHeight() - 4;
    if (firstSeries < 0) {
        // Index 6 is the all-shots picture, which renderPictures() appends after the six series.
        doc.add(pictureRow(QStringLiteral("All 60 Shots"), p.user.value(6), p.opponent.value(6), r.userTotalDisplay(),
                           r.opponent.total, width, available - 1));
        return;
    }
    // Three rows share the height after two gaps of 4, each giving up 1 more as slack. An
    // available height of 600 gives rows of about 196.3, which together with the gaps use 597 and
    // stay on the page.
    const qreal rowHeight = (available - 2 * 4) / 3 - 1;
    for (int i = firstSeries; i < firstSeries + 3; ++i) {
        // A series without a recorded score gets a dash as caption, even though its picture slot
        // is still drawn.
        const QString userCaption = i < r.userSeriesScores.size() ? r.formatScore(r.userSeriesScores.at(i)) : QStringLiteral("-");
        const QString opponentCaption =
            i < r.opponentSeriesScores.size() ? r.formatScore(r.opponentSeriesScores.at(i)) : QStringLiteral("-");
        // The space goes between rows and not before the first, matching the two gaps subtracted
        // above.
        if (i > firstSeries)
            doc.add(pdfSpace(4));
        doc.add(pictureRow(QStringLiteral("Series ") + QString::number(i + 1), p.user.value(i), p.opponent.value(i), userCaption,
                           opponentCaption, width, rowHeight));
    }
}

// Absent shot lists and an index past the end both give an empty list, so the rendering loop can
// always ask for six series.
QList<Shot> seriesShots(const std::optional<QList<QList<Shot>>> &series, int index)
{
    return series && index < series->size() ? series->at(index) : QList<Shot>();
}

QList<Shot> allShots(const std::optional<QList<QList<Shot>>> &series)
{
    QList<Shot> out;
    if (series) {
        for (const QList<Shot> &s : *series)
            out << s;
    }
    return out;
}

Pictures renderPictures(const ShadowMatchResult &r)
{
    Pictures p;
    // The append order is the index contract with picturePage(): series at 0 to 5, then all shots
    // at 6. The athlete's shots go in as the second list with the flag set, which gives them their
    // own colour.
    for (int i = 0; i < 6; ++i) {
        p.user << ShadowMatchPdfGenerator::renderTargetToImage(seriesShots(r.userSeriesShots, i), {}, r, kSeriesPicture);
        p.opponent << ShadowMatchPdfGenerator::renderTargetToImage({}, seriesShots(r.opponentSeriesShots, i), r, kSeriesPicture, true);
    }
    p.user << ShadowMatchPdfGenerator::renderTargetToImage(allShots(r.userSeriesShots), {}, r, kAllShotsPicture);
    p.opponent << ShadowMatchPdfGenerator::renderTargetToImage({}, allShots(r.opponentSeriesShots), r, kAllShotsPicture, true);
    return p;
}

} // namespace

std::optional<QImage> ShadowMatchPdfGenerator::renderTargetToImage(const QList<Shot> &shots, const QList<Shot> &otherShots,
                                                                   const ShadowMatchResult &result, int size, bool isOpponent)
{
    try {
        // The two lists are alternatives and are not overlaid: the second is drawn only when the
        // first is empty.
        const QList<Shot> &drawn = !shots.isEmpty() ? shots : otherShots;
        TargetPainterOptions options;
        options.isConnected = true;
        if (isOpponent)
            options.shotColorOverride = QColor(0x42, 0xA5, 0xF5);
        // The zoom is calculated from the very shots being drawn, so each picture is framed for
        // its own group.
        const auto painter = TargetPainterFactory::createPainter(result.eventType, drawn,
                                                                  TargetAutoZoom::calculate(drawn, result.eventType), options);
        if (!painter)
            return std::nullopt;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialized pixels, so it needs a background before anything is
        // painted.
        image.fill(Qt::white);
        QPainter canvas(&image);
        canvas.setRenderHint(QPainter::Antialiasing);
        painter->paint(canvas, QSizeF(size, size));
        // Finishes painting on the image before it is checked and returned.
        canvas.end();
        if (image.isNull())
            return std::nullopt;
        return image;
    } catch (...) {
        // Any exception costs this one picture, which then shows as "No data", and the rest of the
        // report is still built.
        return std::nullopt;
    }
}

QByteArray ShadowMatchPdfGenerator::build(const ShadowMatchResult &r, const QDate &today)
{
    PdfReportDocument doc(Frame::pageSetup(kMargin), QStringLiteral("Rozozi Deziv"));
    doc.setFooter(Frame::footer(today));
    doc.add(pageHeader(r));
    doc.add(pdfSpace(6));
    doc.add(Frame::rule());
    doc.add(pdfSpace(16));
    doc.add(scoreBlock(r));
    doc.add(pdfSpace(20));
    doc.add(pdfText(QStringLiteral("Series Comparison"), style(12, true)));
    doc.add(pdfSpace(8));
    doc.add(seriesTable(r, doc.contentWidth()));

    // One side's shots are enough for the picture pages; the other side is then rendered from
    // empty lists.
    if (r.userSeriesShots || r.opponentSeriesShots) {
        const Pictures pictures = renderPictures(r);
        // Gives series 1 to 3, series 4 to 6 and then all shots, each on a page of its own.
        for (int first : {0, 3, -1}) {
            doc.newPage();
            picturePage(doc, r, pictures, first);
        }
    }
    return doc.toBytes();
}

QString ShadowMatchPdfGenerator::fileName(const ShadowMatchResult &result)
{
    return Frame::fileName(QStringLiteral("ShadowMatch_vs_"), result.opponent.name);
}

QCoro::Task<> ShadowMatchPdfGenerator::shareHeadToHeadPdf(ShadowMatchResult result, PdfSaver &saver, QDate today)
{
    // The worker gets its own copies of the result and the date, so it shares no data with the
    // caller. Painting on a QImage is allowed outside the GUI thread, which makes it possible to
    // render the targets there.
    auto building = QtConcurrent::run([result, today] { return build(result, today); });
    const QByteArray bytes = co_await PendingWork::awaited(std::move(building));
    // The saver is held by reference across both waits, so it must outlive the task, while the
    // result and date are parameters by value and live in the coroutine itself.
    auto saving = saver.save(bytes, fileName(result));
    co_await std::move(saving);
}
