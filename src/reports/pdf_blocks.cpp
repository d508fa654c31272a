/*
 * Measures and paints the blocks a report page is made of. A container gives each child a width,
 * asks heightFor() how tall it is there, and works out the painting position from the answers.
 * Nothing is cached: measuring and painting each run the same layout code again, so they agree
 * only when given the same width. Text is laid out on a 72-dpi device, which makes one layout unit
 * one point. Splitting yields a head for the current page and a tail for the next, and a column
 * passes the request down to the child that crosses the limit.
 */
#include "reports/pdf_blocks.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <numeric>

namespace {

// Text that fits in its natural width must not wrap when laid out again at that width.
constexpr qreal kWidthSlack = 0.01;

QTextOption textOption(const PdfTextStyle &style, bool wrap)
{
    QTextOption option;
    // Styles may carry a vertical alignment too, as Qt::AlignCenter does, but a text line only has
    // a horizontal one, so the rest is masked off. Vertical placement is up to the block that
    // holds the text.
    option.setAlignment(style.alignment & Qt::AlignHorizontal_Mask);
    // A word wider than the whole line is broken inside the word instead of running past the edge.
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    return option;
}

// Lays out one paragraph at `width` (or unwrapped when width < 0); calls `onLine` for each line.
template<typename OnLine>
void layoutParagraph(QTextLayout &layout, const PdfTextStyle &style, qreal width, qreal &y, OnLine onLine)
{
    // The sign of `width` selects the mode: zero or more wraps, negative means one unwrapped line
    // per paragraph. The 1e6 used below for the unwrapped case is just a width no real line
    // reaches.
    layout.setTextOption(textOption(style, width >= 0));
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width >= 0 ? width : 1e6);
        // `y` belongs to the caller and runs on from one paragraph to the next, so every line's
        // position is relative to the top of the whole text. An empty paragraph still produces one
        // line, which is how blank lines keep their height.
        line.setPosition(QPointF(0, y));
        onLine(line);
        y += line.height();
    }
    layout.endLayout();
}

} // namespace

// The default for blocks that cannot continue on another page; a block that can, such as PdfText
// or PdfColumn, overrides it.
std::optional<PdfBlock::Split> PdfBlock::split(qreal, qreal)
{
    return std::nullopt;
}

// Each thread gets its own device, so the returned reference should stay on the thread that asked
// for it. The buffer is declared before the writer because the writer points to it and must be
// destroyed first.
const QPaintDevice &pdfMeasureDevice()
{
    // A page that is never painted: only its 72-dpi metrics are used.
    thread_local QBuffer sink;
    thread_local QPdfWriter device(&sink);
    // Initialising `ready` runs the lambda once per thread, on the first call. QPdfWriter starts
    // at a much higher resolution, and without this step text would be measured in those finer
    // units instead of points.
    thread_local bool ready = [] {
        device.setResolution(72);
        return true;
    }();
    (void)ready;
    return device;
}

// ---------------------------------------------------------------------------------------------

PdfText::PdfText(QString text, PdfTextStyle style) : m_text(std::move(text)), m_style(style) {}

// The one source of line positions for heightFor() and split(). A width below 1 is raised to 1,
// since a negative one would make layoutParagraph() stop wrapping.
std::vector<PdfText::Line> PdfText::lines(qreal width) const
{
    std::vector<Line> result;
    const QFont font = PdfFonts::font(m_style);
    qreal y = 0;
    int start = 0;
    const QStringList paragraphs = m_text.split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        QTextLayout layout(paragraph, font, &pdfMeasureDevice());
        layoutParagraph(layout, m_style, std::max<qreal>(width, 1), y, [&](const QTextLine &line) {
            result.push_back({line.y(), line.height(), start + line.textStart()});
        });
        // The extra 1 stands for the newline that split() removed. With "ab\ncd" the second
        // paragraph starts at 0 + 2 + 1 = 3, the index of "c" in m_text; without it
        // PdfText::split() would cut too early.
        start += paragraph.size() + 1;
    }
    return result;
}

qreal PdfText::heightFor(qreal width) const
{
    const std::vector<Line> all = lines(width);
    // Lines are stacked without gaps, so the bottom of the last one is the height of the whole
    // text.
    return all.empty() ? 0 : all.back().y + all.back().height;
}

