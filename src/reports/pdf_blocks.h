#pragma once

#include "reports/pdf_text_style.h"

#include <QImage>
#include <QMarginsF>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;

// The elements every report page is built from. Sizes are in points (1/72 inch); a block is given
// a width by its container and says how tall it is at that width. Blocks that can continue on a
// next page (text, tables, columns) split themselves at a height.
class PdfBlock
{
public:
    struct Split;

    virtual ~PdfBlock() = default;
    // The height the block takes at `width`.
    virtual qreal heightFor(qreal width) const = 0;
    // The width the block wants when it need not fill its container; nullopt: it fills it.
    virtual std::optional<qreal> naturalWidth() const { return std::nullopt; }
    virtual void paint(QPainter &painter, const QRectF &rect) const = 0;
    // The part that fits into `available` points of height at `width` and the rest, or nullopt
    // when the block cannot be split there (then it moves to a new page whole). A block that
    // returned a split is spent: only the two parts are used after it.
    virtual std::optional<Split> split(qreal width, qreal available);
};

using PdfBlockPtr = std::unique_ptr<PdfBlock>;

struct PdfBlock::Split
{
    PdfBlockPtr head;
    PdfBlockPtr tail;
};

// The paint device text is measured on: a 72-dpi PDF page, so measured and printed text agree.
const QPaintDevice &pdfMeasureDevice();

// Text in one style, wrapped at word boundaries to its width; "\n" starts a new line. Splits
// between lines.
class PdfText final : public PdfBlock
{
public:
    PdfText(QString text, PdfTextStyle style);

    qreal heightFor(qreal width) const override;
    std::optional<qreal> naturalWidth() const override;
    void paint(QPainter &painter, const QRectF &rect) const override;
    std::optional<Split> split(qreal width, qreal available) override;

    const QString &text() const { return m_text; }

private:
    struct Line
    {
        qreal y;
        qreal height;
        int textStart; // index into m_text of the line's first character
    };
    std::vector<Line> lines(qreal width) const;

    QString m_text;
    PdfTextStyle m_style;
};

// Empty vertical space.
class PdfSpace final : public PdfBlock
{
public:
    explicit PdfSpace(qreal height) : m_height(height) {}
    qreal heightFor(qreal) const override { return m_height; }
    void paint(QPainter &, const QRectF &) const override {}

private:
    qreal m_height;
};

// A horizontal rule across the width.
class PdfRule final : public PdfBlock
{
public:
    explicit PdfRule(QColor color = QColor(0xE0, 0xE0, 0xE0), qreal thickness = 1) : m_color(color), m_thickness(thickness) {}
    qreal heightFor(qreal) const override { return m_thickness; }
    void paint(QPainter &painter, const QRectF &rect) const override;

private:
    QColor m_color;
    qreal m_thickness;
};

// How a picture's box looks: an optional frame, and the text shown when there is no picture.
struct PdfImageOptions
{
    QColor border = Qt::transparent;
    qreal borderWidth = 0;
    QString placeholder;
    PdfTextStyle placeholderStyle{8, false, QColor(0x99, 0x99, 0x99), Qt::AlignCenter};
};

// A picture fitted into a box with its aspect ratio kept and centred in it. A box width of 0 or
// less takes the full width it is given. Without a picture the box shows the placeholder text.
class PdfImage final : public PdfBlock
{
public:
    using Options = PdfImageOptions;

    PdfImage(QImage image, QSizeF box, Options options);
    PdfImage(QImage image, QSizeF box) : PdfImage(std::move(image), box, PdfImageOptions()) {}
    // From PNG (or any format Qt reads) bytes; undecodable bytes give the placeholder.
    static std::unique_ptr<PdfImage> fromEncoded(const QByteArray &bytes, QSizeF box, Options options = PdfImageOptions());

    qreal heightFor(qreal width) const override;
    std::optional<qreal> naturalWidth() const override;
    void paint(QPainter &painter, const QRectF &rect) const override;

private:
    QImage m_image;
    QSizeF m_box;
    Options m_options;
};

// A box's fill, border, corner radius, inner margins and optional fixed outer size.
struct PdfBoxStyle
{
    QColor background = Qt::transparent;
    QColor border = Qt::transparent;
    qreal borderWidth = 0;
    qreal radius = 0;
    QMarginsF padding;
    std::optional<qreal> width;
    std::optional<qreal> height;
};

