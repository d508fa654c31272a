#include "screen_audit.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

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
    if (item->inherits("QQuickRectangle")) {
        const QColor fill = item->property("color").value<QColor>();
        if (fill.alphaF() * opacity >= 0.5 && clipped.width() * clipped.height() >= 0.95 * m_windowBox.width() * m_windowBox.height())
            cover(item, clipped, true);
    }

    const bool text = item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty();
    const bool control = isControl(item);
    if (text || control) {
        const QRectF shape = text ? item->mapRectToScene(item->boundingRect()) : box;
        const QRectF seen = shape & clip;
        if (meaningful(seen)) {
            const bool icon = text && isIconGlyph(item);
            m_shown.append({.item = item, .box = seen, .text = text && !icon, .icon = icon, .control = control,
                            .opacity = opacity, .inPopupLayer = inPopupLayer});
            if (!inPopupLayer)
                for (const QQuickItem *c : std::as_const(m_covers))
                    if (!c->isAncestorOf(item))
                        m_overCovers.append(describe(item) + QStringLiteral(" is drawn over ") + describe(c));
        }
    }

    const QRectF inner = item->clip() ? clipped : clip;
    for (QQuickItem *child : paintOrder(item))
        visit(child, opacity, inner, inPopupLayer);
}

QStringList Scene::overlaps() const
{
    QStringList found;
    for (qsizetype i = 0; i < m_shown.size(); ++i)
        for (qsizetype j = i + 1; j < m_shown.size(); ++j) {
            const Shown &a = m_shown[i], &b = m_shown[j];
            if (a.item->isAncestorOf(b.item) || b.item->isAncestorOf(a.item))
                continue;
            const QRectF both = a.box & b.box;
            if (meaningful(both))
                found.append(describe(a.item) + QStringLiteral(" overlaps ") + describe(b.item));
        }
    return found;
}

QStringList Scene::elided(const std::function<bool(const QQuickItem *)> &allowed) const
{
    QStringList found;
    for (const Shown &s : m_shown)
        if (s.text && s.item->property("truncated").toBool() && !(allowed && allowed(s.item)))
            found.append(describe(s.item) + QStringLiteral(" is cut"));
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
        const QQuickItem *card = s.item->parentItem();
        while (card && !holds(card))
            card = card->parentItem();
        if (!card)
            continue;
        const QRectF glyphs = s.item->mapRectToScene(s.item->boundingRect());
        const QRectF edge = sceneBox(card).adjusted(-1, -1, 1, 1);
        const double radius = radiusOf(card);
        const QPointF corners[] = {glyphs.topLeft(), glyphs.topRight(), glyphs.bottomLeft(), glyphs.bottomRight()};
        if (!std::all_of(std::begin(corners), std::end(corners), [&](QPointF p) { return insideRounded(edge, radius, p); }))
            found.append(describe(s.item) + QStringLiteral(" runs past the edge of ") + describe(card));
    }
    return found;
}

QStringList Scene::strayToolTips() const
{
    QList<QObject *> tips;
    auto collect = [&](QObject *root) {
        for (QObject *o : root->findChildren<QObject *>())
            if (o->inherits("QQuickToolTip") && !tips.contains(o))
                tips.append(o);
    };
    collect(m_window);
    if (QQmlEngine *engine = qmlEngine(m_window->contentItem()))
        collect(engine);
    for (QObject *o : m_window->contentItem()->findChildren<QObject *>())
        if (QQmlEngine *engine = qmlEngine(o)) {
            collect(engine);
            break;
        }
    QStringList found;
    for (QObject *tip : std::as_const(tips)) {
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
    if (!control || !control->property("visualFocus").toBool() || control->inherits("QQuickTextInput")
        || control->inherits("QQuickTextEdit"))
        return {};
    const QList<QQuickItem *> rings = control->findChildren<QQuickItem *>(QStringLiteral("focusRing"));
    if (std::any_of(rings.cbegin(), rings.cend(), [](const QQuickItem *ring) { return ring->isVisible(); }))
        return {};
    return {describe(control) + QStringLiteral(" has the keyboard's focus without a focus ring")};
}

QStringList Scene::lowContrast(const std::function<bool(const QQuickItem *)> &inactive) const
{
    const QImage image = m_window->grabWindow().convertToFormat(QImage::Format_RGB32);
    const double scale = image.width() / m_windowBox.width();
    QStringList found;
    for (const Shown &s : m_shown) {
        if (!s.text || (inactive && inactive(s.item)))
            continue;
        const QRect pixels = QRectF(s.box.x() * scale, s.box.y() * scale, s.box.width() * scale, s.box.height() * scale)
                                 .toAlignedRect() & image.rect();
        if (pixels.width() < 2 || pixels.height() < 2)
            continue;
        const QRgb background = backgroundOf(image, pixels);
        const QColor ink = s.item->property("color").value<QColor>();
        const double alpha = ink.alphaF() * s.opacity;
        const QRgb drawn = qRgb(int(std::lround(ink.red() * alpha + qRed(background) * (1 - alpha))),
                                int(std::lround(ink.green() * alpha + qGreen(background) * (1 - alpha))),
                                int(std::lround(ink.blue() * alpha + qBlue(background) * (1 - alpha))));
        const QFont font = s.item->property("font").value<QFont>();
        const double pixelSize = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
        const bool large = pixelSize >= 24.0 || (font.weight() >= QFont::Bold && pixelSize >= 18.66);
        const double needed = large ? 3.0 : 4.5;
        const double ratio = contrastRatio(drawn, background);
        if (ratio < needed)
            found.append(QStringLiteral("%1: %2 on %3 is %4:1 (needs %5:1)")
                             .arg(describe(s.item), QColor(drawn).name(), QColor(background).name())
                             .arg(ratio, 0, 'f', 2)
                             .arg(needed, 0, 'f', 1));
    }
    return found;
}

QStringList Scene::layoutFaults(const std::function<bool(const QQuickItem *)> &mayElide) const
{
    return overlaps() + drawnOverCovers() + elided(mayElide) + strayToolTips() + unmarkedFocus();
}

} // namespace screen_audit
