#pragma once

#include "target/group_analysis_painter.h"
#include "target/target_face_cache.h"
#include "target/target_painter.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The thin view of a target picture: it draws a TargetPainter (and, when set, the group analysis
// over it). The face is kept between paints, so a new shot or an animation frame redraws only
// the shots over the kept face. The view that owns the item hands it a new painter whenever its
// inputs change; a painter that draws the same as the current one causes no repaint.
//
// A zoomed picture can be dragged: the pan moves it by at most the part of the zoomed face that
// lies outside the item, so the face never leaves an edge uncovered; at zoom 1 it does not move.
class TargetFaceItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QPointF pan READ pan NOTIFY panChanged)

public:
    explicit TargetFaceItem(QQuickItem *parent = nullptr);

    void setPainter(std::shared_ptr<const TargetPainter> painter);
    const TargetPainter *painter() const { return m_painter.get(); }
    void setGroupAnalysis(std::optional<GroupAnalysisPainter> overlay);

    void paint(QPainter *painter) override;

    // How many times the kept face was drawn.
    int faceRenders() const { return m_cache.faceRenders(); }

    QPointF pan() const { return clampedPan(m_pan); }
    // A drag moved the picture by (dx, dy) logical pixels.
    Q_INVOKABLE void panBy(double dx, double dy);
    // The largest pan either way along one axis for this item's size and the painter's zoom.
    static double maxPan(double side, double zoom);

signals:
    void panChanged();

private:
    QPointF clampedPan(QPointF pan) const;

    std::shared_ptr<const TargetPainter> m_painter;
    QPointF m_pan;
    std::optional<GroupAnalysisPainter> m_groupAnalysis;
    TargetFaceCache m_cache;
};
