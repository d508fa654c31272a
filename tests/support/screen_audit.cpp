#include "screen_audit.h"

#include "quick_view_support.h"

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace screen_audit {

namespace {

// What a user presses, drags or types into.
bool isControl(const QQuickItem *item)
{
    for (const char *kind : {"QQuickAbstractButton", "QQuickComboBox", "QQuickSlider", "QQuickRangeSlider", "QQuickSpinBox",
                             "QQuickTextInput", "QQuickTextEdit", "QQuickDial", "QQuickTumbler"})
        if (item->inherits(kind))
            return true;
    return false;
}

bool isIconGlyph(const QQuickItem *item)
{
    return item->property("font").value<QFont>().family() == QLatin1String("Material Icons");
}

// Children in the order they are drawn: by z, those of equal z in declaration order.
QList<QQuickItem *> paintOrder(const QQuickItem *item)
{
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    return children;
}

QRectF sceneBox(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// A text field that can be typed into: it marks the focus by its caret and a thicker underline
// alone, which hardly stand out from its own line, so the focus ring goes round it as round any
// control.
bool isTypedInto(const QQuickItem *control)
{
    return (control->inherits("QQuickTextInput") || control->inherits("QQuickTextEdit")) && !control->property("readOnly").toBool();
}

// Whether a focus ring shows round `control`: one of its own, or one that an item round it draws
// over its whole box.
bool ringShownRound(const QQuickItem *control)
{
    const auto shownRing = [](const QQuickItem *ring) { return ring->isVisible() && ring->objectName() == QLatin1String("focusRing"); };
    // Its own: among the items it draws (a ring put in by code has no QObject parent there).
    const std::function<bool(const QQuickItem *)> holdsRing = [&](const QQuickItem *item) {
        const QList<QQuickItem *> children = item->childItems();
        return std::any_of(children.cbegin(), children.cend(), [&](const QQuickItem *child) { return shownRing(child) || holdsRing(child); });
    };
    if (holdsRing(control))
        return true;
    const QRectF box = sceneBox(control).adjusted(1, 1, -1, -1);
    int levels = 0;
    for (const QQuickItem *up = control->parentItem(); up && levels < 3; up = up->parentItem(), ++levels)
        for (const QQuickItem *child : up->childItems())
            if (shownRing(child) && sceneBox(child).contains(box))
                return true;
    return false;
}

// Where a text's glyphs are drawn, in the scene. A Text's bounding box is its laid-out lines
// aligned in its whole width and height, without its padding: a label with padding (a dialog's
// title) draws them that far inside.
QRectF glyphBox(const QQuickItem *item)
{
    // A field scrolls its text inside itself: one that clips shows no more than its own box.
    if (item->inherits("QQuickTextInput") && item->clip())
        return item->mapRectToScene(item->boundingRect() & QRectF(0, 0, item->width(), item->height()));
    if (!item->inherits("QQuickText"))
        return item->mapRectToScene(item->boundingRect());
    const double left = item->property("leftPadding").toDouble();
    const double right = item->property("rightPadding").toDouble();
    const double top = item->property("topPadding").toDouble();
    const double bottom = item->property("bottomPadding").toDouble();
    const QRectF lines = item->boundingRect();
    const auto place = [](double room, double size, bool atEnd, bool centred) {
        return atEnd ? room - size : centred ? (room - size) / 2 : 0.0;
    };
    const int h = item->property("effectiveHorizontalAlignment").toInt();
    const int v = item->property("verticalAlignment").toInt();
    const double x = left + place(item->width() - left - right, lines.width(), h == Qt::AlignRight, h == Qt::AlignHCenter);
    const double y = top + place(item->height() - top - bottom, lines.height(), v == Qt::AlignBottom, v == Qt::AlignVCenter);
    return item->mapRectToScene(QRectF(x, y, lines.width(), lines.height()));
}

bool meaningful(const QRectF &box)
{
    return box.width() > 1.0 && box.height() > 1.0;
}

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb colour)
{
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

// The colour most of the box is painted in: the pixels of the most frequent coarse shade, averaged.
QRgb backgroundOf(const QImage &image, const QRect &box)
{
    QHash<int, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            ++counts[(qRed(p) >> 4) << 8 | (qGreen(p) >> 4) << 4 | (qBlue(p) >> 4)];
        }
    int best = 0, bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (((qRed(p) >> 4) << 8 | (qGreen(p) >> 4) << 4 | (qBlue(p) >> 4)) == best) {
                r += qRed(p);
                g += qGreen(p);
                b += qBlue(p);
                ++n;
            }
        }
    return n == 0 ? qRgb(0, 0, 0) : qRgb(int(r / n), int(g / n), int(b / n));
}

// The ink a text's glyphs are drawn in, read from the pixels: of the box's pixels, the one that
// stands out most from `background` (the edges of glyphs blend into the ground; their stems are
// drawn in the ink itself).
QRgb inkOf(const QImage &image, const QRect &box, QRgb background)
{
    QRgb ink = background;
    double best = 1.0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (const double ratio = contrastRatio(p, background); ratio > best) {
                best = ratio;
                ink = p;
            }
        }
    return ink;
}

QString typeName(const QQuickItem *item)
{
    QString name = QString::fromLatin1(item->metaObject()->className());
    const qsizetype cut = name.indexOf(QLatin1String("_QMLTYPE_"));
    if (cut >= 0)
        name.truncate(cut);
    if (name.startsWith(QLatin1String("QQuick")))
        name.remove(0, 6);
    return name;
}

} // namespace

bool inDisabledItem(const QQuickItem *text)
{
    for (const QQuickItem *up = text; up; up = up->parentItem())
        if (!up->isEnabled())
            return true;
    return false;
}

bool readableWholeInItsTip(const QQuickItem *text)
{
    const QString whole = text->property("text").toString();
    if (whole.isEmpty())
        return false;
    // An item's attached ToolTip is a child object of that item.
    for (const QQuickItem *up = text; up; up = up->parentItem()) {
        for (const QObject *child : up->children())
            if (child->inherits("QQuickToolTipAttached") && child->property("text").toString().contains(whole))
                return true;
        if (isControl(up))
            break;
    }
    return false;
}

double contrastRatio(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString describe(const QQuickItem *item)
{
    QString text = typeName(item);
    const QVariant shown = item->property("text");
    if (shown.isValid() && !shown.toString().isEmpty() && !isIconGlyph(item))
        text += QStringLiteral(" '%1'").arg(shown.toString().left(40).replace(u'\n', u' '));
    else if (!item->objectName().isEmpty())
        text += QStringLiteral(" '%1'").arg(item->objectName());
    for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem())
        if (!up->objectName().isEmpty()) {
            text += QStringLiteral(" (in %1)").arg(up->objectName());
            break;
        }
    return text;
}

Scene::Scene(QQuickWindow *window)
    : m_window(window), m_windowBox(QPointF(0, 0), QSizeF(window->size()))
{
    visit(window->contentItem(), 1.0, m_windowBox, false);
}

namespace {

// What a full-window fill covers the screen for: the prompt it is the ground of (its cover and its
// card side by side inside it), else the fill itself and what it holds.
const QQuickItem *coverOwner(const QQuickItem *cover)
{
    for (const QQuickItem *up = cover->parentItem(); up; up = up->parentItem())
        if (up->inherits("ScreenPrompt"))
            return up;
    return cover;
}

} // namespace

void Scene::cover(QQuickItem *coverItem, const QRectF &box, bool hidesAll)
{
    const qsizetype before = m_shown.size();
    m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(),
                                 [&](const Shown &s) { return hidesAll || s.box.intersects(box); }),
                  m_shown.end());
    if (hidesAll) {
        m_covers.clear();
        if (m_shown.size() != before)
            m_covers.append(coverItem);
    }
}

void Scene::visit(QQuickItem *item, double opacity, QRectF clip, bool inPopupLayer)
{
    if (!item->isVisible())
        return;
    opacity *= item->opacity();
    if (opacity < 0.05)
        return;
    const QRectF box = sceneBox(item);
    const QRectF clipped = box & clip;
    inPopupLayer = inPopupLayer || item->inherits("QQuickOverlay");

    // A popup hides what lies under it; so does a fill over the whole window.
    if (item->inherits("QQuickPopupItem") && meaningful(clipped))
        cover(item, clipped, false);
    // A popup's dim (a fill of the popup layer) says that what lies beneath waits: the platform's
    // dialogs dim by half of a shadow, a shade lighter than the style's own dim.
    if (item->inherits("QQuickRectangle")) {
        const QColor fill = item->property("color").value<QColor>();
        const bool dim = item->parentItem() && item->parentItem()->inherits("QQuickOverlay");
        if (fill.alphaF() * opacity >= (dim ? 0.45 : 0.5)
            && clipped.width() * clipped.height() >= 0.95 * m_windowBox.width() * m_windowBox.height())
            cover(item, clipped, true);
    }

    if (item->inherits("QQuickRectangle") && item->property("gradient").value<QObject *>() == nullptr
        && item->property("color").value<QColor>().alphaF() * opacity >= 0.99)
        m_backdrops.append({item, m_drawn++});

    // What a field holds is read as any text is (its box is the field's).
    const bool textual = item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
    const bool text = textual && !item->property("text").toString().trimmed().isEmpty();
    const bool control = isControl(item);
    if (text || control) {
        const QRectF shape = text && !control ? glyphBox(item) : box;
        const QRectF seen = shape & clip;
        if (meaningful(seen)) {
            const bool icon = text && isIconGlyph(item);
            m_shown.append({.item = item, .box = seen, .text = text && !icon, .icon = icon, .control = control,
                            .opacity = opacity, .inPopupLayer = inPopupLayer, .order = m_drawn++});
            if (!inPopupLayer)
                for (const QQuickItem *c : std::as_const(m_covers))
                    if (!coverOwner(c)->isAncestorOf(item))
                        m_overCovers.append(describe(item) + QStringLiteral(" is drawn over ") + describe(c));
        }
    }

    const QRectF inner = item->clip() ? clipped : clip;
    for (QQuickItem *child : paintOrder(item))
        visit(child, opacity, inner, inPopupLayer);
}

