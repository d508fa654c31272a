#pragma once

#include "target/rapid_fire_layout_state.h"
#include "target/target_face_item.h"

#include <QPointer>

// A face of the rapid-fire layout: the combined face (target 0) or one turning target (1..5),
// always on the rapid-fire face.
class RapidFireFaceItem : public TargetFaceItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RapidFireLayoutState *layout READ layout WRITE setLayout NOTIFY layoutChanged)
    Q_PROPERTY(int target READ target WRITE setTarget NOTIFY targetChanged)

public:
    explicit RapidFireFaceItem(QQuickItem *parent = nullptr);

    RapidFireLayoutState *layout() const { return m_layout; }
    void setLayout(RapidFireLayoutState *layout);
    int target() const { return m_target; }
    void setTarget(int target);

signals:
    void layoutChanged();
    void targetChanged();

private:
    void refresh();

    QPointer<RapidFireLayoutState> m_layout;
    int m_target = 0;
};