// Lays every paragraph out unwrapped and takes the widest line. Here `y` is only needed to satisfy
// layoutParagraph().
std::optional<qreal> PdfText::naturalWidth() const
{
    const QFont font = PdfFonts::font(m_style);
    qreal widest = 0;
    qreal y = 0;
    for (const QString &paragraph : m_text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font, &pdfMeasureDevice());
        layoutParagraph(layout, m_style, -1, y, [&](const QTextLine &line) { widest = std::max(widest, line.naturalTextWidth()); });
    }
    return widest + kWidthSlack;
}

// Repeats the layout of lines() at the width of `rect`, with the same lower limit of 1, so the
// line breaks match the measured height if the width is the same. The height of `rect` is not used
// and nothing is clipped to it.
void PdfText::paint(QPainter &painter, const QRectF &rect) const
{
    const QFont font = PdfFonts::font(m_style);
    painter.save();
    painter.setPen(m_style.color);
    qreal y = 0;
    for (const QString &paragraph : m_text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font, &pdfMeasureDevice());
        layoutParagraph(layout, m_style, std::max<qreal>(rect.width(), 1), y, [](const QTextLine &) {});
        // The lines already carry their offset from the top of the text, so every paragraph is
        // drawn from the same corner.
        layout.draw(&painter, rect.topLeft());
    }
    painter.restore();
}

// Counts the whole lines that fit and cuts m_text at the first one that does not. Both parts are
// new blocks in the same style, and the tail wraps afresh at the width it is given later.
std::optional<PdfBlock::Split> PdfText::split(qreal width, qreal available)
{
    const std::vector<Line> all = lines(width);
    size_t fitting = 0;
    // The 0.001 absorbs rounding in the summed heights, so a text that exactly fills the space is
    // not cut.
    while (fitting < all.size() && all[fitting].y + all[fitting].height <= available + 0.001)
        ++fitting;
    // No line fitting and all lines fitting both give nullopt, so neither part of a split is ever
    // without lines.
    if (fitting == 0 || fitting == all.size())
        return std::nullopt;
    const int cut = all[fitting].textStart;
    QString head = m_text.left(cut);
    // When the cut falls between paragraphs, the head ends with the newline that separated them,
    // and keeping it would add an empty line. For "ab\ncd" cut at 3 the head "ab\n" becomes "ab"
    // and the tail is "cd". Only one newline goes, so a blank line before the cut stays in the
    // head.
    if (head.endsWith(QLatin1Char('\n')))
        head.chop(1);
    Split split;
    split.head = std::make_unique<PdfText>(head, m_style);
    split.tail = std::make_unique<PdfText>(m_text.mid(cut), m_style);
    return split;
}

// ---------------------------------------------------------------------------------------------

void PdfRule::paint(QPainter &painter, const QRectF &rect) const
{
    // The thickness comes from the rule itself, whatever the height of `rect`.
    painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), m_thickness), m_color);
}

// ---------------------------------------------------------------------------------------------

PdfImage::PdfImage(QImage image, QSizeF box, Options options)
    : m_image(std::move(image)), m_box(box), m_options(std::move(options))
{
}

std::unique_ptr<PdfImage> PdfImage::fromEncoded(const QByteArray &bytes, QSizeF box, Options options)
{
    return std::make_unique<PdfImage>(QImage::fromData(bytes), box, std::move(options));
}

// A fixed box height wins. Otherwise the height follows the picture's proportions: 400 x 200
// pixels at a width of 100 give 100 * 200 / 400 = 50. Without a picture there are no proportions,
// and the height is 0.
qreal PdfImage::heightFor(qreal width) const
{
    if (m_box.height() > 0)
        return m_box.height();
    // No fixed height: the picture's height at the given width.
    if (m_image.isNull() || m_image.width() == 0)
        return 0;
    const qreal w = m_box.width() > 0 ? m_box.width() : width;
    return w * m_image.height() / m_image.width();
}

std::optional<qreal> PdfImage::naturalWidth() const
{
    if (m_box.width() > 0)
        return m_box.width();
    return std::nullopt;
}