QStringList Scene::overlaps() const
{
    const auto controlRound = [](const QQuickItem *item) -> const QQuickItem * {
        for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem())
            if (isControl(up))
                return up;
        return nullptr;
    };
    // The later item stands on an opaque backdrop of its own, drawn after the earlier one, that
    // hides their overlap: both parts of one control, which draws them so.
    const auto onItsBackdrop = [&](qsizetype earlier, qsizetype later, const QRectF &both) {
        const QQuickItem *control = controlRound(m_shown[later].item);
        if (!control || control != controlRound(m_shown[earlier].item))
            return false;
        return std::any_of(m_backdrops.cbegin(), m_backdrops.cend(), [&](const std::pair<QQuickItem *, qsizetype> &backdrop) {
            const QQuickItem *r = backdrop.first;
            return backdrop.second > m_shown[earlier].order && r->isAncestorOf(m_shown[later].item) && control->isAncestorOf(r)
                && !r->isAncestorOf(m_shown[earlier].item) && sceneBox(r).contains(both);
        });
    };
    QStringList found;
    for (qsizetype i = 0; i < m_shown.size(); ++i)
        for (qsizetype j = i + 1; j < m_shown.size(); ++j) {
            const Shown &a = m_shown[i], &b = m_shown[j];
            if (a.item->isAncestorOf(b.item) || b.item->isAncestorOf(a.item))
                continue;
            const QRectF both = a.box & b.box;
            if (meaningful(both) && !onItsBackdrop(i, j, both))
                found.append(describe(a.item) + QStringLiteral(" overlaps ") + describe(b.item));
        }
    return found;
}

QStringList Scene::elided(const std::function<bool(const QQuickItem *)> &allowed) const
{
    QStringList found;
    for (const Shown &s : m_shown) {
        if (!s.text || (allowed && allowed(s.item)))
            continue;
        if (s.item->property("truncated").toBool()) {
            found.append(describe(s.item) + QStringLiteral(" is cut"));
            continue;
        }
        // Laid out narrower than its lines, or lower by half a line or more, without an ellipsis,
        // and what does not fit cut off: by the text's own clip, by an item that clips between it
        // and the nearest view that scrolls (a card in a list), or, outside any such view, by the
        // window's edge. The view's own edge does not count: scrolling brings the rest back.
        // (A box a few pixels lower than its line only loses the line's leading; what it draws
        // over its neighbours is an overlap.)
        if (!s.item->inherits("QQuickText"))
            continue;
        const QRectF own = sceneBox(s.item);
        const QRectF glyphs = glyphBox(s.item);
        const double line = glyphs.height() / std::max(1, s.item->property("lineCount").toInt());
        const double wider = std::max(0.0, own.left() - glyphs.left()) + std::max(0.0, glyphs.right() - own.right());
        const double higher = std::max(0.0, own.top() - glyphs.top()) + std::max(0.0, glyphs.bottom() - own.bottom());
        QRectF kept = s.item->clip() ? glyphs & own : glyphs;
        bool scrolls = false;
        for (const QQuickItem *up = s.item->parentItem(); up && !scrolls; up = up->parentItem()) {
            scrolls = up->inherits("QQuickFlickable");
            if (up->clip() && !scrolls)
                kept &= sceneBox(up);
        }
        if (!scrolls)
            kept &= m_windowBox;
        const bool clippedAway = kept.width() < glyphs.width() - 1 || kept.height() < glyphs.height() - line / 2;
        if ((wider > 1 || higher >= line / 2) && clippedAway)
            found.append(describe(s.item) + QStringLiteral(" is cut: drawn past its box (%1x%2 in %3x%4)")
                                                .arg(glyphs.width(), 0, 'f', 0)
                                                .arg(glyphs.height(), 0, 'f', 0)
                                                .arg(s.item->width(), 0, 'f', 0)
                                                .arg(s.item->height(), 0, 'f', 0));
    }
    return found;
}

namespace {

// Whether `point` lies inside `box` with its corners rounded by `radius`.
bool insideRounded(const QRectF &box, double radius, QPointF point)
{
    if (!box.contains(point))
        return false;
    radius = std::min({radius, box.width() / 2, box.height() / 2});
    const double cx = std::clamp(point.x(), box.left() + radius, box.right() - radius);
    const double cy = std::clamp(point.y(), box.top() + radius, box.bottom() - radius);
    return std::hypot(point.x() - cx, point.y() - cy) <= radius;
}

// The rounding of what a card draws: its own radius, or that of a control's background.
double radiusOf(const QQuickItem *card)
{
    if (card->inherits("QQuickRectangle"))
        return card->property("radius").toReal();
    if (const auto *background = card->property("background").value<QQuickItem *>();
        background && background->inherits("QQuickRectangle"))
        return background->property("radius").toReal();
    return 0;
}

} // namespace

QStringList Scene::runPastTheirCards() const
{
    const auto holds = [](const QQuickItem *up) {
        if (isControl(up) || up->inherits("QQuickControl"))
            return true;
        if (!up->inherits("QQuickRectangle"))
            return false;
        const auto *border = up->property("border").value<QObject *>();
        return up->property("color").value<QColor>().alpha() > 0
            || (border && border->property("width").toReal() > 0 && border->property("color").value<QColor>().alpha() > 0);
    };
    QStringList found;
    for (const Shown &s : m_shown) {
        if (!s.text)
            continue;
        // Only what shows: a view that clips between the text and a card (a scrolled list) hides
        // the rest. Every card round the text holds it: a chip that runs past the box it stands
        // in takes its text along.
        QRectF glyphs = glyphBox(s.item);
        for (const QQuickItem *card = s.item->parentItem(); card && !glyphs.isEmpty(); card = card->parentItem()) {
            if (holds(card)) {
                const QRectF edge = sceneBox(card).adjusted(-1, -1, 1, 1);
                const double radius = radiusOf(card);
                const QPointF corners[] = {glyphs.topLeft(), glyphs.topRight(), glyphs.bottomLeft(), glyphs.bottomRight()};
                if (!std::all_of(std::begin(corners), std::end(corners), [&](QPointF p) { return insideRounded(edge, radius, p); })) {
                    found.append(describe(s.item) + QStringLiteral(" runs past the edge of ") + describe(card));
                    break;
                }
            }
            if (card->clip())
                glyphs = glyphs.intersected(sceneBox(card));
        }
    }
    return found;
}

namespace {

// Every tooltip of the window: its own, and the attached tooltips' shared one (the engine's).
QList<QObject *> toolTipsOf(QQuickWindow *window)
{
    QList<QObject *> tips;
    auto collect = [&](QObject *root) {
        for (QObject *o : root->findChildren<QObject *>())
            if (o->inherits("QQuickToolTip") && !tips.contains(o))
                tips.append(o);
    };
    collect(window);
    // The engine of the window's content: a view's root item may be no QObject child of it.
    QQmlEngine *engine = qmlEngine(window) ? qmlEngine(window) : qmlEngine(window->contentItem());
    for (const QQuickItem *item : window->contentItem()->childItems())
        if (!engine)
            engine = qmlEngine(item);
    for (const QObject *o : window->contentItem()->findChildren<QObject *>())
        if (!engine)
            engine = qmlEngine(o);
    if (engine)
        collect(engine);
    return tips;
}

} // namespace

QStringList Scene::strayToolTips() const
{
    const QList<QObject *> tips = toolTipsOf(m_window);
    QStringList found;
    for (QObject *tip : tips) {
        if (!tip->property("visible").toBool())
            continue;
        auto *owner = qobject_cast<QQuickItem *>(tip->property("parent").value<QObject *>());
        const bool held = owner && owner->isVisible() && (owner->property("hovered").toBool() || owner->hasActiveFocus());
        if (!held)
            found.append(QStringLiteral("tooltip '%1' stays shown for %2")
                             .arg(tip->property("text").toString(), owner ? describe(owner) : QStringLiteral("nothing")));
    }
    return found;
}

QStringList Scene::unmarkedFocus() const
{
    const QQuickItem *control = m_window->activeFocusItem();
    while (control && !isControl(control))
        control = control->parentItem();
    if (control && isTypedInto(control) && control->hasActiveFocus()) {
        if (ringShownRound(control))
            return {};
        return {describe(control) + QStringLiteral(" has the keyboard's focus without a focus ring (a caret and an underline alone)")};
    }
    if (!control || !control->property("visualFocus").toBool() || control->inherits("QQuickTextInput")
        || control->inherits("QQuickTextEdit"))
        return {};
    const QList<QQuickItem *> rings = control->findChildren<QQuickItem *>(QStringLiteral("focusRing"));
    if (std::any_of(rings.cbegin(), rings.cend(), [](const QQuickItem *ring) { return ring->isVisible(); }))
        return {};
    return {describe(control) + QStringLiteral(" has the keyboard's focus without a focus ring")};
}

namespace {
// The share of a text's contrast below which the window shows it changed by what lies over it.
constexpr double kRenderedShare = 0.75;
} // namespace

QStringList Scene::lowContrast(const std::function<bool(const QQuickItem *)> &inactive) const
{
    return lowContrastOn(m_window->grabWindow(), inactive);
}

