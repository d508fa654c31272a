/*
 * Draws the results sheet of a final and passes its bytes to the save step. build() stacks a
 * header, a title and the results table, and puts the closing lines at the bottom. The table is a
 * ResultsGrid, whose cells may span columns and whose shot groups are CompactLines blocks. Both
 * blocks are first measured with heightFor() and then painted, so the two steps must work out the
 * same layout. shareTXFinalsPdf() runs build() on a worker thread, which is why the drawing takes
 * all its data as arguments.
 */
#include "simulations/tx_finals/tx_finals_pdf_generator.h"

#include "core/pending_work.h"
#include "core/text_format.h"
#include "reports/pdf_saver.h"
#include "simulations/shared/simulation_report_frame.h"
#include "rules/decimal_total.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <algorithm>

namespace Frame = SimulationReportFrame;

namespace {

constexpr qreal kMargin = 24;
const QColor kGrid(0xBD, 0xBD, 0xBD);
// The shot groups of a final: 5, 5, then seven of 2 (first shot number from 1, count).
constexpr std::pair<int, int> kGroups[] = {{1, 5}, {6, 5}, {11, 2}, {13, 2}, {15, 2}, {17, 2}, {19, 2}, {21, 2}, {23, 2}};

PdfTextStyle style(qreal size, bool bold = false, Qt::Alignment alignment = Qt::AlignHCenter)
{
    return {size, bold, Qt::black, alignment};
}

// A table whose cells hold blocks (a running total above its shots), each placed at the top or
// the bottom of its cell; the grid and the cell fills as the frame draws them. One page: it never
// splits.
class ResultsGrid final : public PdfBlock
{
public:
    struct Cell
    {
        // Null for an empty cell, which still gets its fill and its borders.
        PdfBlockPtr content;
        QColor fill = Qt::transparent;
        bool atBottom = false;
        // The columns the cell covers (a stage's heading over its groups).
        int span = 1;
    };

    ResultsGrid(std::vector<qreal> widths, QMarginsF headingPadding, QMarginsF padding)
        : m_widths(std::move(widths)), m_headingPadding(headingPadding), m_padding(padding)
    {
    }
    // The spans of a row should add up to the number of widths. With fewer, the column lines stop
    // short while the row lines still run to the right edge.
    void addRow(std::vector<Cell> cells, bool heading = false) { m_rows.push_back({std::move(cells), heading}); }

    qreal heightFor(qreal width) const override
    {
        // Stretched exactly as in paint(), so that the height reported is the height painted.
        const std::vector<qreal> widths = Frame::stretched(m_widths, width);
        qreal height = 0;
        for (const Row &row : m_rows)
            height += rowHeight(row, widths);
        return height;
    }