void PdfImage::paint(QPainter &painter, const QRectF &rect) const
{
    // The box sits at the top left of `rect` and may be narrower than it when m_box has a width.
    const QRectF box(rect.topLeft(), QSizeF(m_box.width() > 0 ? m_box.width() : rect.width(), heightFor(rect.width())));
    if (!m_image.isNull() && m_image.width() > 0 && m_image.height() > 0) {
        // Scales up as well as down until one side meets the box. A 400 x 200 picture in a 100 x
        // 100 box becomes 100 x 50, and centring leaves 25 above and below it.
        QSizeF fitted = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_image);
        painter.restore();
    } else if (!m_options.placeholder.isEmpty()) {
        const PdfText placeholder(m_options.placeholder, m_options.placeholderStyle);
        // The text is centred vertically by measuring it at the box width first; its horizontal
        // alignment comes from placeholderStyle.
        const qreal h = placeholder.heightFor(box.width());
        placeholder.paint(painter, QRectF(box.left(), box.center().y() - h / 2, box.width(), h));
    }
    if (m_options.borderWidth > 0 && m_options.border.alpha() > 0) {
        painter.save();
        painter.setPen(QPen(m_options.border, m_options.borderWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen draws half its width on each side of the path. Moving the path inwards by half
        // keeps the whole frame inside the box: a 2-point border is drawn 1 point in. The frame is
        // drawn around pictures and placeholders alike.
        const qreal half = m_options.borderWidth / 2;
        painter.drawRect(box.adjusted(half, half, -half, -half));
        painter.restore();
    }
}

// ---------------------------------------------------------------------------------------------

PdfBox::PdfBox(PdfBlockPtr child, Style style) : m_child(std::move(child)), m_style(style) {}

// A fixed height is returned without asking the child. Otherwise the child is measured at the
// width left inside the padding, as in paint(): with a width of 200 and 10 on each side it gets
// 180. The border adds nothing to the size.
qreal PdfBox::heightFor(qreal width) const
{
    if (m_style.height)
        return *m_style.height;
    const qreal outer = m_style.width.value_or(width);
    const qreal inner = outer - m_style.padding.left() - m_style.padding.right();
    return (m_child ? m_child->heightFor(inner) : 0) + m_style.padding.top() + m_style.padding.bottom();
}

// A fixed width comes first, then the child's own width plus padding. A box with no child, or with
// a child that fills its container, fills the container too.
std::optional<qreal> PdfBox::naturalWidth() const
{
    if (m_style.width)
        return m_style.width;
    if (!m_child)
        return std::nullopt;
    const std::optional<qreal> inner = m_child->naturalWidth();
    if (!inner)
        return std::nullopt;
    return *inner + m_style.padding.left() + m_style.padding.right();
}

void PdfBox::paint(QPainter &painter, const QRectF &rect) const
{
    const QRectF outer(rect.topLeft(), QSizeF(m_style.width.value_or(rect.width()), heightFor(rect.width())));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = m_style.borderWidth / 2;
    // Inset by half the border so the stroke stays within the outer size.
    const QRectF shape = outer.adjusted(half, half, -half, -half);
    painter.setPen(m_style.borderWidth > 0 && m_style.border.alpha() > 0 ? QPen(m_style.border, m_style.borderWidth) : QPen(Qt::NoPen));
    painter.setBrush(m_style.background.alpha() > 0 ? QBrush(m_style.background) : QBrush(Qt::NoBrush));
    if (m_style.radius > 0)
        painter.drawRoundedRect(shape, m_style.radius, m_style.radius);
    else
        painter.drawRect(shape);
    // The painter is restored before the child paints, so the box's pen, brush and antialiasing do
    // not carry over. The child comes last, on top of the fill, and is inset by the padding alone,
    // so padding smaller than the border lets it reach the border.
    painter.restore();
    if (m_child)
        m_child->paint(painter, outer.marginsRemoved(m_style.padding));
}

// ---------------------------------------------------------------------------------------------

PdfColumn::PdfColumn(std::vector<PdfBlockPtr> children, qreal spacing, Qt::Alignment alignment)
    : m_children(std::move(children)), m_spacing(spacing), m_alignment(alignment)
{
}

// The gap is counted before every child but the first: three children of 10 with a spacing of 4
// take 38.
qreal PdfColumn::heightFor(qreal width) const
{
    qreal height = 0;
    for (size_t i = 0; i < m_children.size(); ++i)
        height += m_children[i]->heightFor(width) + (i > 0 ? m_spacing : 0);
    return height;
}

// The widest child decides. One child without a natural width makes the whole column fill its
// container, and a PdfSpace or a PdfRule is enough for that.
std::optional<qreal> PdfColumn::naturalWidth() const
{
    qreal widest = 0;
    for (const PdfBlockPtr &child : m_children) {
        const std::optional<qreal> w = child->naturalWidth();
        if (!w)
            return std::nullopt;
        widest = std::max(widest, *w);
    }
    return widest;
}

void PdfColumn::paint(QPainter &painter, const QRectF &rect) const
{
    qreal y = rect.top();
    for (const PdfBlockPtr &child : m_children) {
        const qreal h = child->heightFor(rect.width());
        qreal x = rect.left();
        qreal w = rect.width();
        // Left-aligned blocks get the full width (a text then follows its own alignment); centred
        // and right-aligned ones are placed at their natural width.
        const std::optional<qreal> natural = child->naturalWidth();
        if (natural && *natural < rect.width() && (m_alignment & (Qt::AlignHCenter | Qt::AlignRight))) {
            w = *natural;
            // In a column 300 wide, a child 100 wide starts at 100 when centred and at 200 when
            // right-aligned.
            x += (m_alignment & Qt::AlignHCenter) ? (rect.width() - w) / 2 : rect.width() - w;
        }
        child->paint(painter, QRectF(x, y, w, h));
        y += h + m_spacing;
    }
}

// Looks for the first child that does not fit. Those before it go to the head, those after it to
// the tail, and the child itself is divided if it can be. When every child fits, nothing is moved
// and the result is nullopt.
std::optional<PdfBlock::Split> PdfColumn::split(qreal width, qreal available)
{
    // The blocks move into the two parts; this column is spent.
    auto &children = m_children;
    qreal y = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        // `top` includes the gap above the child. With two children of 40, a spacing of 10 and 70
        // available, the second starts at 50 and ends at 90, so it is asked to split at the
        // remaining 20.
        const qreal top = y + (i > 0 ? m_spacing : 0);
        const qreal h = children[i]->heightFor(width);
        if (top + h <= available + 0.001) {
            y = top + h;
            continue;
        }
        std::vector<PdfBlockPtr> head;
        std::vector<PdfBlockPtr> tail;
        // The remaining height can be negative when the gap alone passes the limit; PdfText then
        // finds no fitting line and goes to the tail whole.
        std::optional<Split> inner = children[i]->split(width, available - top);
        for (size_t k = 0; k < i; ++k)
            head.push_back(std::move(children[k]));
        if (inner) {
            head.push_back(std::move(inner->head));
            tail.push_back(std::move(inner->tail));
        } else {
            tail.push_back(std::move(children[i]));
        }
        for (size_t k = i + 1; k < children.size(); ++k)
            tail.push_back(std::move(children[k]));
        children.clear();
        if (head.empty())
            return std::nullopt;
        Split split;
        // Both parts keep the spacing and alignment. The tail is a column of its own, so it starts
        // without a gap at the top of its page.
        split.head = std::make_unique<PdfColumn>(std::move(head), m_spacing, m_alignment);
        split.tail = std::make_unique<PdfColumn>(std::move(tail), m_spacing, m_alignment);
        return split;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------

PdfRow::PdfRow(std::vector<Item> items, qreal gap, Qt::Alignment vertical)
    : m_items(std::move(items)), m_gap(gap), m_vertical(vertical)
{
}

// Two passes: the first takes gaps, fixed and natural widths off the total and sums the flex
// shares, the second divides what is left. At a width of 320 with a gap of 10, a fixed 60 and flex
// shares 1 and 2, the gaps leave 300, the fixed item leaves 240, and the flex items get 80 and
// 160.
std::vector<qreal> PdfRow::widths(qreal width) const
{
    std::vector<qreal> result(m_items.size(), 0);
    // The count is converted to qreal before 1 is subtracted, since an unsigned 0 - 1 would wrap
    // round to a huge number for an empty row.
    qreal left = width - m_gap * std::max<qreal>(0, qreal(m_items.size()) - 1);
    qreal shares = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items[i];
        if (item.sizing == Item::Sizing::fixed)
            result[i] = item.value;
        else if (item.sizing == Item::Sizing::natural)
            result[i] = item.block->naturalWidth().value_or(0);
        else
            shares += item.value;
        if (item.sizing != Item::Sizing::flex)
            left -= result[i];
    }
    // When the other items already use up the row, flex items shrink to 0 instead of getting
    // negative widths.
    left = std::max<qreal>(left, 0);
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].sizing == Item::Sizing::flex && shares > 0)
            result[i] = left * m_items[i].value / shares;
    }
    return result;
}