QStringList Scene::lowContrastOn(const QImage &picture, const std::function<bool(const QQuickItem *)> &inactive) const
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const double scale = image.width() / m_windowBox.width();
    const auto pixelsOf = [&](const QRectF &box) {
        return QRectF(box.x() * scale, box.y() * scale, box.width() * scale, box.height() * scale).toAlignedRect() & image.rect();
    };
    const auto neededFor = [](const QFont &font) {
        const double pixelSize = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
        const bool large = pixelSize >= 24.0 || (font.weight() >= QFont::Bold && pixelSize >= 18.66);
        return large ? 3.0 : 4.5;
    };
    const auto over = [](const QColor &ink, double opacity, QRgb background) {
        const double alpha = ink.alphaF() * opacity;
        return qRgb(int(std::lround(ink.red() * alpha + qRed(background) * (1 - alpha))),
                    int(std::lround(ink.green() * alpha + qGreen(background) * (1 - alpha))),
                    int(std::lround(ink.blue() * alpha + qBlue(background) * (1 - alpha))));
    };
    // A text that a scrolling view cuts at its edge shows part of itself over what the view's
    // edge draws (its focus ring, a shadow): it is judged once scrolled into view.
    const auto cutByAScrollingView = [](const Shown &s) {
        const QRectF whole = glyphBox(s.item);
        if (s.box.width() * s.box.height() >= 0.95 * whole.width() * whole.height())
            return false;
        for (const QQuickItem *up = s.item->parentItem(); up; up = up->parentItem())
            if (up->inherits("QQuickFlickable"))
                return true;
        return false;
    };
    QStringList found;
    for (const Shown &s : m_shown) {
        if (!s.text || (inactive && inactive(s.item)) || cutByAScrollingView(s))
            continue;
        const QRect pixels = pixelsOf(s.box);
        if (pixels.width() < 2 || pixels.height() < 2)
            continue;
        const QRgb background = backgroundOf(image, pixels);
        const QRgb drawn = over(s.item->property("color").value<QColor>(), s.opacity, background);
        const double needed = neededFor(s.item->property("font").value<QFont>());
        // The colour the text asks for, over its ground; and what the window shows of it, which
        // something drawn over it (a veil, a fading layer) may have changed. The window's reading
        // counts when the text is shown whole (a text cut by its view may show none of its ink)
        // and falls well below what its colour asks: the smoothed edges of small glyphs read a
        // little under their ink. A text of no letter or figure (a dash in an empty cell) has no
        // stem that shows its ink whole: its colour alone is judged.
        const double ratio = contrastRatio(drawn, background);
        const QRectF whole = glyphBox(s.item);
        const bool shownWhole = s.box.width() * s.box.height() >= 0.95 * whole.width() * whole.height();
        const QString shownText = s.item->property("text").toString();
        const bool hasStems = std::any_of(shownText.cbegin(), shownText.cend(), [](QChar c) { return c.isLetterOrNumber(); });
        const QRgb rendered = shownWhole && hasStems ? inkOf(image, pixels, background) : drawn;
        const double renderedRatio = contrastRatio(rendered, background);
        if (ratio < needed)
            found.append(QStringLiteral("%1: %2 on %3 is %4:1 (needs %5:1)")
                             .arg(describe(s.item), QColor(drawn).name(), QColor(background).name())
                             .arg(ratio, 0, 'f', 2)
                             .arg(needed, 0, 'f', 1));
        else if (renderedRatio < needed && renderedRatio < kRenderedShare * ratio)
            found.append(QStringLiteral("%1: drawn %2 on %3 in the window, %4:1 (needs %5:1)")
                             .arg(describe(s.item), QColor(rendered).name(), QColor(background).name())
                             .arg(renderedRatio, 0, 'f', 2)
                             .arg(needed, 0, 'f', 1));
        // A field that holds text hides its hint, which shows on the same ground once it is
        // emptied: judged in its own colour there.
        const QString hint = s.item->property("placeholderText").toString();
        if (s.control && !hint.trimmed().isEmpty()) {
            const QRgb hintDrawn = over(s.item->property("placeholderTextColor").value<QColor>(), s.opacity, background);
            if (const double hintRatio = contrastRatio(hintDrawn, background); hintRatio < needed)
                found.append(QStringLiteral("%1: its hint '%2', %3 on %4, is %5:1 (needs %6:1)")
                                 .arg(describe(s.item), hint.left(40), QColor(hintDrawn).name(), QColor(background).name())
                                 .arg(hintRatio, 0, 'f', 2)
                                 .arg(needed, 0, 'f', 1));
        }
    }
    return found;
}

QStringList Scene::layoutFaults(const std::function<bool(const QQuickItem *)> &mayElide) const
{
    return overlaps() + drawnOverCovers() + elided(mayElide) + strayToolTips() + unmarkedFocus();
}

// ---- The Tab chain's walk ----

namespace {

// A box that holds controls and works them by keys while it has the focus itself; a list view
// whose arrow keys move the focus from row to row (its key navigation on) is one.
bool worksItsPartsByKeys(const QQuickItem *item)
{
    for (const char *kind : {"QQuickContainer", "QQuickComboBox", "QQuickSpinBox", "QQuickTumbler"})
        if (item->inherits(kind))
            return true;
    return item->inherits("QQuickListView") && item->property("keyNavigationEnabled").toBool();
}

// What a user clicks: a control, unless it is a text that cannot be edited.
bool takesAClick(const QQuickItem *item)
{
    if (!isControl(item))
        return false;
    if ((item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) && item->property("readOnly").toBool())
        return false;
    return true;
}

// The popup items of the window in the order they are stacked, the top-most last.
QList<QQuickItem *> popupItems(QQuickItem *root)
{
    QList<QQuickItem *> found;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (item->inherits("QQuickPopupItem")) {
            found.append(item);
            return;
        }
        for (QQuickItem *child : paintOrder(item))
            walk(child);
    };
    walk(root);
    return found;
}

// An item over the whole window that takes every press on it (a backdrop under a prompt, a cover
// under a card): what is drawn beneath it cannot be clicked, and what it holds is all that can.
bool takesEveryPress(const QQuickItem *item, const QRectF &windowBox)
{
    if (!sceneBox(item).contains(windowBox))
        return false;
    for (const QQuickItem *child : item->childItems())
        if (child->inherits("QQuickMouseArea") && child->isVisible() && child->isEnabled() && sceneBox(child).contains(windowBox))
            return true;
    return false;
}

// The top-most shown item that takes every press, in paint order; null when there is none.
QQuickItem *topPressCover(QQuickItem *root, const QRectF &windowBox)
{
    QQuickItem *top = nullptr;
    std::function<void(QQuickItem *, double)> walk = [&](QQuickItem *item, double opacity) {
        if (!item->isVisible() || !item->isEnabled() || item->inherits("QQuickPopupItem"))
            return;
        opacity *= item->opacity();
        if (opacity < 0.05)
            return;
        if (takesEveryPress(item, windowBox))
            top = item;
        for (QQuickItem *child : paintOrder(item))
            walk(child, opacity);
    };
    walk(root, 1);
    return top;
}

// The item the shown controls are looked for in: the top-most open modal popup's, else the top-most
// cover that takes every press (a modal card that is no popup), else the whole scene.
QQuickItem *activeLayer(QQuickWindow *window)
{
    QQuickItem *root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    QQuickItem *top = root;
    if (QQuickItem *cover = topPressCover(window->contentItem(), QRectF(QPointF(0, 0), QSizeF(window->size()))))
        top = cover;
    for (QQuickItem *popupItem : popupItems(root)) {
        QObject *popup = popupItem->parent();
        if (popup && popupItem->isVisible() && popup->property("opened").toBool() && popup->property("modal").toBool())
            top = popupItem;
    }
    return top;
}

// The shown, enabled controls that take a click under `layer`. What a vertical scrolling view hides
// above or below counts as shown: the view scrolls to the control that takes the focus.
QList<QQuickItem *> clickableControls(QQuickWindow *window, QQuickItem *layer)
{
    const QRectF windowBox(QPointF(0, 0), QSizeF(window->size()));
    QList<QQuickItem *> found;
    std::function<void(QQuickItem *, double, QRectF)> visit = [&](QQuickItem *item, double opacity, QRectF clip) {
        if (!item->isVisible() || !item->isEnabled())
            return;
        opacity *= item->opacity();
        if (opacity < 0.05)
            return;
        const QRectF box = sceneBox(item);
        if (takesAClick(item) && meaningful(box & clip))
            found.append(item);
        QRectF inner = item->clip() ? (clip & box) : clip;
        if (item->inherits("QQuickFlickable") && item->property("contentHeight").toReal() > item->height() + 0.5) {
            inner.setTop(-1e7);
            inner.setBottom(1e7);
        }
        for (QQuickItem *child : paintOrder(item))
            visit(child, opacity, inner);
    };
    double opacity = 1;
    QRectF clip = windowBox;
    for (QQuickItem *up = layer->parentItem(); up; up = up->parentItem())
        opacity *= up->opacity();
    visit(layer, opacity, clip);
    return found;
}

// The control an item that has the focus belongs to (a text field's inner input, say), or the item.
QQuickItem *controlOf(QQuickItem *item)
{
    for (QQuickItem *up = item; up; up = up->parentItem())
        if (isControl(up))
            return up;
    return item;
}

// Whether a button (or another Tab stop) shows icon glyphs and no text of words: what it does is
// told by its tooltip alone.
bool showsAnIconAlone(const QQuickItem *control)
{
    if (!control->inherits("QQuickAbstractButton") && !control->activeFocusOnTab())
        return false;
    bool icon = false;
    std::function<bool(const QQuickItem *)> words = [&](const QQuickItem *item) {
        if (!item->isVisible() || item->opacity() < 0.05)
            return false;
        if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty()) {
            if (!isIconGlyph(item))
                return true;
            icon = true;
        }
        // What a field holds is words too (its placeholder goes as the user types).
        if ((item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) && !item->property("text").toString().trimmed().isEmpty())
            return true;
        for (const QQuickItem *child : item->childItems())
            if (words(child))
                return true;
        return false;
    };
    return !words(control) && icon;
}

