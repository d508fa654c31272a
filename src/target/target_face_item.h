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
class TargetFaceItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TargetFaceItem(QQuickItem *parent = nullptr);

    void setPainter(std::shared_ptr<const TargetPainter> painter);
    const TargetPainter *painter() const { return m_painter.get(); }
    void setGroupAnalysis(std::optional<GroupAnalysisPainter> overlay);

    void paint(QPainter *painter) override;

    // How many times the kept face was drawn.
    int faceRenders() const { return m_cache.faceRenders(); }

private:
    std::shared_ptr<const TargetPainter> m_painter;
    std::optional<GroupAnalysisPainter> m_groupAnalysis;
    TargetFaceCache m_cache;
};
