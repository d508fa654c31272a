#pragma once

// What a user sees wrong on a shown window, found from its item tree as drawn:
// - two controls or texts drawn over each other (an item and what it holds excepted);
// - something drawn over a page or cover that hides the screen beneath it (a full-window fill),
//   when it belongs neither to that page nor to the popup layer;
// - a text cut with an ellipsis;
// - a tooltip still shown while its control has neither the pointer nor the keyboard focus;
// - a control that has the keyboard's focus without the focus ring round it (a text field marks
//   it with its caret);
// - a text whose colour stands out from what is drawn behind it by less than WCAG AA asks
//   (4.5:1; 3:1 for large text: 24 px, or 18.66 px bold).
// Items are taken in paint order (children by z, then declaration); a popup, or a fill that
// covers the window, hides what was drawn before it. Each finding is one line naming the items.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QQuickItem;
class QQuickWindow;

namespace screen_audit {

struct Shown
{
    QQuickItem *item = nullptr;
    QRectF box;           // in the scene, cut to the clipping ancestors and the window
    bool text = false;    // a text (not an icon glyph)
    bool icon = false;    // a glyph of the icon font
    bool control = false; // something to press, drag or type into
    double opacity = 1;   // with every ancestor's
    bool inPopupLayer = false;
};

class Scene
{
public:
    explicit Scene(QQuickWindow *window);

    const QList<Shown> &shown() const { return m_shown; }

    QStringList overlaps() const;
    QStringList drawnOverCovers() const { return m_overCovers; }
    // `allowed` names the texts whose design cuts them (one line on a phone, say).
    QStringList elided(const std::function<bool(const QQuickItem *)> &allowed = {}) const;
    QStringList strayToolTips() const;
    QStringList unmarkedFocus() const;
    // Texts whose glyphs run past the edge of what holds them, its rounded corners included: the
    // nearest control, or the nearest rectangle that draws a fill or a border (a card, a chip, a
    // badge), by more than a pixel.
    QStringList runPastTheirCards() const;
    // `inactive` names the texts dimmed on purpose as not to be used (a day that cannot be picked).
    QStringList lowContrast(const std::function<bool(const QQuickItem *)> &inactive = {}) const;

    // Every finding but the contrast (which reads the window's pixels).
    QStringList layoutFaults(const std::function<bool(const QQuickItem *)> &mayElide = {}) const;

private:
    void visit(QQuickItem *item, double opacity, QRectF clip, bool inPopupLayer);
    void cover(QQuickItem *coverItem, const QRectF &box, bool hidesAll);

    QQuickWindow *m_window;
    QRectF m_windowBox;
    QList<Shown> m_shown;
    // Full-window covers that hid something, and what was drawn over them since.
    QList<QQuickItem *> m_covers;
    QStringList m_overCovers;
};

// "Text 'Decimal' (scoringHeaderSlot)": the item's kind, its text or name, and its nearest
// named ancestor.
QString describe(const QQuickItem *item);

// The WCAG contrast ratio of two opaque colours (1 to 21).
double contrastRatio(QRgb a, QRgb b);

} // namespace screen_audit
