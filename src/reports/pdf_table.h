#pragma once

#include "reports/pdf_blocks.h"

#include <QStringList>

// The look of a table: header and body text, header fill, band fill, grid, cell margins.
struct PdfTableStyle
{
    PdfTextStyle header{8, true, Qt::white};
    PdfTextStyle body{8};
    QColor headerBackground = QColor(0x1E, 0x3A, 0x8A);
    QColor bandBackground = QColor(0xF5, 0xF5, 0xF5);
    QColor grid = QColor(0xE0, 0xE0, 0xE0);
    qreal gridWidth = 0.5;
    QMarginsF cellPadding{3, 3, 3, 3};
    bool repeatHeader = true;
    // False: the table has body rows only (label and value lists).
    bool headerRow = true;
};

// A table with a header row and fixed column widths in points (a width of 0 or less shares the
// width left over). Body rows alternate between a band colour (rows 1, 3, 5, ... counting from 1)
// and none; thin grid lines separate the cells. Text in a cell wraps; a row is as tall as its
// tallest cell. A table taller than the page continues on the next page with its header repeated,
// never splitting a row.
class PdfTable final : public PdfBlock
{
public:
    struct Column
    {
        QString header;
        qreal width = 0;
        Qt::Alignment alignment = Qt::AlignHCenter;
    };

    struct Cell
    {
        QString text;
        // Overrides the table's body style for this cell (colour, weight).
        std::optional<PdfTextStyle> style;
        QColor background = Qt::transparent;
    };

    using Style = PdfTableStyle;

    PdfTable(std::vector<Column> columns, Style style);

    void addRow(std::vector<Cell> cells);
    // A row of plain texts in the body style.
    void addRow(const QStringList &texts);
    int rowCount() const { return int(m_rows.size()); }

    qreal heightFor(qreal width) const override;
    std::optional<qreal> naturalWidth() const override;
    void paint(QPainter &painter, const QRectF &rect) const override;
    std::optional<Split> split(qreal width, qreal available) override;

private:
    std::vector<qreal> columnWidths(qreal width) const;
    qreal rowHeight(const std::vector<Cell> &cells, const std::vector<qreal> &widths, bool header) const;
    void paintRow(QPainter &painter, const std::vector<Cell> &cells, const std::vector<qreal> &widths, QPointF at,
                  qreal height, bool header, QColor background) const;
    std::vector<Cell> headerCells() const;

    std::vector<Column> m_columns;
    Style m_style;
    std::vector<std::vector<Cell>> m_rows;
    // The number of body rows before this part, so banding runs on across pages.
    int m_firstRowNumber = 0;
    bool m_showHeader = true;
};