    void paint(QPainter &painter, const QRectF &rect) const override
    {
        const std::vector<qreal> widths = Frame::stretched(m_widths, rect.width());
        qreal y = rect.top();
        // Keeps the grid's pen and brush from carrying over into whatever is painted next.
        painter.save();
        for (const Row &row : m_rows) {
            const qreal height = rowHeight(row, widths);
            const QMarginsF padding = row.heading ? m_headingPadding : m_padding;
            qreal x = rect.left();
            size_t column = 0;
            for (const Cell &cell : row.cells) {
                const qreal w = spanWidth(widths, column, cell.span);
                const QRectF box(x, y, w, height);
                if (cell.fill.alpha() > 0)
                    painter.fillRect(box, cell.fill);
                if (cell.content) {
                    const QRectF inner = box.marginsRemoved(padding);
                    const qreal h = cell.content->heightFor(inner.width());
                    // A bottom cell ends at the lower padding. Otherwise headings are centred, so
                    // one-line headings sit midway beside the two-line "NOC Code", and body cells
                    // start at the top.
                    const qreal top = cell.atBottom ? inner.bottom() - h : row.heading ? inner.top() + (inner.height() - h) / 2 : inner.top();
                    cell.content->paint(painter, QRectF(inner.left(), top, inner.width(), h));
                }
                x += w;
                // A span below 1 counts as 1 here, in the line pass, in spanWidth() and in
                // rowHeight(); if they differed, contents, heights and lines would drift apart.
                column += size_t(std::max(1, cell.span));
            }
            y += height;
        }
        // The grid: every row and column line, 0.5 points.
        painter.setPen(QPen(kGrid, 0.5));
        painter.setBrush(Qt::NoBrush);
        // The lines need their own pass after all the fills, because a neighbour's fill painted
        // later would cover half of a shared line.
        qreal lineY = rect.top();
        painter.drawLine(QPointF(rect.left(), lineY), QPointF(rect.right(), lineY));
        for (const Row &row : m_rows) {
            const qreal bottom = lineY + rowHeight(row, widths);
            // Column lines at the cells' edges: none inside a spanning cell.
            qreal lineX = rect.left();
            painter.drawLine(QPointF(lineX, lineY), QPointF(lineX, bottom));
            size_t column = 0;
            for (const Cell &cell : row.cells) {
                lineX += spanWidth(widths, column, cell.span);
                column += size_t(std::max(1, cell.span));
                painter.drawLine(QPointF(lineX, lineY), QPointF(lineX, bottom));
            }
            lineY = bottom;
            painter.drawLine(QPointF(rect.left(), lineY), QPointF(rect.right(), lineY));
        }
        painter.restore();
    }

private:
    struct Row
    {
        std::vector<Cell> cells;
        bool heading = false;
    };

    static qreal spanWidth(const std::vector<qreal> &widths, size_t column, int span)
    {
        qreal w = 0;
        // Stops at the last column, so an overlong span is cut. The "Stage 2 - Elimination"
        // heading starts at column 5 and covers columns 5 to 11: 7 x 42 = 294 before stretching.
        for (size_t c = column; c < column + size_t(std::max(1, span)) && c < widths.size(); ++c)
            w += widths[c];
        return w;
    }

    qreal rowHeight(const Row &row, const std::vector<qreal> &widths) const
    {
        const QMarginsF padding = row.heading ? m_headingPadding : m_padding;
        qreal height = 0;
        size_t column = 0;
        for (const Cell &cell : row.cells) {
            // The same inner width that paint() gets by removing the margins; text wrapped to
            // another width could need more lines than the row has room for.
            const qreal inner = spanWidth(widths, column, cell.span) - padding.left() - padding.right();
            column += size_t(std::max(1, cell.span));
            if (cell.content)
                height = std::max(height, cell.content->heightFor(inner));
        }
        // The tallest content sets the row's height; a row of empty cells is just its padding.
        return height + padding.top() + padding.bottom();
    }

    std::vector<qreal> m_widths;
    QMarginsF m_headingPadding;
    QMarginsF m_padding;
    std::vector<Row> m_rows;
};

// Lines one under another at a pitch of 1.1 times their size. A text's own line is half as tall
// again (the font's full ascent, descent and leading), which puts the eight rows of a final, each
// a running total over five shots, past the page; figures need none of that room between lines.
class CompactLines final : public PdfBlock
{
public:
    void add(const QString &text, const PdfTextStyle &style) { m_lines.push_back({PdfText(text, style), 1.1 * style.size}); }

    qreal heightFor(qreal width) const override
    {
        qreal height = 0;
        // All lines but the last count by their pitch. A total at size 7 over five shots at 6.5
        // gives 7.7 + 4 x 7.15 = 36.3 points, plus the full height of the last shot. Comparing i +
        // 1 also avoids the unsigned wrap of size() - 1 when there are no lines.
        for (size_t i = 0; i + 1 < m_lines.size(); ++i)
            height += m_lines[i].pitch;
        return m_lines.empty() ? 0 : height + m_lines.back().text.heightFor(width);
    }