// Whether a tooltip with a text stands shown for `control`: the attached one, or one declared
// inside the control (a view made without an object parent is found through it).
bool namedByATip(QQuickWindow *window, const QQuickItem *control)
{
    QList<QObject *> tips = toolTipsOf(window);
    for (QObject *own : control->findChildren<QObject *>())
        if (own->inherits("QQuickToolTip"))
            tips.append(own);
    for (QObject *tip : std::as_const(tips))
        if (tip->property("visible").toBool() && !tip->property("text").toString().trimmed().isEmpty()
            && tip->property("parent").value<QObject *>() == control)
            return true;
    return false;
}

// A tip of the control's own that names it for a while as it takes the focus, then goes (the
// kit's): the sole stop of a chain, which Tab leaves where it is, showed it as the focus came.
bool namesItselfForAWhile(const QQuickItem *control)
{
    const QList<QObject *> own = control->findChildren<QObject *>(Qt::FindDirectChildrenOnly);
    return std::any_of(own.cbegin(), own.cend(), [](const QObject *tip) {
        return tip->inherits("QQuickToolTip") && tip->property("timeout").toInt() > 0
            && !tip->property("text").toString().trimmed().isEmpty();
    });
}

bool reachedBy(const QQuickItem *control, const QList<QPointer<QQuickItem>> &reached)
{
    for (const QPointer<QQuickItem> &r : reached) {
        if (!r)
            continue;
        if (r == control || control->isAncestorOf(r))
            return true;
        if (r->isAncestorOf(control) && worksItsPartsByKeys(r))
            return true;
        for (const QQuickItem *up = control->parentItem(); up && up != r; up = up->parentItem())
            if (worksItsPartsByKeys(up) && up->isAncestorOf(r))
                return true;
    }
    return false;
}

// How far round a control its focus mark may stand: a ring kept clear of a white border (a
// player's photo) lies up to about 10 pixels out.
constexpr double kMarkReach = 12;

// The window as drawn once the item's surroundings stopped changing (a focus fade ran its course),
// or after a second at most when something there keeps moving (a spinner beside it).
QImage settledPicture(QQuickWindow *window, QQuickItem *item)
{
    QImage last = window->grabWindow();
    if (!item)
        return last;
    const QRect region = sceneBox(item).adjusted(-kMarkReach, -kMarkReach, kMarkReach, kMarkReach).toAlignedRect() & last.rect();
    QElapsedTimer since, overall;
    since.start();
    overall.start();
    while (overall.elapsed() < 1000) {
        QEventLoop loop;
        QTimer::singleShot(16, &loop, &QEventLoop::quit);
        loop.exec();
        QImage now = window->grabWindow();
        if (region.isEmpty() || now.size() != last.size() || now.copy(region) != last.copy(region))
            since.restart();
        last = std::move(now);
        if (since.elapsed() >= 120)
            break;
    }
    return last;
}

// How many pixels round `box` (8 px beyond it) changed clearly between the picture with the focus
// and the one without: to a colour of 3:1 or more against the ground they had, which a user sees
// as a mark, unlike a ripple's or a hover's tint. What the next control's own mark changes round
// it (`nextBox`) is left out, unless the next item holds this one.
// With `byContrast` off, a pixel counts when one of its channels moved by a quarter of its range
// (the Tab walk's rule, which marks still to be made 3:1 pass).
qint64 markPixels(const QRectF &box, const QImage &focusedPicture, const QImage &leftPicture, const QRectF &nextBox,
                  bool byContrast = true)
{
    const QRect region = box.adjusted(-kMarkReach, -kMarkReach, kMarkReach, kMarkReach).toAlignedRect() & focusedPicture.rect();
    const QRect nextMark = nextBox.isEmpty() || nextBox.contains(box) ? QRect() : nextBox.adjusted(-kMarkReach, -kMarkReach, kMarkReach, kMarkReach).toAlignedRect();
    const auto clearlyChanged = [byContrast](QRgb a, QRgb b) {
        if (byContrast)
            return contrastRatio(a, b) >= 3.0;
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) >= 64;
    };
    qint64 changed = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (!nextMark.contains(x, y) && clearlyChanged(focusedPicture.pixel(x, y), leftPicture.pixel(x, y)))
                ++changed;
    return changed;
}

} // namespace

