#pragma once

// What a user sees wrong on a shown window, found from its item tree as drawn:
// - two controls or texts drawn over each other (an item and what it holds excepted, and a
//   control's own badge on a backdrop of its own);
// - something drawn over a page or cover that hides the screen beneath it (a full-window fill),
//   when it belongs neither to that page (or the ScreenPrompt the fill is the ground of) nor to the
//   popup layer;
// - a text cut with an ellipsis or a line limit, or drawn past its own box and clipped there, or
//   past any card or control round it;
// - a tooltip still shown while its control has neither the pointer nor the keyboard focus;
// - a control that has the keyboard's focus without the focus ring round it (a text field too: its
//   caret and underline hardly show it);
// - a text (what a field holds included, and the hint of a field that holds text) whose colour
//   stands out from what is drawn behind it by less than WCAG AA asks (4.5:1; 3:1 for large text:
//   24 px, or 18.66 px bold); the Tab walk judges each control so in its focused look.
// Items are taken in paint order (children by z, then declaration); a popup, or a fill that
// covers the window, hides what was drawn before it. Each finding is one line naming the items.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QQuickItem;
class QQuickWindow;

namespace screen_audit {

struct Shown
{
    QQuickItem *item = nullptr;
    QRectF box;           // in the scene, cut to the clipping ancestors and the window
    bool text = false;    // a text (not an icon glyph), or a field holding one
    bool icon = false;    // a glyph of the icon font
    bool control = false; // something to press, drag or type into
    double opacity = 1;   // with every ancestor's
    bool inPopupLayer = false;
    // Its place in the order things are drawn.
    qsizetype order = 0;
};

class Scene
{
public:
    explicit Scene(QQuickWindow *window);

    const QList<Shown> &shown() const { return m_shown; }

    // Controls and texts drawn over each other: neither holds the other, and the later does not
    // stand on a backdrop of its own that hides the earlier, both inside one control (a badge on a
    // photo button, drawn as its part).
    QStringList overlaps() const;
    QStringList drawnOverCovers() const { return m_overCovers; }
    // Texts cut with an ellipsis or by a line limit (their `truncated` flag), and texts laid out
    // narrower than their lines (by more than a pixel) or lower (by half a line) and cut there: by
    // their own clip, by an item that clips inside the nearest scrolling view, or outside any such
    // view by the window's edge (a scrolling view's own edge moves as it scrolls).
    // `allowed` names the texts the layout cuts on purpose (one line on a phone, say).
    QStringList elided(const std::function<bool(const QQuickItem *)> &allowed = {}) const;
    QStringList strayToolTips() const;
    QStringList unmarkedFocus() const;
    // Texts whose glyphs run past the edge of what holds them, its rounded corners included: any
    // control round them, or any rectangle round them that draws a fill or a border (a card, a
    // chip, a badge, and the box the chip stands in), by more than a pixel.
    QStringList runPastTheirCards() const;
    // `inactive` names the texts dimmed on purpose as not to be used (a day that cannot be picked).
    // A field that holds text is judged by its hint too, in the hint's colour on the field's
    // ground, as it shows once the field is emptied.
    QStringList lowContrast(const std::function<bool(const QQuickItem *)> &inactive = {}) const;
    // The same, on a picture of the window taken as the scene stood (the Tab walk's, at a stop).
    QStringList lowContrastOn(const QImage &picture, const std::function<bool(const QQuickItem *)> &inactive = {}) const;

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
    // Rectangles of an opaque fill, each with its place in the order things are drawn.
    QList<std::pair<QQuickItem *, qsizetype>> m_backdrops;
    qsizetype m_drawn = 0;
};

// "Text 'Decimal' (scoringHeaderSlot)": the item's kind, its text or name, and its nearest
// named ancestor.
QString describe(const QQuickItem *item);

// A text dimmed as not to be used, which WCAG exempts from the contrast rule: one inside a
// disabled item (the label of a disabled button, a day of a calendar that cannot be picked).
// Pass it to `Scene::lowContrast` as `inactive`.
bool inDisabledItem(const QQuickItem *text);

// A cut text that can still be read whole: the control that holds it (or the text itself) shows
// all of it in its tooltip on focus and hover. Pass it to `Scene::elided` as `allowed` where the
// layout cuts texts to one line.
bool readableWholeInItsTip(const QQuickItem *text);

// The WCAG contrast ratio of two opaque colours (1 to 21).
double contrastRatio(QRgb a, QRgb b);

} // namespace screen_audit

