/*
 * Gives the item a new painter whenever its layout, its target number or the layout's faces
 * change. The setters and the facesChanged connection all end in refresh, which reads shots, zoom
 * and connection from the layout.
 */
#include "target/rapid_fire_face_item.h"

#include "target/rapid_fire_pistol_target_painter.h"

RapidFireFaceItem::RapidFireFaceItem(QQuickItem *parent)
    : TargetFaceItem(parent)
{
}

void RapidFireFaceItem::setLayout(RapidFireLayoutState *layout)
{
    if (layout == m_layout)
        return;
    // Otherwise the previous layout's facesChanged would go on triggering refresh here.
    if (m_layout)
        disconnect(m_layout, nullptr, this, nullptr);
    m_layout = layout;
    if (m_layout)
        connect(m_layout, &RapidFireLayoutState::facesChanged, this, &RapidFireFaceItem::refresh);
    emit layoutChanged();
    refresh();
}

void RapidFireFaceItem::setTarget(int target)
{
    if (target == m_target)
        return;
    m_target = target;
    emit targetChanged();
    refresh();
}

void RapidFireFaceItem::refresh()
{
    if (!m_layout)
        return;
    setPainter(std::make_shared<RapidFirePistolTargetPainter>(m_layout->shotsOfFace(m_target), m_layout->zoom(),
                                                              m_layout->isConnected(), false));
}