    void paint(QPainter &painter, const QRectF &rect) const override
    {
        qreal y = rect.top();
        for (const Line &line : m_lines) {
            // The box has the text's full height, more than the pitch, so neighbouring boxes
            // overlap; only the step to the next line is tightened.
            line.text.paint(painter, QRectF(rect.left(), y, rect.width(), line.text.heightFor(rect.width())));
            y += line.pitch;
        }
    }

private:
    struct Line
    {
        PdfText text;
        qreal pitch;
    };
    std::vector<Line> m_lines;
};

ResultsGrid::Cell cell(const QString &text, const PdfTextStyle &s, QColor fill = Qt::transparent)
{
    return {pdfText(text, s), fill, false};
}

// The group cells of one row: each filled group's running total over its shots, at the bottom.
void addGroupCells(std::vector<ResultsGrid::Cell> &cells, const QList<double> &shots, const PdfTextStyle &rowStyle, QColor fill)
{
    // Carried from group to group and never reset: five shots of 10.1 show 50.5, and five of 10.0
    // after them show 100.5.
    double running = 0;
    for (const auto &[first, count] : kGroups) {
        // With 12 shots the groups starting at 1, 6 and 11 are filled and those from 13 on are
        // empty. The empty cell is still pushed, since leaving it out would shift the total and
        // the remark to the left.
        if (shots.size() < first) {
            cells.push_back({nullptr, fill, true});
            continue;
        }
        auto lines = std::make_unique<CompactLines>();
        // The whole group is summed before any line is added, because the total stands above the
        // shots. The second bound allows a part-filled group: with 11 shots the third group holds
        // one.
        for (int n = first; n < first + count && n <= shots.size(); ++n)
            running = DecimalTotal::add(running, shots.at(n - 1));
        lines->add(fixedText(running, 1), rowStyle.withAlignment(Qt::AlignHCenter));
        for (int n = first; n < first + count && n <= shots.size(); ++n)
            lines->add(fixedText(shots.at(n - 1), 1), style(6.5));
        cells.push_back({std::move(lines), fill, true});
    }
}

QString remarkOf(const TXFinalsStanding &s)
{
    if (s.isEliminated)
        return {};
    switch (s.rank) {
    case 1:
        return QStringLiteral("Gold");
    case 2:
        return QStringLiteral("Silver");
    case 3:
        return QStringLiteral("Bronze");
    default:
        return {};
    }
}

PdfBlockPtr resultsTable(const TXFinalsResult &r)
{
    // Fourteen columns: rank, name, code, nine shot groups, total and remarks. The heading spans
    // (1+1+1+2+7+1+1) and the cells of each body row also make 14, so a change to kGroups must be
    // carried into the widths and the headings.
    auto grid = std::make_unique<ResultsGrid>(std::vector<qreal>{22, 110, 30, 42, 42, 42, 42, 42, 42, 42, 42, 42, 40, 55},
                                              QMarginsF(2, 3, 2, 3), QMarginsF(2, 2, 2, 2));
    const PdfTextStyle heading = style(7, true);
    const QColor fill = Frame::kHeadingFill;
    // Each stage's heading spans its groups: the two series of stage 1 and the seven of stage 2.
    std::vector<ResultsGrid::Cell> head;
    const std::pair<const char *, int> headings[] = {{"Rank", 1}, {"Name", 1}, {"NOC\nCode", 1}, {"Stage 1", 2},
                                                     {"Stage 2 - Elimination", 7}, {"Total", 1}, {"Remarks", 1}};
    for (const auto &[text, span] : headings) {
        head.push_back(cell(QString::fromLatin1(text), heading, fill));
        // cell() leaves the span at 1, so it is set on the cell just added.
        head.back().span = span;
    }
    grid->addRow(std::move(head), true);

    QList<TXFinalsStanding> rows = r.standings;
    // Sorts a copy, as the result is const; finalists of equal rank keep the order the standings
    // gave them.
    std::stable_sort(rows.begin(), rows.end(), [](const TXFinalsStanding &a, const TXFinalsStanding &b) { return a.rank < b.rank; });
    for (const TXFinalsStanding &s : rows) {
        // Bold marks the shooter's row in addition to the fill; the total further down is bold in
        // each row.
        const PdfTextStyle rowStyle = style(7, s.isUser);
        const QColor rowFill = s.isUser ? Frame::kOwnRowFill : QColor(Qt::transparent);
        std::vector<ResultsGrid::Cell> cells;
        cells.push_back(cell(QString::number(s.rank), rowStyle, rowFill));
        cells.push_back(cell(s.name, rowStyle.withAlignment(Qt::AlignLeft), rowFill));
        cells.push_back(cell(s.nation, rowStyle, rowFill));
        addGroupCells(cells, s.shots, rowStyle, rowFill);
        cells.push_back(cell(fixedText(s.total, 1), style(7, true, Qt::AlignRight), rowFill));
        cells.push_back(cell(remarkOf(s), style(7, false, Qt::AlignLeft), rowFill));
        grid->addRow(std::move(cells));
    }
    return grid;
}

PdfBlockPtr header(const TXFinalsResult &r, const QDate &today)
{
    std::vector<PdfBlockPtr> left;
    left.push_back(pdfText(r.competitionName + QStringLiteral(" \u2014 ") + r.city, style(10, true, Qt::AlignLeft)));
    left.push_back(pdfSpace(2));
    left.push_back(pdfText(Frame::dateText(today), style(8, false, Qt::AlignLeft)));
    std::vector<PdfBlockPtr> right;
    right.push_back(pdfText(r.eventName(), style(12, true, Qt::AlignRight)));
    right.push_back(pdfSpace(2));
    right.push_back(pdfText(QStringLiteral("Final"), style(10, true, Qt::AlignRight)));
    std::vector<PdfRow::Item> items;
    items.push_back(PdfRow::flex(std::make_unique<PdfColumn>(std::move(left))));
    items.push_back(PdfRow::flex(std::make_unique<PdfColumn>(std::move(right), 0, Qt::AlignRight)));
    return std::make_unique<PdfRow>(std::move(items), 0, Qt::AlignTop);
}

PdfBlockPtr closingLines(const QDate &today)
{
    std::vector<PdfRow::Item> items;
    items.push_back(PdfRow::flex(pdfText(Frame::footerText(today), style(7, false, Qt::AlignLeft))));
    items.push_back(PdfRow::natural(pdfText(QStringLiteral("ISSF Finals Format"), style(7, false, Qt::AlignRight))));
    std::vector<PdfBlockPtr> parts;
    parts.push_back(Frame::rule());
    parts.push_back(pdfSpace(3));
    parts.push_back(std::make_unique<PdfRow>(std::move(items), 0, Qt::AlignTop));
    return std::make_unique<PdfColumn>(std::move(parts));
}

} // namespace

