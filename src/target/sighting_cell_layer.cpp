/*
 * Keeps this item stacked directly before a chosen sibling, trying again whenever that sibling or
 * this item's own parent changes.
 */
#include "target/sighting_cell_layer.h"

SightingCellLayer::SightingCellLayer(QQuickItem *parent) : QQuickItem(parent) {}

void SightingCellLayer::setBefore(QQuickItem *item)
{
    if (m_before == item)
        return;
    m_before = item;
    placeBefore();
    emit beforeChanged();
}

void SightingCellLayer::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged)
        placeBefore();
}

void SightingCellLayer::placeBefore()
{
    // Stacking needs two different items under one parent; until that holds, nothing moves.
    if (m_before && parentItem() && m_before->parentItem() == parentItem() && m_before != this)
        stackBefore(m_before);
}
