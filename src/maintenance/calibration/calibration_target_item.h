#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "maintenance/calibration/calibration_wizard_state.h"

// The wizard's target picture: the session's face without shots and the calibration marks over
// it, at the wizard's zoom level. Only the view's zoom buttons change that level (shared by
// every step); the wheel never does.
//
// Shooting and review: the picture sits in a viewer of its own. The wheel or a touchpad pinch
// magnifies it (1x to 4x, about the pointer) and a drag moves a picture that reaches beyond the
// square; the viewer starts whole at every step.
//
// Marking: no viewer. A press marks the hole under the pointer at once, at the face's scale of
// the zoom level; moving or letting go changes nothing more, and the wheel does nothing. The
// ring shows the shot being marked, and the keyboard works a cross: the arrow keys move it
// (0.5 mm, with Shift 0.1 mm) and Enter marks where it stands.
class CalibrationTargetItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CalibrationWizardState *wizard READ wizard WRITE setWizard NOTIFY wizardChanged)
    Q_PROPERTY(bool marking READ marking WRITE setMarking NOTIFY markingChanged)
    Q_PROPERTY(bool showZoneHighlight READ showZoneHighlight WRITE setShowZoneHighlight NOTIFY zoneChanged)
    // A sequence index (0..8), or -1 for none.
    Q_PROPERTY(int highlightZoneIndex READ highlightZoneIndex WRITE setHighlightZoneIndex NOTIFY zoneChanged)
    // The viewer of the shooting and review steps: how far the picture's centre moved, and its
    // magnification. Zero and 1 while marking.
    Q_PROPERTY(QPointF pan READ pan NOTIFY viewChanged)
    Q_PROPERTY(double viewScale READ viewScale NOTIFY viewChanged)

public:
    static constexpr double kCrossStepMm = 0.5;
    static constexpr double kFineCrossStepMm = 0.1;
    static constexpr double kMaxViewScale = 4.0;
    // The viewer's magnification per notch of the wheel (120 eighths of a degree).
    static constexpr double kWheelNotchScale = 1.25;

    explicit CalibrationTargetItem(QQuickItem *parent = nullptr);

    CalibrationWizardState *wizard() const { return m_wizard; }
    void setWizard(CalibrationWizardState *wizard);
    bool marking() const { return m_marking; }
    void setMarking(bool marking);
    bool showZoneHighlight() const { return m_showZoneHighlight; }
    void setShowZoneHighlight(bool show);
    int highlightZoneIndex() const { return m_highlightZoneIndex; }
    void setHighlightZoneIndex(int index);
    QPointF pan() const { return m_marking ? QPointF() : m_pan; }
    double viewScale() const { return m_marking ? 1.0 : m_viewScale; }

    // Pixels per millimetre of this picture at the wizard's zoom level.
    double effectiveScale() const;
    // A point of the marking view in millimetres from the target centre (y down).
    QPointF toMillimetres(QPointF position) const;
    // Marks the current shot at a point of the item (the marking view's press).
    Q_INVOKABLE void handleTargetTap(double x, double y);

    void paint(QPainter *painter) override;

signals:
    void wizardChanged();
    void markingChanged();
    void zoneChanged();
    void viewChanged();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The viewer: magnified by `factor` about `anchor` (a point of the item), then kept in bounds.
    void magnify(double factor, QPointF anchor);
    void setView(QPointF pan, double scale);
    void resetView() { setView({}, 1.0); }

    QPointer<CalibrationWizardState> m_wizard;
    QList<QMetaObject::Connection> m_connections;
    bool m_marking = false;
    bool m_showZoneHighlight = false;
    int m_highlightZoneIndex = -1;
    QPointF m_pan;
    double m_viewScale = 1.0;
    QPointF m_pressPosition;
    QPointF m_panAtPress;
    bool m_dragging = false;
};
