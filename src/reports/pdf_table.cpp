/*
 * Measures, paints and splits a table without caching any layout: columnWidths and rowHeight work
 * the sizes out again on each call. heightFor, paint and split all rest on these two, so a row is
 * painted at the height it was measured with, provided the width is the same. A change to padding,
 * styles or wrapping therefore belongs in rowHeight and paintRow together. Splitting moves the
 * rows into two new tables and leaves this one without any.
 */
#include "reports/pdf_table.h"

#include <QPainter>

PdfTable::PdfTable(std::vector<Column> columns, Style style)
    : m_columns(std::move(columns)), m_style(style), m_showHeader(style.headerRow)
{
}

void PdfTable::addRow(std::vector<Cell> cells)
{
    // Pads a short row with empty cells and drops surplus ones. rowHeight and paintRow index
    // widths and columns by cell position, so a row longer than the column list would read past
    // their ends.
    cells.resize(m_columns.size());
    m_rows.push_back(std::move(cells));
}

void PdfTable::addRow(const QStringList &texts)
{
    std::vector<Cell> cells;
    for (const QString &text : texts)
        cells.push_back({text});
    addRow(std::move(cells));
}

std::vector<PdfTable::Cell> PdfTable::headerCells() const
{
    std::vector<Cell> cells;
    for (const Column &column : m_columns)
        cells.push_back({column.header});
    return cells;
}

std::vector<qreal> PdfTable::columnWidths(qreal width) const
{
    std::vector<qreal> widths;
    qreal fixed = 0;
    int shared = 0;
    for (const Column &column : m_columns) {
        if (column.width > 0)
            fixed += column.width;
        else
            ++shared;
    }
    // With columns of 100, 0 and 0 in a width of 500, the last two get (500 - 100) / 2 = 200.
    // Fixed columns are not shrunk: when they exceed the width, the sharing columns get 0 and the
    // table runs wider than asked.
    const qreal share = shared > 0 ? std::max<qreal>(width - fixed, 0) / shared : 0;
    for (const Column &column : m_columns)
        widths.push_back(column.width > 0 ? column.width : share);
    return widths;
}

qreal PdfTable::rowHeight(const std::vector<Cell> &cells, const std::vector<qreal> &widths, bool header) const
{
    qreal tallest = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        // For a header row the cell's own style is ignored; paintRow makes the same choice, and
        // the two must agree or text would not fit its row.
        const PdfTextStyle style = header ? m_style.header : cells[i].style.value_or(m_style.body);
        const qreal inner = widths[i] - m_style.cellPadding.left() - m_style.cellPadding.right();
        tallest = std::max(tallest, PdfText(cells[i].text, style).heightFor(inner));
    }
    // When no cell text has any height, a space stands in so the row stays one line tall; 100 is
    // just a width to measure it in.
    if (tallest == 0)
        tallest = PdfText(QStringLiteral(" "), header ? m_style.header : m_style.body).heightFor(100);
    return tallest + m_style.cellPadding.top() + m_style.cellPadding.bottom();
}

qreal PdfTable::heightFor(qreal width) const
{
    const std::vector<qreal> widths = columnWidths(width);
    qreal height = m_showHeader ? rowHeight(headerCells(), widths, true) : 0;
    for (const std::vector<Cell> &row : m_rows)
        height += rowHeight(row, widths, false);
    return height;
}

std::optional<qreal> PdfTable::naturalWidth() const
{
    qreal total = 0;
    for (const Column &column : m_columns) {
        // One sharing column is enough to leave the table without a natural width, since its size
        // depends on the width given.
        if (column.width <= 0)
            return std::nullopt;
        total += column.width;
    }
    return total;
}

void PdfTable::paintRow(QPainter &painter, const std::vector<Cell> &cells, const std::vector<qreal> &widths, QPointF at,
                        qreal height, bool header, QColor background) const
{
    qreal x = at.x();
    for (size_t i = 0; i < cells.size(); ++i) {
        const QRectF cell(x, at.y(), widths[i], height);
        // A cell's own background wins over the header or band fill unless it is fully
        // transparent.
        const QColor fill = cells[i].background.alpha() > 0 ? cells[i].background : background;
        if (fill.alpha() > 0)
            painter.fillRect(cell, fill);
        PdfTextStyle style = header ? m_style.header : cells[i].style.value_or(m_style.body);
        // The column's alignment replaces the one in the style, so a cell style cannot change it.
        style.alignment = m_columns[i].alignment;
        const PdfText text(cells[i].text, style);
        const QRectF inner = cell.marginsRemoved(m_style.cellPadding);
        const qreal h = text.heightFor(inner.width());
        // Centres the text vertically: 10 points of text in an inner height of 30 start 10 points
        // down.
        text.paint(painter, QRectF(inner.left(), inner.top() + (inner.height() - h) / 2, inner.width(), h));
        x += widths[i];
    }
}

