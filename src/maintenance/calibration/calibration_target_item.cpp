/*
 * Draws the target with its calibration marks and turns mouse, wheel, pinch and key input into
 * marks or view changes. The marking flag selects the mode: when set, a press marks the current
 * shot and the arrow keys move a cross; otherwise dragging pans and the wheel or a pinch
 * magnifies. Two scales are at work: the wizard's zoom level goes into the painters' own drawing,
 * while the viewer's pan and scale are a transform laid over it. Panning and magnifying end in
 * setView, which keeps both within bounds. The wizard's signals only request a repaint or adjust
 * the view, and paint() reads its state afresh.
 */
#include "maintenance/calibration/calibration_target_item.h"

#include "maintenance/calibration/calibration_target_painter.h"
#include "maintenance/calibration/calibration_wizard_state.h"

#include "target/target_painter_factory.h"

#include <QGuiApplication>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

CalibrationTargetItem::CalibrationTargetItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setOpaquePainting(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setActiveFocusOnTab(true);
    // The keyboard's cross is drawn only with focus, so gaining or losing focus needs a repaint.
    connect(this, &QQuickItem::activeFocusChanged, this, [this] { update(); });
    // A smaller square narrows the viewer's move.
    connect(this, &QQuickItem::widthChanged, this, [this] { setView(m_pan, m_viewScale); });
    connect(this, &QQuickItem::heightChanged, this, [this] { setView(m_pan, m_viewScale); });
}

void CalibrationTargetItem::setWizard(CalibrationWizardState *wizard)
{
    if (wizard == m_wizard)
        return;
    // The shooting and marking signals come from objects of their own, so each connection is kept
    // and cut singly; otherwise the former wizard would go on repainting this item.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_wizard = wizard;
    if (m_wizard) {
        const auto refresh = [this] { update(); };
        // Each step's picture starts whole.
        m_connections.append(connect(m_wizard, &CalibrationWizardState::stepChanged, this, [this] {
            resetView();
            update();
        }));
        m_connections.append(connect(m_wizard, &CalibrationWizardState::zoomLevelChanged, this, [this] {
            setView(m_pan, m_viewScale); // a lower zoom narrows the pan
            update();
        }));
        m_connections.append(connect(m_wizard->shooting(), &CalibrationShootingState::shotsChanged, this, refresh));
        m_connections.append(connect(m_wizard->marking(), &CalibrationMarkingState::markingChanged, this, refresh));
    }
    emit wizardChanged();
    update();
}

void CalibrationTargetItem::setMarking(bool marking)
{
    if (marking == m_marking)
        return;
    m_marking = marking;
    // toMillimetres leaves the viewer's pan and scale out, so marks land correctly only with the
    // view at rest. The mouse, wheel and pinch handlers do not move it while marking.
    resetView();
    emit markingChanged();
    emit viewChanged();
    update();
}

void CalibrationTargetItem::setShowZoneHighlight(bool show)
{
    if (show == m_showZoneHighlight)
        return;
    m_showZoneHighlight = show;
    emit zoneChanged();
    update();
}

void CalibrationTargetItem::setHighlightZoneIndex(int index)
{
    if (index == m_highlightZoneIndex)
        return;
    m_highlightZoneIndex = index;
    emit zoneChanged();
    update();
}

double CalibrationTargetItem::effectiveScale() const
{
    if (!m_wizard)
        return 1.0;
    return CalibrationTargetPainter::scale(m_wizard->eventType(), width(), m_wizard->zoomLevel());
}

QPointF CalibrationTargetItem::toMillimetres(QPointF position) const
{
    // In a 400 by 400 item at 2 pixels per millimetre, (300, 200) is 100 pixels right of the
    // centre and gives (50, 0).
    return (position - QPointF(width() / 2.0, height() / 2.0)) / effectiveScale();
}

void CalibrationTargetItem::handleTargetTap(double x, double y)
{
    if (!m_wizard || !m_marking)
        return;
    const QPointF mm = toMillimetres(QPointF(x, y));
    m_wizard->marking()->markCurrentShot(mm.x(), mm.y());
}

void CalibrationTargetItem::setView(QPointF pan, double scale)
{
    scale = std::clamp(scale, 1.0, kMaxViewScale);
    // The picture drawn at the zoom level and magnified by the viewer moves by at most the part
    // of it that lies outside the square.
    const double zoom = m_wizard ? std::max(m_wizard->zoomLevel(), 1.0) : 1.0;
    // At width 400, zoom 1 and scale 2 the limit is 400 * (2 - 1) / 2 = 200 pixels each way; at
    // scale 1 it is 0 and the picture stays centred. Zoom and scale are held at 1 or more, as a
    // negative limit would give std::clamp its bounds in the wrong order.
    const double limitX = width() * (zoom * scale - 1.0) / 2.0;
    const double limitY = height() * (zoom * scale - 1.0) / 2.0;
    pan = {std::clamp(pan.x(), -limitX, limitX), std::clamp(pan.y(), -limitY, limitY)};
    if (pan == m_pan && scale == m_viewScale)
        return;
    m_pan = pan;
    m_viewScale = scale;
    emit viewChanged();
    update();
}

void CalibrationTargetItem::magnify(double factor, QPointF anchor)
{
    // Clamped before the ratio below is taken; with the raw product the pan would still shift
    // after the scale had reached its limit.
    const double scale = std::clamp(m_viewScale * factor, 1.0, kMaxViewScale);
    // The point of the picture under the anchor stays under it.
    const QPointF fromCentre = anchor - QPointF(width() / 2.0, height() / 2.0);
    // From scale 1 to 2 with no pan and the anchor 50 pixels right of the centre, the pan becomes
    // 50 - 50 * 2 = -50, and the point is drawn at 50 * 2 - 50 = 50 again. Near an edge setView
    // may clamp the pan, and the point then slips.
    setView(fromCentre - (fromCentre - m_pan) * (scale / m_viewScale), scale);
}

