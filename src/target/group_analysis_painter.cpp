/*
 * Turns the millimetre figures that GroupStatistics worked out at construction into pixels and
 * draws them around the middle of the given area. Both constructors end in the same member
 * initialisation, and paint only reads the members, so one object can be painted repeatedly and at
 * different sizes.
 */
#include "target/group_analysis_painter.h"

#include "target/target_painter.h"

#include <QPainter>

#include <algorithm>

GroupAnalysisPainter::GroupAnalysisPainter(QList<Shot> shots, TargetFace face, double zoom)
    : m_face(face)
    , m_zoom(zoom)
    , m_stats(std::move(shots))
{
}

GroupAnalysisPainter::GroupAnalysisPainter(QList<Shot> shots, TargetType targetType, double zoom)
    : GroupAnalysisPainter(std::move(shots), targetFaceForTargetType(targetType), zoom)
{
}

void GroupAnalysisPainter::paint(QPainter &painter, const QSizeF &size) const
{
    // The statistics are filled from a single scoring shot on, so the minimum of two has to be
    // enforced here.
    const auto scoring = std::count_if(m_stats.shots.cbegin(), m_stats.shots.cend(),
                                       [](const Shot &shot) { return shot.score > 0; });
    if (scoring < 2)
        return;
    // The face's own scale, zoom clamp included, so the overlay stays on the drawn shots.
    const double s = targetFacePixelsPerMm(m_face, size.width(), m_zoom);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor red = TargetColours::red;
    red.setAlpha(220);
    painter.setPen(Qt::NoPen);
    painter.setBrush(red);
    const double dot = 1.2 * s;
    painter.drawEllipse(centre + QPointF(m_stats.mpiX * s, m_stats.mpiY * s), dot, dot);

    // Shots that all share one point give a radius of 0, and then the dot stands alone.
    if (m_stats.mecRadius > 0.0) {
        QColor green = TargetColours::green;
        green.setAlpha(140);
        painter.setPen(QPen(green, 0.4 * s));
        painter.setBrush(Qt::NoBrush);
        const double radius = m_stats.mecRadius * s;
        painter.drawEllipse(centre + QPointF(m_stats.mecCenterX * s, m_stats.mecCenterY * s), radius, radius);
    }
    painter.restore();
}