QString focusMarkMissing(QQuickWindow *window)
{
    QPointer<QQuickItem> holder = window->activeFocusItem();
    if (!holder)
        return QStringLiteral("nothing has the focus");
    QQuickItem *control = controlOf(holder);
    if (isTypedInto(control))
        return ringShownRound(control) ? QString() : describe(control) + QStringLiteral(": holds the focus with no focus ring round it (a caret and an underline alone)");
    if (control->inherits("QQuickTextInput") || control->inherits("QQuickTextEdit"))
        return {};
    const QRectF box = sceneBox(control);
    const QImage focused = settledPicture(window, control);
    QTest::keyClick(window, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QQuickItem *next = window->activeFocusItem();
    const QImage left = settledPicture(window, control);
    const qint64 changed = focused.size() == left.size() && sceneBox(control) == box
        ? markPixels(box, focused, left, next ? sceneBox(next) : QRectF())
        : qint64(box.width() + box.height());
    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    if (changed >= qint64(box.width() + box.height()))
        return {};
    return describe(control) + QStringLiteral(": holds the focus with no mark of 3:1 round it (%1 pixels changed as Tab moved on)").arg(changed);
}

QStringList TabWalk::findings() const
{
    QStringList all;
    for (const QString &control : neverReached)
        all.append(QStringLiteral("never reached by Tab: ") + control);
    for (const QString &control : unmarked)
        all.append(QStringLiteral("no visible focus mark: ") + control);
    for (const QString &control : unnamed)
        all.append(QStringLiteral("no name on focus: ") + control);
    for (const QString &view : wholeViews)
        all.append(QStringLiteral("a Tab stop of its own before the controls it holds: ") + view);
    for (const QString &cover : focusCovered)
        all.append(QStringLiteral("the focus mark hidden or cut: ") + cover);
    for (const QString &text : unreadableFocused)
        all.append(QStringLiteral("under AA with the focus: ") + text);
    if (!wrapped)
        all.append(QStringLiteral("the Tab chain never came round: ") + stoppedBecause);
    return all;
}

QString TabWalk::faults() const
{
    QString text;
    if (!wrapped)
        text += QStringLiteral("the Tab chain never came round: ") + stoppedBecause + QLatin1Char('\n');
    if (!neverReached.isEmpty())
        text += QStringLiteral("never reached by Tab:\n  ") + neverReached.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
    if (!unmarked.isEmpty())
        text += QStringLiteral("reached without a visible focus mark:\n  ") + unmarked.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
    if (!unnamed.isEmpty())
        text += QStringLiteral("an icon alone with no name on focus:\n  ") + unnamed.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
    if (!wholeViews.isEmpty())
        text += QStringLiteral("a Tab stop of its own before the controls it holds:\n  ") + wholeViews.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
    if (!focusCovered.isEmpty())
        text += QStringLiteral("the focus mark hidden or cut:\n  ") + focusCovered.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
    if (!unreadableFocused.isEmpty())
        text += QStringLiteral("under AA with the focus:\n  ") + unreadableFocused.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
    return text;
}

TabWalk walkTabChain(QQuickWindow *window, int maxTabs)
{
    TabWalk walk;
    if (!quick_view::activated(window))
        walk.stoppedBecause = QStringLiteral("the window was never activated");
    QQuickItem *layer = activeLayer(window);
    const QList<QQuickItem *> controls = clickableControls(window, layer);
    const QList<QPointer<QQuickItem>> candidates(controls.cbegin(), controls.cend());

    QList<QPointer<QQuickItem>> reached;
    QPointer<QQuickItem> current = window->activeFocusItem();
    // Focus on nothing in particular (the window's own content) is not a step of the chain.
    const bool startsInChain = current && current != window->contentItem() && (current == layer || layer->isAncestorOf(current));
    QPointer<QQuickItem> first = startsInChain ? current : nullptr;
    if (startsInChain) {
        reached.append(current);
        walk.chain.append(describe(controlOf(current)));
    }
    QImage picture = settledPicture(window, current);

    // Whether the control that held the focus in `focusedPicture` showed it: enough pixels round
    // it changed clearly (by a quarter of a channel's range, more than a ripple's or a hover's
    // tint) from how they look without the focus, as many as a line along half its edge would
    // colour. What the next control's own mark changes round it is left out (`nextBox`), unless
    // the next item holds this one.
    // A text field is judged by its ring (checkRing); a control that moved meanwhile is not judged.
    const auto checkMark = [&](QQuickItem *item, const QRectF &box, const QImage &focusedPicture, const QImage &leftPicture,
                               const QRectF &nextBox) {
        QQuickItem *control = controlOf(item);
        if (!(isControl(control) || worksItsPartsByKeys(control)) || control->inherits("QQuickTextInput")
            || control->inherits("QQuickTextEdit"))
            return;
        const QRect region = box.adjusted(-kMarkReach, -kMarkReach, kMarkReach, kMarkReach).toAlignedRect() & focusedPicture.rect();
        if (sceneBox(item) != box || region.isEmpty() || focusedPicture.size() != leftPicture.size())
            return;
        const qint64 changed = markPixels(box, focusedPicture, leftPicture, nextBox);
        if (changed < qint64(box.width() + box.height())) {
            // TARVEX_TAB_WALK_DIR keeps the two looks of each control found unmarked.
            if (const QByteArray folder = qgetenv("TARVEX_TAB_WALK_DIR"); !folder.isEmpty()) {
                const QString stem = QString::fromLocal8Bit(folder) + QLatin1Char('/') + control->objectName() + QStringLiteral("-%1").arg(changed);
                focusedPicture.copy(region).save(stem + QStringLiteral("-focused.png"));
                leftPicture.copy(region).save(stem + QStringLiteral("-left.png"));
            }
            const QString fault = describe(control) + QStringLiteral(": its look hardly changes as it takes the focus");
            if (!walk.unmarked.contains(fault))
                walk.unmarked.append(fault);
        }
    };

    // A text field shows it by the ring, judged while it holds the focus (its caret is no mark).
    const auto checkRing = [&](QQuickItem *item) {
        QQuickItem *control = item ? controlOf(item) : nullptr;
        if (!control || !isTypedInto(control) || ringShownRound(control))
            return;
        const QString fault = describe(control) + QStringLiteral(": holds the focus with no focus ring (a caret and an underline alone)");
        if (!walk.unmarked.contains(fault))
            walk.unmarked.append(fault);
    };
    if (startsInChain)
        checkRing(current);

    // The texts of the control that has the focus, on the window as it shows them focused.
    const auto checkFocusedLook = [&](QQuickItem *item, const QImage &focusedPicture) {
        QQuickItem *control = item ? controlOf(item) : nullptr;
        if (!control || control == window->contentItem())
            return;
        const auto notInControl = [control](const QQuickItem *text) {
            return inDisabledItem(text) || (text != control && !control->isAncestorOf(text));
        };
        for (const QString &fault : Scene(window).lowContrastOn(focusedPicture, notInControl))
            if (!walk.unreadableFocused.contains(fault))
                walk.unreadableFocused.append(fault);
    };

    // The item the chain came round to is judged after one more Tab.
    bool judgeAndStop = false;
    for (int tab = 0; tab < maxTabs; ++tab) {
        const QPointer<QQuickItem> before = current;
        const QRectF beforeBox = before ? sceneBox(before) : QRectF();
        // The focus the walk began with may have come without the keyboard, and shows no mark then.
        const bool cameByTab = tab > 0;
        QTest::keyClick(window, Qt::Key_Tab);
        QCoreApplication::processEvents();
        current = window->activeFocusItem();
        // Read as the focus comes, before the judging below: the kit's tip names its control for a
        // few seconds only, which a busy machine's judging of the focused look may outlast.
        QQuickItem *focusedControl = current ? controlOf(current) : nullptr;
        const bool namedAsItCame = focusedControl && namedByATip(window, focusedControl);
        QImage next = settledPicture(window, current);
        checkRing(current);
        checkFocusedLook(current, next);
        for (const QString &fault : focusCoveredBy(window) + focusRingFaults(window) + focusOutOfView(window))
            if (!walk.focusCovered.contains(fault))
                walk.focusCovered.append(fault);
        if (before && before != current && cameByTab)
            checkMark(before, beforeBox, picture, next, current ? sceneBox(current) : QRectF());
        picture = std::move(next);
        if (judgeAndStop)
            break;
        if (QQuickItem *control = current ? controlOf(current) : nullptr;
            control && showsAnIconAlone(control) && !(control == focusedControl && namedAsItCame)
            && !namedByATip(window, control) && !(current == before && namesItselfForAWhile(control))) {
            const QString fault = describe(control) + QStringLiteral(": an icon alone, with no name shown as it has the focus");
            if (!walk.unnamed.contains(fault))
                walk.unnamed.append(fault);
        }

        // The only control of its layer keeps the focus: the chain came round to it.
        if (current && current == before && current == first) {
            walk.wrapped = true;
            break;
        }
        if (!current || current == before) {
            walk.stoppedBecause = QStringLiteral("Tab moved the focus nowhere from %1").arg(before ? describe(before) : QStringLiteral("nothing"));
            break;
        }
        if (current != layer && !layer->isAncestorOf(current)) {
            walk.stoppedBecause = QStringLiteral("Tab left the top-most layer for %1").arg(describe(current));
            break;
        }
        if (!first) {
            first = current;
        } else if (current == first || reached.contains(current)) {
            walk.wrapped = true;
            // The walk's first item took the focus without Tab: now it has come by Tab, judge it.
            judgeAndStop = current == first && startsInChain;
            if (!judgeAndStop)
                break;
            continue;
        }
        reached.append(current);
        walk.chain.append(describe(controlOf(current)));
    }
    if (!walk.wrapped && walk.stoppedBecause.isEmpty())
        walk.stoppedBecause = QStringLiteral("the focus had not come round after %1 Tabs").arg(maxTabs);

    // A control the walk's own Tab hid (the immersive bar, which the scoring screen's bars take
    // the place of as the focus unfolds them) is no longer there to be reached.
    for (const QPointer<QQuickItem> &control : candidates)
        if (control && control->isVisible() && !reachedBy(control, reached))
            walk.neverReached.append(describe(control));
    for (const QPointer<QQuickItem> &view : std::as_const(reached))
        if (view && view->inherits("QQuickFlickable") && !worksItsPartsByKeys(view)
            && std::any_of(reached.cbegin(), reached.cend(), [&view](const QPointer<QQuickItem> &r) { return r && view->isAncestorOf(r); }))
            walk.wholeViews.append(describe(view));
    return walk;
}

} // namespace screen_audit

namespace screen_audit {

namespace {

bool isFlickable(const QQuickItem *item)
{
    return item->inherits("QQuickFlickable");
}

bool scrollsVertically(const QQuickItem *view)
{
    return view->property("contentHeight").toReal() > view->height() + 1;
}

// Where a text stands: whole in view, out of view (outside the window, or above or below a
// scrolling view's viewport), or on a page of a view that pages sideways (a swipe view's pages
// beside the one shown, which other keys than the scroll keys turn): that one is not judged.
enum class Standing { inView, outOfView, onAnotherPage };

Standing standingOf(const QQuickItem *item, const QRectF &box, const QRectF &windowBox)
{
    const QRectF glyphs = box.adjusted(1, 1, -1, -1);
    bool out = !windowBox.contains(glyphs);
    for (const QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (!isFlickable(up))
            continue;
        const QRectF view = sceneBox(up);
        if (glyphs.left() < view.left() - 1 || glyphs.right() > view.right() + 1)
            return Standing::onAnotherPage;
        if (glyphs.top() < view.top() - 1 || glyphs.bottom() > view.bottom() + 1)
            out = true;
    }
    return out ? Standing::outOfView : Standing::inView;
}

Standing standingOf(const QQuickItem *text, const QRectF &windowBox)
{
    return standingOf(text, glyphBox(text), windowBox);
}

// The texts of `layer` a user is meant to read (shown, not faded out, holding something), and the
// views that scroll them vertically.
void readableTexts(QQuickItem *layer, QList<QPointer<QQuickItem>> &texts, QList<QPointer<QQuickItem>> &views)
{
    std::function<void(QQuickItem *, double)> visit = [&](QQuickItem *item, double opacity) {
        if (!item->isVisible() || (item != layer && item->inherits("QQuickPopupItem")))
            return;
        opacity *= item->opacity();
        if (opacity < 0.05)
            return;
        if (isFlickable(item) && scrollsVertically(item) && !views.contains(item))
            views.append(item);
        const bool text = item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
        if (text && !isIconGlyph(item) && !item->property("text").toString().trimmed().isEmpty() && meaningful(sceneBox(item))
            && !texts.contains(item))
            texts.append(item);
        for (QQuickItem *child : item->childItems())
            visit(child, opacity);
    };
    visit(layer, 1);
}

// The view the keys of the item that has the focus scroll: the item itself when it is a scrolling
// view, the list whose row it is, or for a button or another stop that leaves the scroll keys
// unused (a card) the nearest view round it that scrolls vertically (a page whose stops pass it
// the scroll keys; a field, a combo box or a slider uses them).
QQuickItem *scrolledByKeys(QQuickItem *focus)
{
    if (!focus)
        return nullptr;
    if (isFlickable(focus))
        return focus;
    for (QQuickItem *up = focus; up && up->parentItem(); up = up->parentItem()) {
        QQuickItem *holder = up->parentItem()->parentItem();
        if (holder && holder->inherits("QQuickListView") && holder->property("contentItem").value<QQuickItem *>() == up->parentItem())
            return holder;
    }
    const bool usesScrollKeys = isControl(focus) && !focus->inherits("QQuickAbstractButton");
    if (!usesScrollKeys)
        for (QQuickItem *up = focus->parentItem(); up; up = up->parentItem())
            if (isFlickable(up) && scrollsVertically(up))
                return up;
    return nullptr;
}

// What a text is across the lives of the row it stands in: a ListView builds its rows anew as
// they come back into view, and a row's text then is the text seen before when it stands at the
// same place of the row at the same index. Another text is itself.
QString identityOf(const QQuickItem *text)
{
    for (const QQuickItem *up = text; up && up->parentItem(); up = up->parentItem()) {
        QQuickItem *holder = up->parentItem()->parentItem();
        if (!holder || !holder->inherits("QQuickListView") || holder->property("contentItem").value<QQuickItem *>() != up->parentItem())
            continue;
        int index = -1;
        QMetaObject::invokeMethod(holder, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, up->x() + up->width() / 2),
                                  Q_ARG(qreal, up->y() + up->height() / 2));
        const QPointF at = text->mapToItem(up, QPointF(0, 0));
        return QStringLiteral("%1 row %2 at %3,%4: %5")
            .arg(quintptr(holder))
            .arg(index)
            .arg(qRound(at.x()))
            .arg(qRound(at.y()))
            .arg(describe(text));
    }
    return QString::number(quintptr(text));
}

} // namespace

