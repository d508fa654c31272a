#pragma once

#include "reports/pdf_blocks.h"

// Small building blocks the session reports share, on top of the layout kit.
namespace ReportBlocks {

inline PdfTextStyle style(qreal size, bool bold = false, QColor color = Qt::black, Qt::Alignment alignment = Qt::AlignLeft)
{
    return PdfTextStyle{size, bold, color, alignment};
}

inline PdfBlockPtr column(std::vector<PdfBlockPtr> children, qreal spacing = 0, Qt::Alignment alignment = Qt::AlignLeft)
{
    return std::make_unique<PdfColumn>(std::move(children), spacing, alignment);
}

// `child` in a filled box with an optional border (drawn when not transparent) and round corners.
PdfBlockPtr box(PdfBlockPtr child, QColor background, QColor border, qreal borderWidth, qreal radius, QMarginsF padding);

// What a report's header band shows: the logo at `logoSize` points when there is one, the product
// word over `subtitle` at the left, and the two right-aligned lines at the right.
struct HeaderBand
{
    std::optional<QImage> logo;
    qreal logoSize = 40;
    QString subtitle;
    qreal subtitleSize = 10;
    QString name;
    qreal nameSize = 16;
    QString dateLine;
    qreal dateSize = 10;
    QColor background;
    QMarginsF padding;
};
PdfBlockPtr headerBand(const HeaderBand &band);

// `left` at the left end and `right` (at its natural width) at the right end of one line.
PdfBlockPtr twoEnds(PdfBlockPtr left, PdfBlockPtr right, Qt::Alignment vertical = Qt::AlignVCenter);
// One row of a box: the label at the left in regular type, the value at the right in bold.
PdfBlockPtr labelValue(const QString &label, const QString &value, qreal size = 9,
                       QColor valueColor = Qt::black);
// Text on a coloured ground with rounded corners, at its natural width.
PdfBlockPtr badge(const QString &text, PdfTextStyle style, QColor background, QColor border = Qt::transparent,
                  QMarginsF padding = QMarginsF(6, 2, 6, 2), qreal radius = 4);
// A thin rule over "left text" and the bold right text, the footer of a report page.
PdfBlockPtr footer(const QString &left, const QString &right, PdfTextStyle leftStyle, PdfTextStyle rightStyle,
                   QColor ruleColor = QColor(0xE0, 0xE0, 0xE0));
// `block` drawn at `factor` of its size, from the top-left of its place.
PdfBlockPtr scaled(PdfBlockPtr block, qreal factor);
// `block` in a place `height` points tall (at least its own height).
PdfBlockPtr atLeast(PdfBlockPtr block, qreal height, qreal width);

} // namespace ReportBlocks