void CalibrationTargetItem::paint(QPainter *painter)
{
    const QSizeF size(width(), height());
    if (!m_wizard || size.isEmpty())
        return;
    // The constructor switched on opaque painting, so the whole area has to be filled before
    // anything else is drawn.
    painter->fillRect(QRectF(QPointF(), size), Qt::white);
    painter->save();
    // The viewer's magnification about the square's centre, then its move.
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    // The calls act on a point in reverse order: it is first taken relative to the centre, then
    // scaled, then moved back with the pan added.
    painter->translate(centre + pan());
    painter->scale(viewScale(), viewScale());
    painter->translate(-centre);
    TargetPainterOptions options;
    options.isConnected = m_wizard->isConnected();
    TargetPainterFactory::createPainter(m_wizard->eventType(), {}, m_wizard->zoomLevel(), options)->paint(*painter, size);

    CalibrationTargetPainter marks;
    marks.shots = m_wizard->shots();
    marks.zoomLevel = m_wizard->zoomLevel();
    marks.eventType = m_wizard->eventType();
    // The marking index counts from 0 and shot numbers from 1.
    if (m_marking)
        marks.currentShotNumber = m_wizard->marking()->markingIndex() + 1;
    marks.showZoneHighlight = m_showZoneHighlight;
    // A negative index stands for no zone and leaves the painter's own default in place.
    if (m_highlightZoneIndex >= 0)
        marks.highlightZoneIndex = m_highlightZoneIndex;
    marks.paint(*painter, size);

    if (m_marking && hasActiveFocus()) {
        // The keyboard's cross.
        const double s = effectiveScale();
        // The reverse of toMillimetres: millimetres times the scale, counted from the centre.
        const QPointF cross = QPointF(size.width() / 2.0, size.height() / 2.0)
                              + QPointF(m_wizard->marking()->crossX() * s, m_wizard->marking()->crossY() * s);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(0x21, 0x21, 0x21), 1.5));
        const double arm = 12.0;
        painter->drawLine(cross - QPointF(arm, 0), cross + QPointF(arm, 0));
        painter->drawLine(cross - QPointF(0, arm), cross + QPointF(0, arm));
        painter->setPen(QPen(Qt::white, 0.8));
        painter->drawEllipse(cross, 3.0, 3.0);
    }
    painter->restore();
}

bool CalibrationTargetItem::event(QEvent *event)
{
    // A touchpad's pinch magnifies the viewer, as the wheel does.
    if (event->type() == QEvent::NativeGesture && !m_marking) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture reports the change relative to 1, so a value of 0.1 magnifies by 1.1.
            magnify(1.0 + gesture->value(), gesture->position());
            gesture->accept();
            return true;
        }
    }
    return QQuickPaintedItem::event(event);
}

void CalibrationTargetItem::mousePressEvent(QMouseEvent *event)
{
    m_dragging = false;
    if (m_marking) {
        // The mark lands where the press does, at once.
        forceActiveFocus(Qt::MouseFocusReason);
        handleTargetTap(event->position().x(), event->position().y());
    }
    m_pressPosition = event->position();
    m_panAtPress = m_pan;
    // Accepting the press makes this item receive the moves and the release that follow.
    event->accept();
}

void CalibrationTargetItem::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_marking)
        return;
    const QPointF moved = event->position() - m_pressPosition;
    // Small movements below the platform's drag distance leave the picture alone. Once that is
    // reached, the drag stays on until the release, even if the pointer returns to where it
    // started.
    if (!m_dragging && std::hypot(moved.x(), moved.y()) >= QGuiApplication::styleHints()->startDragDistance())
        m_dragging = true;
    // Computed from the pan at the press, not step by step, so after dragging beyond the limit and
    // back the picture is again where the pointer has it.
    if (m_dragging)
        setView(m_panAtPress + moved, m_viewScale);
}

void CalibrationTargetItem::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    event->accept();
}

void CalibrationTargetItem::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (m_marking || delta == 0) {
        // An ignored event can go on to another item, so the wheel may still scroll what surrounds
        // the target.
        event->ignore();
        return;
    }
    // One wheel notch is 120 units, so 60 applies the square root of the notch factor, and a
    // negative delta shrinks by as much as the positive one enlarges.
    magnify(std::pow(kWheelNotchScale, delta / 120.0), event->position());
    event->accept();
}

void CalibrationTargetItem::keyPressEvent(QKeyEvent *event)
{
    if (!m_wizard || !m_marking) {
        QQuickPaintedItem::keyPressEvent(event);
        return;
    }
    CalibrationMarkingState &marking = *m_wizard->marking();
    const double step = event->modifiers() & Qt::ShiftModifier ? kFineCrossStepMm : kCrossStepMm;
    switch (event->key()) {
    case Qt::Key_Left:
        marking.moveCross(-step, 0);
        break;
    case Qt::Key_Right:
        marking.moveCross(step, 0);
        break;
    case Qt::Key_Up:
        // Up is negative because y grows downwards, in millimetres as on the screen.
        marking.moveCross(0, -step);
        break;
    case Qt::Key_Down:
        marking.moveCross(0, step);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        marking.markAtCross();
        break;
    default:
        // Other keys go to the base class and skip the accept below, so keys such as Tab keep
        // their usual effect.
        QQuickPaintedItem::keyPressEvent(event);
        return;
    }
    event->accept();
}