void PdfTable::paint(QPainter &painter, const QRectF &rect) const
{
    const std::vector<qreal> widths = columnWidths(rect.width());
    qreal tableWidth = 0;
    for (qreal w : widths)
        tableWidth += w;
    qreal y = rect.top();
    // Holds the top edge and then the bottom of each painted row, so a header and two rows give
    // four horizontal lines.
    std::vector<qreal> rowLines{y};
    if (m_showHeader) {
        const qreal h = rowHeight(headerCells(), widths, true);
        paintRow(painter, headerCells(), widths, QPointF(rect.left(), y), h, true, m_style.headerBackground);
        y += h;
        rowLines.push_back(y);
    }
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const qreal h = rowHeight(m_rows[r], widths, false);
        // Counts across split parts: a part that follows 7 rows starts at 7, which is odd, so its
        // first row has no band and the alternation carries on.
        const bool banded = (m_firstRowNumber + int(r)) % 2 == 0;
        paintRow(painter, m_rows[r], widths, QPointF(rect.left(), y), h, false, banded ? m_style.bandBackground : QColor(Qt::transparent));
        y += h;
        rowLines.push_back(y);
    }
    // Leaves before a pen is made, because Qt draws a pen of width 0 as a one-pixel line, not as
    // nothing. The grid comes after the rows so that their fills do not cover it.
    if (m_style.gridWidth <= 0)
        return;
    painter.save();
    painter.setPen(QPen(m_style.grid, m_style.gridWidth));
    for (qreal lineY : rowLines)
        painter.drawLine(QPointF(rect.left(), lineY), QPointF(rect.left() + tableWidth, lineY));
    qreal x = rect.left();
    painter.drawLine(QPointF(x, rect.top()), QPointF(x, y));
    for (qreal w : widths) {
        x += w;
        painter.drawLine(QPointF(x, rect.top()), QPointF(x, y));
    }
    painter.restore();
}

std::optional<PdfBlock::Split> PdfTable::split(qreal width, qreal available)
{
    const std::vector<qreal> widths = columnWidths(width);
    const qreal header = rowHeight(headerCells(), widths, true);
    qreal y = m_showHeader ? header : 0;
    size_t fitting = 0;
    while (fitting < m_rows.size()) {
        const qreal h = rowHeight(m_rows[fitting], widths, false);
        // The small tolerance lets a row that fits exactly stay despite rounding. With a header of
        // 16 and rows of 14, six rows fill 100 points and still fit in 100.
        if (y + h > available + 0.001)
            break;
        y += h;
        ++fitting;
    }
    // Nothing has been moved yet, so the table is still whole when there is no useful cut: no row
    // fits, all rows fit, or there are none.
    if (fitting == 0 || fitting == m_rows.size())
        return std::nullopt;
    auto head = std::make_unique<PdfTable>(m_columns, m_style);
    auto tail = std::make_unique<PdfTable>(m_columns, m_style);
    // Copied from this table, not from the style, because this table may itself be a tail that
    // shows no header.
    head->m_showHeader = m_showHeader;
    head->m_firstRowNumber = m_firstRowNumber;
    tail->m_showHeader = m_style.headerRow && m_style.repeatHeader;
    tail->m_firstRowNumber = m_firstRowNumber + int(fitting);
    // The rows are moved, not copied; from here on only head and tail hold them.
    head->m_rows.assign(std::make_move_iterator(m_rows.begin()), std::make_move_iterator(m_rows.begin() + fitting));
    tail->m_rows.assign(std::make_move_iterator(m_rows.begin() + fitting), std::make_move_iterator(m_rows.end()));
    m_rows.clear();
    Split split;
    split.head = std::move(head);
    split.tail = std::move(tail);
    return split;
}