namespace screen_audit {

// One walk of a window's Tab chain: Tab is pressed until the focus comes back to where the walk
// began (or `maxTabs` ran out), and every item the focus landed on is recorded.
//
// A control takes a click when it is a button, check box, switch, combo box, slider, spin box or
// text field that is shown (visible, not faded out, not clipped away; what a scrolling view hides
// counts as shown, since the view scrolls to it), enabled, and not under a modal popup that is
// open (with one open, only the top-most popup's controls count), nor under a cover over the whole
// window that takes every press (then only the cover's own count). One that the walk's own Tab hid
// is not asked for. A control counts as reached when the focus landed on it or inside it, or on a
// box that holds it and works it by keys (a tab bar, a combo box, a spin box, a list view whose
// arrows walk its rows).
//
// A reached control is marked when, round it, enough pixels changed clearly between the moment it
// held the focus and the moment Tab had taken the focus on (by a quarter of a channel's range, as
// many as a line along half its edge would colour: a focus ring, not a ripple's faint tint). A
// text field that can be typed into is marked when the focus ring shows round it while it holds
// the focus (its caret and underline are no mark). `focusMarkMissing` below asks more: a mark of
// 3:1.
// TARVEX_TAB_WALK_DIR keeps both looks of each control found unmarked.
//
// A control that shows nothing but icon glyphs names itself in a tooltip while it has the focus;
// a scrolling view is a stop of its own only while it holds no control that Tab reaches.
struct TabWalk
{
    // What the focus landed on, in the order it came (described with `describe`).
    QStringList chain;
    // Shown, enabled controls that take a click and that the walk never reached.
    QStringList neverReached;
    // Controls reached with nothing to show the user where the focus is.
    QStringList unmarked;
    // Controls that show an icon alone and give no name (a tooltip) while they have the focus.
    QStringList unnamed;
    // Scrolling views that take the focus as a whole, though they hold controls that Tab reaches
    // (which bring the view along as the focus moves, and pass it the scroll keys).
    QStringList wholeViews;
    // Notices and tips drawn over the control the focus landed on, its ring hidden beneath them,
    // rings cut or drawn over a field's text, and controls left out of view (`focusCoveredBy`,
    // `focusRingFaults`, `focusOutOfView` at each stop).
    QStringList focusCovered;
    // Texts of a control under WCAG AA in its focused look, judged at each stop on the window as
    // the focus had settled there (a style that lightens a focused button's fill, say).
    QStringList unreadableFocused;
    // The focus came back to where it began; false when `maxTabs` ran out first or Tab stuck.
    bool wrapped = false;
    // Why the walk ended early, when it did.
    QString stoppedBecause;

    // Every finding in one list: the never reached, the unmarked, and why the chain never came
    // round (when it did not); for a table row to filter with `unexpected`.
    QStringList findings() const;
    // The findings with their headings, for a failure message; empty when there are none.
    QString faults() const;
};

// Walks the Tab chain of the active window as it stands (open popups included). Restores nothing:
// the focus is left where the last Tab put it.
TabWalk walkTabChain(QQuickWindow *window, int maxTabs = 250);

// Whether the control that holds the focus now shows it: the same judgement by pixels as the walk's,
// from its look now and once Tab took the focus on (Shift+Tab then gives it back). Empty when it
// does (a text field by the focus ring round it), else what is wrong.
QString focusMarkMissing(QQuickWindow *window);

// The texts of the top-most layer that stand outside the window, or outside the viewport of a
// scrolling view, and that the keyboard cannot bring into view. Tab is pressed round the chain (a
// control that takes the focus scrolls into view); at each stop that scrolls a view by its keys,
// Home is pressed, then Page Down until the view moves no more, then End and Home. A text counts
// as reached once it stood whole inside the window and inside every scrolling view round it; a
// list that never came to its end is named too (one on a page beside the page shown is not
// judged, as its texts are not).
// Each finding is one line; the focus is left where the chain came round.
QStringList outOfKeyboardReach(QQuickWindow *window, int maxTabs = 250);

} // namespace screen_audit