QStringList outOfKeyboardReach(QQuickWindow *window, int maxTabs)
{
    const QRectF windowBox(QPointF(0, 0), QSizeF(window->size()));
    QQuickItem *layer = activeLayer(window);
    QList<QPointer<QQuickItem>> texts, views, endReached;
    QSet<QString> reached;
    const auto look = [&] {
        quick_view::nextFrame(window);
        readableTexts(layer, texts, views);
        for (const QPointer<QQuickItem> &text : std::as_const(texts))
            if (text && standingOf(text, windowBox) != Standing::outOfView)
                reached.insert(identityOf(text));
        for (const QPointer<QQuickItem> &view : std::as_const(views))
            if (view && !endReached.contains(view) && view->property("atYEnd").toBool())
                endReached.append(view);
    };
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(window, key);
        QCoreApplication::processEvents();
        look();
    };

    // Where every scrolling view stands, to be put back once the walk is done.
    QList<std::pair<QPointer<QQuickItem>, QPointF>> positions;
    for (QQuickItem *view : layer->findChildren<QQuickItem *>())
        if (isFlickable(view))
            positions.append({view, QPointF(view->property("contentX").toReal(), view->property("contentY").toReal())});
    look();
    QList<QPointer<QQuickItem>> probed, visited;
    for (int tab = 0; tab < maxTabs; ++tab) {
        QQuickItem *focus = window->activeFocusItem();
        visited.append(focus);
        if (QQuickItem *view = scrolledByKeys(focus); view && scrollsVertically(view) && !probed.contains(view)) {
            probed.append(view);
            // From its start, page by page to its end: a view that stood scrolled part of the way
            // keeps what lies above it to be reached from its start.
            press(Qt::Key_Home);
            for (int page = 0; page < 200 && !view->property("atYEnd").toBool(); ++page) {
                const double before = view->property("contentY").toReal();
                press(Qt::Key_PageDown);
                if (view->property("contentY").toReal() == before)
                    break;
            }
            press(Qt::Key_End);
            press(Qt::Key_Home);
        }
        press(Qt::Key_Tab);
        if (!window->activeFocusItem() || visited.contains(window->activeFocusItem()))
            break;
    }

    QStringList faults;
    for (const QPointer<QQuickItem> &text : std::as_const(texts))
        if (text && text->isVisible() && !reached.contains(identityOf(text)) && standingOf(text, windowBox) == Standing::outOfView)
            faults.append(describe(text) + QStringLiteral(": out of view, and no key brings it there"));
    for (const QPointer<QQuickItem> &view : std::as_const(views))
        if (view && view->isVisible() && view->inherits("QQuickListView") && !endReached.contains(view)
            && standingOf(view, sceneBox(view), windowBox) != Standing::onAnotherPage)
            faults.append(describe(view) + QStringLiteral(": its end is never reached by keys"));
    for (const auto &[view, position] : std::as_const(positions))
        if (view) {
            view->setProperty("contentX", position.x());
            view->setProperty("contentY", position.y());
        }
    quick_view::nextFrame(window);
    return faults;
}

} // namespace screen_audit

namespace screen_audit {

QString focusOnNoControl(QQuickWindow *window)
{
    QQuickItem *holder = window->activeFocusItem();
    if (!holder || holder == window->contentItem())
        return QStringLiteral("nothing has the focus");
    // The Tab stop that holds it: a control, or a stop such as a list whose current row has the
    // focus inside it (a container that pages, a swipe view, is none: its page's root is no stop).
    QQuickItem *control = nullptr;
    for (QQuickItem *up = holder; up && !control; up = up->parentItem())
        if (isControl(up) || up->activeFocusOnTab() || (up->inherits("QQuickListView") && worksItsPartsByKeys(up)))
            control = up;
    if (!control)
        return describe(holder) + QStringLiteral(": holds the focus, and is no control (Tab goes on from nowhere a user sees)");
    if (!control->isVisible() || !control->isEnabled() || control->opacity() < 0.05)
        return describe(control) + QStringLiteral(": holds the focus, hidden or disabled");
    QQuickItem *layer = activeLayer(window);
    if (control != layer && !layer->isAncestorOf(control))
        return describe(control) + QStringLiteral(": holds the focus beneath the top-most layer");
    return {};
}

namespace {

// The list view that shows a drop-down list's rows.
QQuickItem *listViewOf(QObject *popup)
{
    QQuickItem *content = popup->property("contentItem").value<QQuickItem *>();
    if (!content || content->inherits("QQuickListView"))
        return content;
    for (QQuickItem *child : content->findChildren<QQuickItem *>())
        if (child->inherits("QQuickListView"))
            return child;
    return nullptr;
}

QQuickItem *rowAt(QQuickItem *list, int index)
{
    QQuickItem *row = nullptr;
    if (index >= 0)
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
    return row;
}

// How far the top row in view of a list stands above its top edge (0 when it is whole), and its index.
std::pair<double, int> topRowCut(QQuickItem *list, const QRectF &viewport)
{
    int top = -1;
    QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, top), Q_ARG(qreal, list->property("contentX").toReal() + list->width() / 2),
                              Q_ARG(qreal, list->property("contentY").toReal() + 0.5));
    const QQuickItem *first = rowAt(list, top);
    return {first ? std::max(0.0, viewport.top() - sceneBox(first).top()) : 0.0, top};
}

bool wholeInside(const QQuickItem *row, const QRectF &frame)
{
    return row && frame.adjusted(-1, -1, 1, 1).contains(sceneBox(row));
}

// How many pixels of `box` took on another tone between two pictures: a tint of 1.1:1 already
// (a hover's), unlike the Tab walk's rule, which asks for a mark.
qint64 tintedPixels(const QRectF &box, const QImage &a, const QImage &b)
{
    const QRect region = box.toAlignedRect() & a.rect();
    qint64 tinted = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (contrastRatio(a.pixel(x, y), b.pixel(x, y)) >= 1.1)
                ++tinted;
    return tinted;
}

// Moves the highlight of an open list by one row with the keys; false when it did not move.
bool moveHighlight(QQuickWindow *window, QQuickItem *box, int to)
{
    const int from = box->property("highlightedIndex").toInt();
    quick_view::press(window, to > from ? Qt::Key_Down : Qt::Key_Up);
    return waitUntil([&] { return box->property("highlightedIndex").toInt() == to; });
}

// The findings of one drop-down list, open now.
QStringList openListFaultsOf(QQuickWindow *window, QQuickItem *box, QObject *popup)
{
    const QString name = describe(box);
    QStringList faults;
    QQuickItem *list = listViewOf(popup);
    QQuickItem *popupItem = list;
    while (popupItem && !popupItem->inherits("QQuickPopupItem"))
        popupItem = popupItem->parentItem();
    if (!list || !popupItem)
        return {name + QStringLiteral(": its open list shows no list view")};
    const QRectF windowBox(QPointF(0, 0), QSizeF(window->size()));
    const QRectF viewport = sceneBox(list) & windowBox;
    if (!windowBox.adjusted(-1, -1, 1, 1).contains(sceneBox(popupItem)))
        faults.append(name + QStringLiteral(": its open list runs out of the window"));

    // Its first row in view and its current row, whole.
    if (const auto [cut, top] = topRowCut(list, viewport); cut > 1)
        faults.append(name + QStringLiteral(": its list opens with row %1 cut by its top edge (%2 px above it)").arg(top).arg(cut));
    int current = box->property("highlightedIndex").toInt();
    if (current >= 0 && !wholeInside(rowAt(list, current), viewport))
        faults.append(name + QStringLiteral(": its list opens with the current row %1 not whole in view").arg(current));

    // The list's own texts: the view behind it is judged as it stands, and a fade or a pulse
    // there while the list is open is no fault of the list.
    const auto outsideTheList = [popupItem](const QQuickItem *text) {
        return inDisabledItem(text) || !popupItem->isAncestorOf(text);
    };
    for (const QString &fault : Scene(window).lowContrast(outsideTheList))
        faults.append(name + QStringLiteral(" open: ") + fault);

    const int count = box->property("count").toInt();
    if (current < 0) {
        if (!moveHighlight(window, box, 0))
            return faults << name + QStringLiteral(": Down marks no row of its open list");
        current = 0;
    }
    // The neighbour the keys go on to, whole in view beside it (a one-row list is not judged).
    int next = -1;
    for (const int candidate : {current + 1, current - 1})
        if (next < 0 && candidate >= 0 && candidate < count && wholeInside(rowAt(list, candidate), viewport))
            next = candidate;
    QQuickItem *row = rowAt(list, current);
    if (next < 0 || !row)
        return faults;
    // The pointer off the window: it lights nothing while the keys' row is judged.
    QTest::mouseMove(window, QPoint(-1, -1));
    const QRectF rowBox = sceneBox(row);
    const QImage lit = settledPicture(window, row);
    // TARVEX_SCREENSHOT_DIR keeps the window with each list open.
    if (const QByteArray folder = qgetenv("TARVEX_SCREENSHOT_DIR"); !folder.isEmpty()) {
        static int taken = 0;
        lit.save(QStringLiteral("%1/openList-%2-%3x%4-%5.png")
                     .arg(QString::fromLocal8Bit(folder), box->objectName())
                     .arg(window->width())
                     .arg(window->height())
                     .arg(++taken));
    }
    if (!moveHighlight(window, box, next))
        return faults << name + QStringLiteral(": the keys do not move on from row %1 of its open list").arg(current);
    const QImage left = settledPicture(window, row);
    if (sceneBox(row) == rowBox && lit.size() == left.size()) {
        const qint64 changed = markPixels(rowBox, lit, left, sceneBox(rowAt(list, next)));
        if (changed < qint64(rowBox.width() + rowBox.height()))
            faults.append(name + QStringLiteral(": row %1 under the keys shows no mark of 3:1 (%2 pixels changed as the keys moved on)")
                                     .arg(current)
                                     .arg(changed));
    }
    // The pointer comes onto the row the keys left (the highlight may follow it there), then the
    // keys move on again: only their row is lit, the one under the pointer looks as it did before
    // the pointer came.
    QTest::mouseMove(window, rowBox.center().toPoint());
    if (box->property("highlightedIndex").toInt() != next && !moveHighlight(window, box, next))
        return faults << name + QStringLiteral(": the keys do not move on from row %1 under the pointer").arg(current);
    const QImage hovered = settledPicture(window, row);
    if (sceneBox(row) == rowBox && tintedPixels(rowBox, left, hovered) > qint64(rowBox.width() * rowBox.height() / 4))
        faults.append(name + QStringLiteral(": row %1 under the pointer stays lit beside row %2 under the keys").arg(current).arg(next));
    QTest::mouseMove(window, QPoint(-1, -1));

    // Scrolled to its end, as it opens on one of its last rows: its top row whole.
    if (list->property("contentHeight").toReal() > list->height() + 1) {
        quick_view::press(window, Qt::Key_End);
        if (!waitUntil([&] { return box->property("highlightedIndex").toInt() == count - 1; }))
            return faults << name + QStringLiteral(": End does not go to the last row of its open list");
        if (!quick_view::atRest(window))
            return faults << name + QStringLiteral(": its open list never stands still at its end");
        if (const auto [cut, top] = topRowCut(list, viewport); cut > 1)
            faults.append(name + QStringLiteral(": at its end its list shows row %1 cut by its top edge (%2 px above it): it opens so on its last rows")
                                     .arg(top)
                                     .arg(cut));
    }
    return faults;
}

} // namespace

