#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Placed once in a window, keeps the layouts of its closed popups true to what they hold.
//
// A popup that closes takes its item out of the window, and Qt 6.4 lays out nothing outside a
// window: rows a closed popup's layout lost meanwhile (a sheet lets go of its state as it
// closes, and the rows its repeaters made are destroyed) stay in that layout's arrangement. Its
// size still follows the window, so the next resize of the window had the layout arrange rows
// already destroyed, and the application crashed. Before the window passes a new size on, every
// closed popup's layouts (those of the popups inside it too) are brought up to date, the
// innermost first, as a window does for its own items before it draws.
class ClosedPopupLayouts : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ClosedPopupLayouts(QQuickItem *parent = nullptr);

    // Brings the layouts of every closed popup in `window` up to date.
    static void refresh(QQuickWindow *window);

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach(QQuickWindow *window);

    QPointer<QQuickWindow> m_window;
};