namespace screen_audit {

// Whether the keyboard stands where a user can use it, as a page or a popup has come in: on a
// shown, enabled control (or a Tab stop such as a scrolling view) of the top-most layer. Empty when
// it does, else what holds it instead: nothing, a page's root, or a control hidden or beneath.
QString focusOnNoControl(QQuickWindow *window);

// Every drop-down list of the top-most layer, opened by the keyboard (Space on its box) and closed
// again by Escape: it opens with its first row and its current row whole in view; the row under
// the keys shows a mark of 3:1 (judged as the keys move on to the next row, as the Tab walk judges
// a control); the pointer on another row lights no second one; its texts read at AA; Escape
// leaves the focus on the box. Each finding is one line; the boxes keep their values.
QStringList openListFaults(QQuickWindow *window);

} // namespace screen_audit

namespace screen_audit {

// The notices, tips and other popups that do not hold the focus and are drawn over the control
// that has it (over its focus ring, or over the list row that is current), so that the user no
// longer sees where the focus is. Each finding is one line naming the popup and the control; empty
// when the focus is on no control (a page or a view as a whole, whose mark is another question).
QStringList focusCoveredBy(QQuickWindow *window);

// What is wrong with the focus ring of the control that has the focus: cut by the window's edge or
// by a view that clips it (a bar's button as tall as its bar), or drawn inside a text field over
// the start of its text (a field that draws from its very edge).
QStringList focusRingFaults(QQuickWindow *window);

} // namespace screen_audit

namespace screen_audit {

// Whether the user sees the control that has the focus: whole inside the window and inside every
// view round it that clips (a scrolling view has brought it in as the focus came; a control taller
// or wider than such a view fills it along that side), and its focus ring inside the window. Empty
// when it is (or when the focus is on no control: `focusOnNoControl` asks that), else one line
// naming the control and where it stands.
QStringList focusOutOfView(QQuickWindow *window);

// The buttons of the top-most layer pressed by the keyboard, one after the other: Tab goes round
// the chain, and on each button that is no toggle Space is pressed again and again, until a press
// changes nothing on the window (or changes it back), or the button turns itself off and the
// focus goes elsewhere. After each press the focus must stand on a shown control of the layer,
// marked, in view (a button that turned off hands it on to a neighbour; where the focus fell to no
// control, the walk goes on from the control after the button). The walk ends early,
// without a finding, at the first press that leads elsewhere: another page, a modal popup or a
// cover opened, the button gone with its view. Each finding is one line; the focus is left where
// the walk ended.
QStringList focusLostByPresses(QQuickWindow *window, int maxTabs = 250);

// A card or cover drawn on a screen rather than in a popup, over the whole window and taking
// every press (the top-most such, when no modal popup stands above it), that holds a control to
// answer it: it is a ScreenPrompt (the kit's prompt, which holds the keyboard while it shows), the
// keyboard is inside it, and Escape pressed there acts on it or on nothing: no popup of the screen
// beneath opens over it, and the keyboard stays inside it while it shows. A popup Escape opened
// is closed again. Each finding is one line; empty when no such card shows.
QStringList promptKeyFaults(QQuickWindow *window);

// More than one tooltip shown at once (one under the pointer beside one under the focus): one
// line naming them all; empty when at most one shows.
QStringList toolTipsShownAtOnce(QQuickWindow *window);

} // namespace screen_audit