// Every item is measured at its own width from widths(), not at the row's, because text wraps
// differently there.
qreal PdfRow::heightFor(qreal width) const
{
    const std::vector<qreal> w = widths(width);
    qreal height = 0;
    for (size_t i = 0; i < m_items.size(); ++i)
        height = std::max(height, m_items[i].block->heightFor(w[i]));
    return height;
}

// A flex item has no width until the row is given one, so a row with such an item fills its
// container. A natural item without a natural width counts as 0, as in widths().
std::optional<qreal> PdfRow::naturalWidth() const
{
    qreal total = m_gap * std::max<qreal>(0, qreal(m_items.size()) - 1);
    for (const Item &item : m_items) {
        if (item.sizing == Item::Sizing::flex)
            return std::nullopt;
        total += item.sizing == Item::Sizing::fixed ? item.value : item.block->naturalWidth().value_or(0);
    }
    return total;
}

void PdfRow::paint(QPainter &painter, const QRectF &rect) const
{
    const std::vector<qreal> w = widths(rect.width());
    const qreal height = heightFor(rect.width());
    qreal x = rect.left();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const qreal h = m_items[i].block->heightFor(w[i]);
        qreal y = rect.top();
        // Each item keeps its own height within the row: an item of 10 in a row of 30 is moved
        // down 10 when centred and 20 at the bottom. Any other alignment leaves it at the top.
        if (m_vertical & Qt::AlignVCenter)
            y += (height - h) / 2;
        else if (m_vertical & Qt::AlignBottom)
            y += height - h;
        m_items[i].block->paint(painter, QRectF(x, y, w[i], h));
        x += w[i] + m_gap;
    }
}

