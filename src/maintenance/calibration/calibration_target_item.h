#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "maintenance/calibration/calibration_wizard_state.h"

// The wizard's target picture: the session's face without shots and the calibration marks over
// it, at the wizard's zoom level. The wheel zooms (the wizard's level, shared by every step) and
// a drag pans a zoomed picture.
//
// In marking mode the ring shows the shot being marked, a click (press and release without a
// drag) marks the hole under the pointer, and the keyboard works a cross: the arrow keys move it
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
    Q_PROPERTY(QPointF pan READ pan NOTIFY panChanged)

public:
    static constexpr double kCrossStepMm = 0.5;
    static constexpr double kFineCrossStepMm = 0.1;

    explicit CalibrationTargetItem(QQuickItem *parent = nullptr);

    CalibrationWizardState *wizard() const { return m_wizard; }
    void setWizard(CalibrationWizardState *wizard);
    bool marking() const { return m_marking; }
    void setMarking(bool marking);
    bool showZoneHighlight() const { return m_showZoneHighlight; }
    void setShowZoneHighlight(bool show);
    int highlightZoneIndex() const { return m_highlightZoneIndex; }
    void setHighlightZoneIndex(int index);
    QPointF pan() const { return clampedPan(m_pan); }

    // Pixels per millimetre of this picture at the wizard's zoom level.
    double effectiveScale() const;
    // A point of the item in millimetres from the target centre (y down), pan included.
    QPointF toMillimetres(QPointF position) const;
    // Marks the current shot at a point of the item (the marking view's tap).
    Q_INVOKABLE void handleTargetTap(double x, double y);

    void paint(QPainter *painter) override;

signals:
    void wizardChanged();
    void markingChanged();
    void zoneChanged();
    void panChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointF clampedPan(QPointF pan) const;
    void setPan(QPointF pan);

    QPointer<CalibrationWizardState> m_wizard;
    QList<QMetaObject::Connection> m_connections;
    bool m_marking = false;
    bool m_showZoneHighlight = false;
    int m_highlightZoneIndex = -1;
    QPointF m_pan;
    QPointF m_pressPosition;
    QPointF m_panAtPress;
    bool m_pressed = false;
    bool m_dragging = false;
};
