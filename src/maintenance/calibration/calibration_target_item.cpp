#include "maintenance/calibration/calibration_target_item.h"

#include "maintenance/calibration/calibration_target_painter.h"
#include "maintenance/calibration/calibration_wizard_state.h"

#include "target/target_painter_factory.h"

#include <QGuiApplication>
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
    connect(this, &QQuickItem::activeFocusChanged, this, [this] { update(); });
}

void CalibrationTargetItem::setWizard(CalibrationWizardState *wizard)
{
    if (wizard == m_wizard)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_wizard = wizard;
    if (m_wizard) {
        const auto refresh = [this] {
            setPan(m_pan); // a lower zoom narrows the pan
            update();
        };
        m_connections.append(connect(m_wizard, &CalibrationWizardState::stepChanged, this, refresh));
        m_connections.append(connect(m_wizard, &CalibrationWizardState::zoomLevelChanged, this, refresh));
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
    emit markingChanged();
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
    const double s = effectiveScale();
    const QPointF fromCentre = position - QPointF(width() / 2.0, height() / 2.0) - pan();
    return fromCentre / s;
}

void CalibrationTargetItem::handleTargetTap(double x, double y)
{
    if (!m_wizard || !m_marking)
        return;
    const QPointF mm = toMillimetres(QPointF(x, y));
    m_wizard->marking()->markCurrentShot(mm.x(), mm.y());
}

QPointF CalibrationTargetItem::clampedPan(QPointF pan) const
{
    // A zoomed picture moves by at most the part of it that lies outside the square.
    const double zoom = m_wizard ? m_wizard->zoomLevel() : 1.0;
    const double limitX = zoom > 1.0 ? width() * (zoom - 1.0) / 2.0 : 0.0;
    const double limitY = zoom > 1.0 ? height() * (zoom - 1.0) / 2.0 : 0.0;
    return {std::clamp(pan.x(), -limitX, limitX), std::clamp(pan.y(), -limitY, limitY)};
}

void CalibrationTargetItem::setPan(QPointF pan)
{
    const QPointF clamped = clampedPan(pan);
    if (clamped == m_pan)
        return;
    m_pan = clamped;
    emit panChanged();
    update();
}

void CalibrationTargetItem::paint(QPainter *painter)
{
    const QSizeF size(width(), height());
    if (!m_wizard || size.isEmpty())
        return;
    painter->fillRect(QRectF(QPointF(), size), Qt::white);
    painter->save();
    painter->translate(pan());
    TargetPainterOptions options;
    options.isConnected = m_wizard->isConnected();
    TargetPainterFactory::createPainter(m_wizard->eventType(), {}, m_wizard->zoomLevel(), options)->paint(*painter, size);

    CalibrationTargetPainter marks;
    marks.shots = m_wizard->shots();
    marks.zoomLevel = m_wizard->zoomLevel();
    marks.eventType = m_wizard->eventType();
    if (m_marking)
        marks.currentShotNumber = m_wizard->marking()->markingIndex() + 1;
    marks.showZoneHighlight = m_showZoneHighlight;
    if (m_highlightZoneIndex >= 0)
        marks.highlightZoneIndex = m_highlightZoneIndex;
    marks.paint(*painter, size);

    if (m_marking && hasActiveFocus()) {
        // The keyboard's cross.
        const double s = effectiveScale();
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

void CalibrationTargetItem::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    m_dragging = false;
    m_pressPosition = event->position();
    m_panAtPress = pan();
    forceActiveFocus(Qt::MouseFocusReason);
    event->accept();
}

void CalibrationTargetItem::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF moved = event->position() - m_pressPosition;
    if (!m_dragging && std::hypot(moved.x(), moved.y()) >= QGuiApplication::styleHints()->startDragDistance())
        m_dragging = true;
    if (m_dragging)
        setPan(m_panAtPress + moved);
    event->accept();
}

void CalibrationTargetItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed && !m_dragging)
        handleTargetTap(m_pressPosition.x(), m_pressPosition.y());
    m_pressed = false;
    m_dragging = false;
    event->accept();
}

void CalibrationTargetItem::wheelEvent(QWheelEvent *event)
{
    if (!m_wizard)
        return;
    const int steps = event->angleDelta().y();
    if (steps > 0)
        m_wizard->zoomIn();
    else if (steps < 0)
        m_wizard->zoomOut();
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
        QQuickPaintedItem::keyPressEvent(event);
        return;
    }
    event->accept();
}