// A box around one block: fill, border, rounded corners and inner margins. A fixed width or
// height, when given, is the box's outer size.
class PdfBox final : public PdfBlock
{
public:
    using Style = PdfBoxStyle;

    PdfBox(PdfBlockPtr child, Style style);

    qreal heightFor(qreal width) const override;
    std::optional<qreal> naturalWidth() const override;
    void paint(QPainter &painter, const QRectF &rect) const override;

private:
    PdfBlockPtr m_child;
    Style m_style;
};

// Blocks one under the other with a gap between them. In a left-aligned column every block gets
// the full width; in a centred or right-aligned one a block with a natural width is placed at that
// width. Splits between and inside its blocks.
class PdfColumn final : public PdfBlock
{
public:
    explicit PdfColumn(std::vector<PdfBlockPtr> children, qreal spacing = 0, Qt::Alignment alignment = Qt::AlignLeft);

    qreal heightFor(qreal width) const override;
    std::optional<qreal> naturalWidth() const override;
    void paint(QPainter &painter, const QRectF &rect) const override;
    std::optional<Split> split(qreal width, qreal available) override;

private:
    std::vector<PdfBlockPtr> m_children;
    qreal m_spacing;
    Qt::Alignment m_alignment;
};

// Blocks side by side. Each item has a fixed width, a share (flex) of the width left after the
// fixed and natural ones and the gaps, or its natural width. Items are aligned top, centre or
// bottom within the row's height (the tallest item's).
class PdfRow final : public PdfBlock
{
public:
    struct Item
    {
        PdfBlockPtr block;
        enum class Sizing { fixed, flex, natural } sizing = Sizing::flex;
        qreal value = 1; // points for fixed, the share for flex
    };

    static Item fixed(PdfBlockPtr block, qreal width) { return {std::move(block), Item::Sizing::fixed, width}; }
    static Item flex(PdfBlockPtr block, qreal share = 1) { return {std::move(block), Item::Sizing::flex, share}; }
    static Item natural(PdfBlockPtr block) { return {std::move(block), Item::Sizing::natural, 0}; }

    explicit PdfRow(std::vector<Item> items, qreal gap = 0, Qt::Alignment vertical = Qt::AlignTop);

    qreal heightFor(qreal width) const override;
    std::optional<qreal> naturalWidth() const override;
    void paint(QPainter &painter, const QRectF &rect) const override;

private:
    std::vector<qreal> widths(qreal width) const;

    std::vector<Item> m_items;
    qreal m_gap;
    Qt::Alignment m_vertical;
};

// Blocks of natural width flowing left to right and onto further lines (legends, badges).
class PdfWrap final : public PdfBlock
{
public:
    PdfWrap(std::vector<PdfBlockPtr> children, qreal spacing, qreal lineSpacing, Qt::Alignment alignment = Qt::AlignLeft);

    qreal heightFor(qreal width) const override;
    void paint(QPainter &painter, const QRectF &rect) const override;

private:
    struct Placed
    {
        const PdfBlock *block;
        QRectF rect;
    };
    std::vector<Placed> place(qreal width) const;

    std::vector<PdfBlockPtr> m_children;
    qreal m_spacing;
    qreal m_lineSpacing;
    Qt::Alignment m_alignment;
};

// A fixed-size area drawn by the caller (charts, discs, markers), at its natural width.
class PdfPainted final : public PdfBlock
{
public:
    using Painter = std::function<void(QPainter &, const QRectF &)>;
    PdfPainted(QSizeF size, Painter painter) : m_size(size), m_painter(std::move(painter)) {}

    qreal heightFor(qreal) const override { return m_size.height(); }
    std::optional<qreal> naturalWidth() const override { return m_size.width(); }
    void paint(QPainter &painter, const QRectF &rect) const override;

private:
    QSizeF m_size;
    Painter m_painter;
};

// Shorthands for building pages.
inline PdfBlockPtr pdfText(QString text, PdfTextStyle style = {})
{
    return std::make_unique<PdfText>(std::move(text), style);
}
inline PdfBlockPtr pdfSpace(qreal height)
{
    return std::make_unique<PdfSpace>(height);
}
template<typename... Blocks>
std::vector<PdfBlockPtr> pdfBlocks(Blocks &&...blocks)
{
    std::vector<PdfBlockPtr> list;
    (list.push_back(std::forward<Blocks>(blocks)), ...);
    return list;
}
