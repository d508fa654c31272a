#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A prompt drawn on a screen rather than in a popup (a card over a dimmed backdrop, a cover over
// the whole screen): while it shows it holds the keyboard, so that a key pressed on it acts on it
// or on nothing, never on the screen beneath.
// - Shown, it gives the focus, marked as by Tab, to `defaultControl`, unless a popup above the
//   screen holds the keyboard: then that control keeps the screen's focus, which the popup hands
//   back as it closes. Hidden, the control lets the screen's focus go, so that the screen never
//   gives the keyboard back to a control that is gone.
// - While the keyboard is inside it, no window shortcut fires (the screen's Escape, Back, F11):
//   the prompt takes the shortcut's key itself.
// - A key its controls leave ends here: Escape as `escapePressed` (the prompt's own answer, if it
//   has one), every other key as nothing. Tab and Shift+Tab go on, to the focus chain.
// It is a focus scope. Fill the area it guards; a MouseArea inside it takes the presses.
//   ScreenPrompt { anchors.fill: parent; visible: shown; defaultControl: okButton; ... }
class ScreenPrompt : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *defaultControl READ defaultControl WRITE setDefaultControl NOTIFY defaultControlChanged)

public:
    explicit ScreenPrompt(QQuickItem *parent = nullptr);

    QQuickItem *defaultControl() const { return m_defaultControl; }
    void setDefaultControl(QQuickItem *control);

    // Whether the keyboard's focus lies inside a popup of `window` (a dialog, a menu, a sheet).
    static bool popupHoldsTheKeyboard(const QQuickWindow *window);

signals:
    void defaultControlChanged();
    void escapePressed();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void componentComplete() override;

private:
    void shownChanged();

    QPointer<QQuickItem> m_defaultControl;
};
