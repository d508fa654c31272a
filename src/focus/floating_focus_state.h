#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The band a focus value stands in, lowest first: 0 below 30, 1 from 30, 2 from 50, 3 from 70.
// The views colour each band (Colors.focusBands).
int focusBand(double focus);

// The floating focus overlay's own state, alive as long as the overlay is shown: where it was
// dragged (unbounded; the drawn place is kept inside the window), its size, whether it is a bar,
// and the focus and distraction shown, eased a tenth of the way toward the latest readings on
// every frame. A steady signal costs no change: a shown value moves only while the next step is
// larger than 0.1, and the overlay asks for frames to ease by only while one does (`easing`).
class FloatingFocusState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QPointF position READ position NOTIFY positionChanged)
    Q_PROPERTY(QSizeF size READ size NOTIFY sizeChanged)
    Q_PROPERTY(bool minimized READ minimized WRITE setMinimized NOTIFY minimizedChanged)
    Q_PROPERTY(bool resizing READ resizing WRITE setResizing NOTIFY resizingChanged)
    Q_PROPERTY(double displayFocus READ displayFocus NOTIFY displayChanged)
    Q_PROPERTY(double displayDistraction READ displayDistraction NOTIFY displayChanged)
    // The band of the focus shown.
    Q_PROPERTY(int displayBand READ displayBand NOTIFY displayChanged)
    // The next frame moves a shown value: the overlay's frame ticker runs only then.
    Q_PROPERTY(bool easing READ easing NOTIFY easingChanged)

public:
    static constexpr double kMinimizedWidth = 200;
    static constexpr double kMinimizedHeight = 48;
    static constexpr double kMinWidth = 280;
    static constexpr double kMaxWidth = 500;
    static constexpr double kMinHeight = 300;
    static constexpr double kMaxHeight = 600;
    static constexpr double kEasing = 0.1;

    explicit FloatingFocusState(QObject *parent = nullptr);

    QPointF position() const { return m_position; }
    QSizeF size() const { return m_size; }
    bool minimized() const { return m_minimized; }
    void setMinimized(bool on);
    bool resizing() const { return m_resizing; }
    void setResizing(bool on);
    double displayFocus() const { return m_displayFocus; }
    double displayDistraction() const { return m_displayDistraction; }
    int displayBand() const { return focusBand(m_displayFocus); }
    bool easing() const { return m_easing; }

    // The start place and size the screen gives.
    Q_INVOKABLE void place(double x, double y, double width, double height);
    // The top-left corner as drawn in a window of this size: the stored position kept inside the
    // window by the expanded size (also while a bar), at 0 where the window is smaller.
    Q_INVOKABLE QPointF shownPosition(double windowWidth, double windowHeight) const;
    Q_INVOKABLE void dragBy(double dx, double dy);
    Q_INVOKABLE void resizeBy(double dx, double dy);
    // The latest readings, the targets of the easing.
    Q_INVOKABLE void setTargets(double focus, double distraction);
    // One displayed frame; true when the shown values moved.
    Q_INVOKABLE bool tick();

signals:
    void positionChanged();
    void sizeChanged();
    void minimizedChanged();
    void resizingChanged();
    void displayChanged();
    void easingChanged();

private:
    // The shown values one frame on; whether that moves them.
    bool nextStep(double &focus, double &distraction) const;
    void updateEasing();

    QPointF m_position{20, 100};
    QSizeF m_size{320, 420};
    bool m_minimized = false;
    bool m_resizing = false;
    double m_displayFocus = 0;
    double m_displayDistraction = 0;
    double m_targetFocus = 0;
    double m_targetDistraction = 0;
    bool m_easing = false;
};