QStringList openListFaults(QQuickWindow *window)
{
    QStringList faults;
    const QPointer<QQuickItem> before = window->activeFocusItem();
    QList<QPointer<QQuickItem>> boxes;
    for (QQuickItem *control : clickableControls(window, activeLayer(window)))
        if (control->inherits("QQuickComboBox") && !control->property("editable").toBool() && control->property("count").toInt() > 0)
            boxes.append(control);
    if (boxes.isEmpty())
        return {};
    for (const QPointer<QQuickItem> &box : std::as_const(boxes)) {
        QObject *popup = box ? box->property("popup").value<QObject *>() : nullptr;
        if (!popup)
            continue;
        const QString name = describe(box);
        box->forceActiveFocus(Qt::TabFocusReason);
        quick_view::press(window, Qt::Key_Space);
        if (!waitUntil([&] { return popup->property("opened").toBool(); })) {
            faults.append(name + QStringLiteral(": Space does not open its list"));
            continue;
        }
        quick_view::nextFrame(window);
        faults += openListFaultsOf(window, box, popup);
        quick_view::press(window, Qt::Key_Escape);
        if (!waitUntil([&] { return !popup->property("visible").toBool(); }))
            faults.append(name + QStringLiteral(": Escape does not close its list"));
        else if (box && !box->hasActiveFocus())
            faults.append(name + QStringLiteral(": Escape on its list leaves the focus on %1")
                                     .arg(window->activeFocusItem() ? describe(window->activeFocusItem()) : QStringLiteral("nothing")));
    }
    if (before)
        before->forceActiveFocus(Qt::TabFocusReason);
    quick_view::nextFrame(window);
    return faults;
}

} // namespace screen_audit

namespace screen_audit {

namespace {

// Where the focus shows on the item that has it: the control's box with its shown ring, or the
// current row of a list that holds the focus; none for a page or a view held as a whole.
std::optional<std::pair<QQuickItem *, QRectF>> focusMarkOf(QQuickWindow *window)
{
    QQuickItem *focus = window->activeFocusItem();
    if (!focus || focus == window->contentItem())
        return std::nullopt;
    QQuickItem *control = controlOf(focus);
    if (!isControl(control)) {
        auto *row = control->inherits("QQuickItemView") ? control->property("currentItem").value<QQuickItem *>() : nullptr;
        if (!row)
            return std::nullopt;
        control = row;
    }
    QRectF box = sceneBox(control);
    const std::function<void(const QQuickItem *)> addRings = [&](const QQuickItem *item) {
        for (const QQuickItem *child : item->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->objectName() == QLatin1String("focusRing"))
                box |= sceneBox(child);
            addRings(child);
        }
    };
    addRings(control);
    return std::pair(control, box);
}

// A popup named by its objectName and the first text it shows.
QString describePopup(const QQuickItem *popupItem)
{
    QString name = popupItem->parent() && !popupItem->parent()->objectName().isEmpty() ? popupItem->parent()->objectName()
                                                                                       : QStringLiteral("a popup");
    for (const QQuickItem *text : popupItem->findChildren<QQuickItem *>())
        if (text->inherits("QQuickText") && text->isVisible() && !isIconGlyph(text) && !text->property("text").toString().isEmpty())
            return name + QStringLiteral(" '%1'").arg(text->property("text").toString().left(40));
    const QVariant tipText = popupItem->parent() ? popupItem->parent()->property("text") : QVariant();
    return tipText.toString().isEmpty() ? name : name + QStringLiteral(" '%1'").arg(tipText.toString().left(40));
}

// The control that has the keyboard's focus (or holds the item that has it); null when the focus
// is on no control.
QQuickItem *focusedControl(QQuickWindow *window)
{
    QQuickItem *focus = window->activeFocusItem();
    if (!focus || focus == window->contentItem())
        return nullptr;
    QQuickItem *control = controlOf(focus);
    return isControl(control) ? control : nullptr;
}

} // namespace

QStringList focusCoveredBy(QQuickWindow *window)
{
    const auto mark = focusMarkOf(window);
    if (!mark)
        return {};
    const auto &[control, box] = *mark;
    // The popups stacked over the one that holds the focus (over the page, when none does).
    QQuickItem *root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    const QList<QQuickItem *> popups = popupItems(root);
    qsizetype from = 0;
    for (qsizetype i = 0; i < popups.size(); ++i)
        if (popups[i]->isAncestorOf(control))
            from = i + 1;
    QStringList found;
    for (qsizetype i = from; i < popups.size(); ++i) {
        const QQuickItem *popup = popups[i];
        if (!popup->isVisible() || popup->opacity() < 0.05 || popup->isAncestorOf(control))
            continue;
        if (meaningful(sceneBox(popup) & box))
            found.append(describePopup(popup) + QStringLiteral(" is drawn over ") + describe(control)
                         + QStringLiteral(", which has the keyboard's focus"));
    }
    return found;
}

QStringList focusRingFaults(QQuickWindow *window)
{
    QQuickItem *control = focusedControl(window);
    if (!control)
        return {};
    QQuickItem *ring = nullptr;
    for (QQuickItem *child : control->findChildren<QQuickItem *>(QStringLiteral("focusRing")))
        if (child->isVisible() && child->parentItem() == control)
            ring = child;
    if (!ring)
        return {};
    QStringList found;
    const QRectF ringBox = sceneBox(ring);
    // Where a view scrolls, how much of the control shows at its ends (and at the window's) is a
    // matter of how far it scrolled, not of the layout: a ring cut that way is not judged (the
    // view brings the control into view, not its ring).
    QRectF shown = QRectF(QPointF(0, 0), QSizeF(window->size()));
    bool scrollsDown = false, scrollsAcross = false;
    for (const QQuickItem *up = ring->parentItem(); up; up = up->parentItem()) {
        if (up->inherits("QQuickFlickable")) {
            scrollsDown = scrollsDown || up->property("contentHeight").toReal() > up->height() + 0.5;
            scrollsAcross = scrollsAcross || up->property("contentWidth").toReal() > up->width() + 0.5;
        }
        if (up->clip())
            shown &= sceneBox(up);
    }
    constexpr double kFar = 1e7;
    if (scrollsDown) {
        shown.setTop(-kFar);
        shown.setBottom(kFar);
    }
    if (scrollsAcross) {
        shown.setLeft(-kFar);
        shown.setRight(kFar);
    }
    // The ring is two strokes wide (a dark edge, then the amber): a side cut by more than one of
    // them has lost its amber.
    const double stroke = ring->property("stroke").toReal();
    if (!shown.adjusted(-stroke - 0.5, -stroke - 0.5, stroke + 0.5, stroke + 0.5).contains(ringBox))
        found.append(describe(control)
                     + QStringLiteral(": its focus ring (%1,%2 %3x%4) is cut by the edge of the window or of a view round it (%5,%6 %7x%8)")
                           .arg(ringBox.x()).arg(ringBox.y()).arg(ringBox.width()).arg(ringBox.height())
                           .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height()));
    // A ring inside a field: its stroke (an edge and the amber) lies over the field's padding.
    const bool inside = sceneBox(control).adjusted(-0.5, -0.5, 0.5, 0.5).contains(ringBox);
    if (isTypedInto(control) && inside && control->property("leftPadding").toReal() < 2 * stroke)
        found.append(describe(control) + QStringLiteral(": its focus ring covers the start of its text"));
    return found;
}

} // namespace screen_audit