// ---------------------------------------------------------------------------------------------

PdfWrap::PdfWrap(std::vector<PdfBlockPtr> children, qreal spacing, qreal lineSpacing, Qt::Alignment alignment)
    : m_children(std::move(children)), m_spacing(spacing), m_lineSpacing(lineSpacing), m_alignment(alignment)
{
}

// Places children relative to the wrap's own top left corner, and serves both heightFor() and
// paint(). The entries point at blocks owned by m_children and are only good while those live.
std::vector<PdfWrap::Placed> PdfWrap::place(qreal width) const
{
    std::vector<Placed> placed;
    size_t lineStart = 0;
    qreal x = 0;
    qreal y = 0;
    qreal lineHeight = 0;
    auto finishLine = [&] {
        // Shift the finished line for centred or right alignment.
        const qreal used = x > 0 ? x - m_spacing : 0;
        qreal shift = 0;
        if (m_alignment & Qt::AlignHCenter)
            shift = (width - used) / 2;
        else if (m_alignment & Qt::AlignRight)
            shift = width - used;
        for (size_t k = lineStart; k < placed.size(); ++k)
            placed[k].rect.translate(std::max<qreal>(shift, 0), 0);
        lineStart = placed.size();
    };
    for (const PdfBlockPtr &child : m_children) {
        // A child without a natural width takes a full line, and a wider one is narrowed to the
        // line.
        const qreal w = std::min(child->naturalWidth().value_or(width), width);
        // `x > 0` keeps the first child of a line where it is instead of leaving an empty line
        // above it.
        if (x > 0 && x + w > width + 0.001) {
            // Must run before `x` is reset, because the alignment is worked out from it.
            finishLine();
            x = 0;
            y += lineHeight + m_lineSpacing;
            lineHeight = 0;
        }
        const qreal h = child->heightFor(w);
        placed.push_back({child.get(), QRectF(x, y, w, h)});
        x += w + m_spacing;
        lineHeight = std::max(lineHeight, h);
    }
    // The loop only finishes a line when another follows, so the last one is aligned here.
    finishLine();
    return placed;
}

qreal PdfWrap::heightFor(qreal width) const
{
    // Takes the lowest edge of all children, as the last one placed may be shorter than its
    // neighbours. Without children the height is 0.
    qreal bottom = 0;
    for (const Placed &p : place(width))
        bottom = std::max(bottom, p.rect.bottom());
    return bottom;
}

void PdfWrap::paint(QPainter &painter, const QRectF &rect) const
{
    for (const Placed &p : place(rect.width()))
        p.block->paint(painter, p.rect.translated(rect.topLeft()));
}

// ---------------------------------------------------------------------------------------------

void PdfPainted::paint(QPainter &painter, const QRectF &rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing gets the fixed size, not the size of `rect`, and its changes to the painter's
    // state are undone afterwards.
    m_painter(painter, QRectF(rect.topLeft(), m_size));
    painter.restore();
}
