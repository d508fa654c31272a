#pragma once

#include "data/enums.h"
#include "data/shot.h"
#include "target/group_analysis.h"
#include "target/target_face.h"

#include <QList>
#include <QSizeF>

class QPainter;

// The group analysis drawn over a target face at the same size and zoom: the mean point of impact
// as a red dot and the minimum enclosing circle in green. Nothing is drawn unless at least two
// shots score.
//
// The overlay takes its scale from the face it lies on. Give it the face actually drawn (the
// sport pistol's rapid stages draw the rapid-fire face, whose scale differs from the precision
// face that the session's target kind would suggest); the target-kind constructor is for callers
// whose face comes from the target kind alone.
class GroupAnalysisPainter
{
public:
    GroupAnalysisPainter(QList<Shot> shots, TargetFace face, double zoom);
    GroupAnalysisPainter(QList<Shot> shots, TargetType targetType, double zoom);

    void paint(QPainter &painter, const QSizeF &size) const;

    const QList<Shot> &shots() const { return m_stats.shots; }
    TargetFace face() const { return m_face; }
    double zoom() const { return m_zoom; }
    const GroupStatistics &stats() const { return m_stats; }

private:
    TargetFace m_face;
    double m_zoom;
    GroupStatistics m_stats; // computed once, here
};