namespace screen_audit {

QStringList focusOutOfView(QQuickWindow *window)
{
    QQuickItem *control = focusedControl(window);
    if (!control)
        return {};
    const QRectF windowBox(QPointF(0, 0), QSizeF(window->size()));
    const QRectF box = sceneBox(control);
    // Where the control can be seen: the window, cut to every item round it that clips.
    QRectF shown = windowBox;
    for (const QQuickItem *up = control->parentItem(); up; up = up->parentItem())
        if (up->clip())
            shown &= sceneBox(up);
    // Along each side the control lies inside what shows it, or fills it (a card taller than
    // its view).
    constexpr double kSlack = 1;
    const bool acrossInView = (box.left() >= shown.left() - kSlack && box.right() <= shown.right() + kSlack)
        || (box.left() <= shown.left() + kSlack && box.right() >= shown.right() - kSlack);
    const bool downInView = (box.top() >= shown.top() - kSlack && box.bottom() <= shown.bottom() + kSlack)
        || (box.top() <= shown.top() + kSlack && box.bottom() >= shown.bottom() - kSlack);
    QStringList found;
    if (shown.isEmpty() || !acrossInView || !downInView)
        found.append(describe(control)
                     + QStringLiteral(": has the keyboard's focus at %1,%2 %3x%4, not whole in view (%5,%6 %7x%8 shows it)")
                           .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                           .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height()));
    // Its ring: two strokes wide, of which the outer one may meet the window's edge.
    for (const QQuickItem *ring : control->findChildren<QQuickItem *>(QStringLiteral("focusRing"))) {
        if (!ring->isVisible())
            continue;
        const QRectF ringBox = sceneBox(ring);
        const double stroke = ring->property("stroke").toReal();
        if (!windowBox.adjusted(-stroke - 0.5, -stroke - 0.5, stroke + 0.5, stroke + 0.5).contains(ringBox))
            found.append(describe(control) + QStringLiteral(": its focus ring (%1,%2 %3x%4) lies outside the window")
                                                 .arg(ringBox.x()).arg(ringBox.y()).arg(ringBox.width()).arg(ringBox.height()));
    }
    return found;
}

namespace {

// What a press may change that leaves the view it was made on: the layer that takes the keys
// (a modal popup, a cover) and the page each navigator shows.
struct Whereabouts
{
    QPointer<QQuickItem> layer;
    QList<QPointer<QQuickItem>> pages;

    static Whereabouts of(QQuickWindow *window)
    {
        Whereabouts here;
        here.layer = activeLayer(window);
        for (QQuickItem *item : window->contentItem()->findChildren<QQuickItem *>())
            if (item->inherits("QQuickStackView") || item->inherits("QQuickSwipeView"))
                here.pages.append(item->property("currentItem").value<QQuickItem *>());
        return here;
    }
    bool operator==(const Whereabouts &other) const { return layer == other.layer && pages == other.pages; }
};

// A press has had its effect: its handlers and the turn after them ran (a focus handed on is
// handed in a queued call), two frames were drawn, and no popup or navigator is moving.
void letThePressTell(QQuickWindow *window)
{
    QCoreApplication::processEvents();
    quick_view::nextFrame(window);
    QCoreApplication::processEvents();
    QElapsedTimer waited;
    waited.start();
    const auto moving = [&] {
        if (!quick_view::noPopupMoving(window))
            return true;
        for (QObject *o : window->findChildren<QObject *>())
            if (o->inherits("QQuickStackView") && o->property("busy").toBool())
                return true;
        return false;
    };
    while (moving() && waited.elapsed() < 3000)
        quick_view::nextFrame(window);
    quick_view::nextFrame(window);
}

// A button a press works once and again: no toggle, which a press turns back.
bool pressedOverAndOver(const QQuickItem *control)
{
    return control->inherits("QQuickAbstractButton") && !control->property("checkable").toBool() && control->isEnabled();
}

} // namespace

namespace {

// The popups shown now, each by its item, tooltips included.
QList<QQuickItem *> shownPopupItemsWithTips(QQuickWindow *window)
{
    QQuickItem *root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    QList<QQuickItem *> shown;
    for (QQuickItem *popupItem : popupItems(root))
        if (popupItem->isVisible() && popupItem->parent())
            shown.append(popupItem);
    return shown;
}

// The popups shown now but the tooltips.
QList<QQuickItem *> shownPopupItems(QQuickWindow *window)
{
    QList<QQuickItem *> shown = shownPopupItemsWithTips(window);
    shown.removeIf([](const QQuickItem *popupItem) { return popupItem->parent()->inherits("QQuickToolTip"); });
    return shown;
}

bool insideAPrompt(const QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (item->inherits("ScreenPrompt"))
            return true;
    return false;
}

} // namespace

QStringList focusLostByPresses(QQuickWindow *window, int maxTabs)
{
    // Enough for a zoom's whole range in its steps; a button whose every press changes the window
    // (a clock running beside it) stops there.
    constexpr int kMaxPresses = 16;
    // Longer than the window's keyboard support looks for a control made anew in a gone one's
    // place.
    constexpr qint64 kLaterMs = 3000;
    QStringList found;
    QQuickItem *layer = activeLayer(window);
    QList<QPointer<QQuickItem>> visited;
    // The next control is the one a button that turned off handed the focus to, else Tab's.
    bool handedOn = false;
    for (int tab = 0; tab < maxTabs; ++tab) {
        if (!std::exchange(handedOn, false)) {
            QTest::keyClick(window, Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        QQuickItem *current = window->activeFocusItem();
        if (!current || current == window->contentItem() || (current != layer && !layer->isAncestorOf(current)))
            break;
        // Round the chain once; a control handed the focus after its turn is passed by.
        if (visited.contains(current)) {
            if (current == visited.first())
                break;
            continue;
        }
        visited.append(current);
        const QPointer<QQuickItem> control = controlOf(current);
        if (!pressedOverAndOver(control))
            continue;
        const Whereabouts here = Whereabouts::of(window);
        const QString name = describe(control);
        QImage before = window->grabWindow(), earlier;
        for (int press = 1; press <= kMaxPresses; ++press) {
            QTest::keyClick(window, Qt::Key_Space);
            letThePressTell(window);
            // What a press leads to may come a moment later (a question opened once the sheet
            // closed, a control made anew once its view loaded again).
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < kLaterMs && Whereabouts::of(window) == here && !focusOnNoControl(window).isEmpty())
                quick_view::nextFrame(window);
            // Gone with its view, or on to another page, popup or cover: the walk can go no further.
            if (!control || !control->window() || !(Whereabouts::of(window) == here)
                || (!control->isVisible() && control->parentItem() && !control->parentItem()->isVisible()))
                return found;
            if (const QString lost = focusOnNoControl(window); !lost.isEmpty()) {
                found.append(QStringLiteral("%1 pressed %2 times: %3").arg(name).arg(press).arg(lost));
                // The walk goes on from the control after it, as a user would Tab to it.
                QQuickItem *after = control->nextItemInFocusChain(true);
                if (!after || after == control || (after != layer && !layer->isAncestorOf(after)))
                    return found;
                after->forceActiveFocus(Qt::TabFocusReason);
                QCoreApplication::processEvents();
                handedOn = true;
                break;
            }
            QQuickItem *now = controlOf(window->activeFocusItem());
            if (now != control) {
                // Handed on: the control that took the focus shows it where it can be seen.
                for (const QString &fault : focusOutOfView(window))
                    found.append(QStringLiteral("%1 pressed %2 times: %3").arg(name).arg(press).arg(fault));
                if (const QString unmarked = focusMarkMissing(window); !unmarked.isEmpty())
                    found.append(QStringLiteral("%1 pressed %2 times: %3").arg(name).arg(press).arg(unmarked));
                handedOn = true;
                break;
            }
            QImage after = window->grabWindow();
            if (after == before || after == earlier)
                break;
            earlier = std::exchange(before, std::move(after));
        }
    }
    return found;
}

QStringList promptKeyFaults(QQuickWindow *window)
{
    QQuickItem *cover = topPressCover(window->contentItem(), QRectF(QPointF(0, 0), QSizeF(window->size())));
    if (!cover || activeLayer(window) != cover || clickableControls(window, cover).isEmpty())
        return {};
    QStringList found;
    const QString name = describe(cover);
    if (!insideAPrompt(cover))
        found.append(name + QStringLiteral(" covers the screen and takes every press, but is no ScreenPrompt: the screen's keys reach past it"));
    const auto keyboardInside = [&] { return window->activeFocusItem() && cover->isAncestorOf(window->activeFocusItem()); };
    if (!keyboardInside()) {
        found.append(name + QStringLiteral(" shows without the keyboard: it is on ")
                     + (window->activeFocusItem() ? describe(window->activeFocusItem()) : QStringLiteral("nothing")));
        return found;
    }
    const QList<QQuickItem *> before = shownPopupItems(window);
    quick_view::press(window, Qt::Key_Escape);
    quick_view::nextFrame(window);
    for (QQuickItem *popupItem : shownPopupItems(window))
        if (!before.contains(popupItem)) {
            found.append(QStringLiteral("Escape on ") + name + QStringLiteral(" opens ") + describePopup(popupItem) + QStringLiteral(" over it"));
            QMetaObject::invokeMethod(popupItem->parent(), "close");
        }
    waitUntil([&] { return quick_view::noPopupMoving(window) && shownPopupItems(window).size() <= before.size(); });
    quick_view::nextFrame(window);
    if (cover->isVisible() && !keyboardInside())
        found.append(QStringLiteral("Escape on ") + name + QStringLiteral(" takes the keyboard out of it, to ")
                     + (window->activeFocusItem() ? describe(window->activeFocusItem()) : QStringLiteral("nothing")));
    return found;
}

QStringList toolTipsShownAtOnce(QQuickWindow *window)
{
    QStringList tips;
    for (QQuickItem *popupItem : shownPopupItemsWithTips(window))
        if (popupItem->parent()->inherits("QQuickToolTip"))
            tips.append(describePopup(popupItem));
    if (tips.size() < 2)
        return {};
    return {QStringLiteral("%1 tooltips shown at once: %2").arg(tips.size()).arg(tips.join(QStringLiteral(", ")))};
}

} // namespace screen_audit
