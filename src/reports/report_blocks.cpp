/*
 * Assembles report pieces from the layout kit's texts, rows, columns and boxes. The functions take
 * ownership of the blocks passed in and return one new block, so results can be nested. labelValue
 * and footer build on twoEnds, while badge and headerBand build on box. ScaledBlock is the one
 * block type with its own measuring and painting.
 */
#include "reports/report_blocks.h"

#include <QPainter>

namespace ReportBlocks {

namespace {

// Lays the child out in its unscaled size and multiplies the result. At factor 0.5 and width 200
// the child is measured at 400; if it is 100 tall there, this block is 50 tall. The factor is a
// divisor, so it must be above zero.
class ScaledBlock final : public PdfBlock
{
public:
    ScaledBlock(PdfBlockPtr child, qreal factor) : m_child(std::move(child)), m_factor(factor) {}

    qreal heightFor(qreal width) const override { return m_child->heightFor(width / m_factor) * m_factor; }
    std::optional<qreal> naturalWidth() const override
    {
        const std::optional<qreal> inner = m_child->naturalWidth();
        return inner ? std::optional<qreal>(*inner * m_factor) : std::nullopt;
    }
    void paint(QPainter &painter, const QRectF &rect) const override
    {
        painter.save();
        // The translation must come before the scaling, so that the position stays in page units;
        // the other way round, an offset of 100 at factor 0.5 would land at 50.
        painter.translate(rect.topLeft());
        painter.scale(m_factor, m_factor);
        const qreal width = rect.width() / m_factor;
        m_child->paint(painter, QRectF(0, 0, width, m_child->heightFor(width)));
        painter.restore();
    }

private:
    PdfBlockPtr m_child;
    qreal m_factor;
};

} // namespace

PdfBlockPtr twoEnds(PdfBlockPtr left, PdfBlockPtr right, Qt::Alignment vertical)
{
    std::vector<PdfRow::Item> items;
    // The left block is the flexible one, which pushes the right block to the far end.
    items.push_back(PdfRow::flex(std::move(left)));
    items.push_back(PdfRow::natural(std::move(right)));
    return std::make_unique<PdfRow>(std::move(items), 8, vertical);
}

PdfBlockPtr labelValue(const QString &label, const QString &value, qreal size, QColor valueColor)
{
    return twoEnds(pdfText(label, PdfTextStyle{size}), pdfText(value, PdfTextStyle{size, true, valueColor}));
}

PdfBlockPtr box(PdfBlockPtr child, QColor background, QColor border, qreal borderWidth, qreal radius, QMarginsF padding)
{
    PdfBoxStyle boxStyle;
    boxStyle.background = background;
    boxStyle.border = border;
    // A fully transparent border gets width 0 whatever the caller passes; badge relies on this, as
    // it passes 1 with a border that is transparent by default.
    boxStyle.borderWidth = border.alpha() > 0 ? borderWidth : 0;
    boxStyle.radius = radius;
    boxStyle.padding = padding;
    return std::make_unique<PdfBox>(std::move(child), boxStyle);
}

PdfBlockPtr badge(const QString &text, PdfTextStyle style, QColor background, QColor border, QMarginsF padding,
                  qreal radius)
{
    return box(pdfText(text, style), background, border, 1, radius, padding);
}

PdfBlockPtr headerBand(const HeaderBand &band)
{
    std::vector<PdfRow::Item> left;
    if (band.logo)
        left.push_back(PdfRow::fixed(std::make_unique<PdfImage>(*band.logo, QSizeF(band.logoSize, band.logoSize)), band.logoSize));
    left.push_back(PdfRow::natural(column(pdfBlocks(pdfText(QStringLiteral("TARVEX"), style(18, true, Qt::white)),
                                                    pdfText(band.subtitle, style(band.subtitleSize, false, Qt::white))))));
    const Qt::Alignment right = Qt::AlignRight;
    PdfBlockPtr rightColumn = column(pdfBlocks(pdfText(band.name, style(band.nameSize, true, Qt::white, right)),
                                               pdfText(band.dateLine, style(band.dateSize, false, Qt::white, right))),
                                     2, right);
    std::vector<PdfRow::Item> items;
    // Here the left group keeps its natural width and the right column flexes, the reverse of
    // twoEnds.
    items.push_back(PdfRow::natural(std::make_unique<PdfRow>(std::move(left), 10, Qt::AlignVCenter)));
    items.push_back(PdfRow::flex(std::move(rightColumn)));
    return box(std::make_unique<PdfRow>(std::move(items), 10, Qt::AlignVCenter), band.background, Qt::transparent, 0, 8,
               band.padding);
}

PdfBlockPtr footer(const QString &left, const QString &right, PdfTextStyle leftStyle, PdfTextStyle rightStyle,
                   QColor ruleColor)
{
    return std::make_unique<PdfColumn>(
        pdfBlocks(std::make_unique<PdfRule>(ruleColor, 0.5), twoEnds(pdfText(left, leftStyle), pdfText(right, rightStyle))),
        4);
}

PdfBlockPtr scaled(PdfBlockPtr block, qreal factor)
{
    return std::make_unique<ScaledBlock>(std::move(block), factor);
}

PdfBlockPtr atLeast(PdfBlockPtr block, qreal height, qreal width)
{
    // Text wraps by width, so pass the width the block will be placed at. A block 30 tall is boxed
    // to 50 when 50 is asked, and comes back unwrapped when 20 is asked.
    const qreal own = block->heightFor(width);
    if (own >= height)
        return block;
    PdfBoxStyle style;
    style.height = height;
    return std::make_unique<PdfBox>(std::move(block), style);
}

} // namespace ReportBlocks