QByteArray TXFinalsPdfGenerator::build(const TXFinalsResult &result, const QDate &today)
{
    PdfReportDocument doc(Frame::pageSetup(kMargin), QStringLiteral("VO Doridu"));
    doc.add(header(result, today));
    doc.add(pdfSpace(8));
    doc.add(pdfText(QStringLiteral("Results"), style(14, true)));
    doc.add(pdfSpace(8));
    doc.add(resultsTable(result));
    doc.addAtBottom(closingLines(today));
    return doc.toBytes();
}

QString TXFinalsPdfGenerator::fileName(const TXFinalsResult &result)
{
    return Frame::fileName(QStringLiteral("TXFinals_"), result.eventName());
}

// The result and the date come by value because the coroutine can suspend and outlast the caller's
// objects. The saver is a reference, so it must stay alive until the task completes.
QCoro::Task<> TXFinalsPdfGenerator::shareTXFinalsPdf(TXFinalsResult result, PdfSaver &saver, QDate today)
{
    // The lambda captures its own copies, so the worker thread never reads the coroutine's
    // variables.
    auto building = QtConcurrent::run([result, today] { return build(result, today); });
    const QByteArray bytes = co_await PendingWork::awaited(std::move(building));
    auto saving = saver.save(bytes, fileName(result));
    co_await std::move(saving);
}
