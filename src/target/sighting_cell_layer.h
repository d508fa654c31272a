#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The layer the sighting card's cells stand on, over the card's room on the score panel (see
// SeriesGrid.qml): an item placed among its new parent's children just before `before` (the
// list's content), so the Tab chain reaches its cells before the series cards' as it reached the
// card's, while its z draws it over them.
class SightingCellLayer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *before READ before WRITE setBefore NOTIFY beforeChanged)

public:
    explicit SightingCellLayer(QQuickItem *parent = nullptr);

    QQuickItem *before() const { return m_before; }
    void setBefore(QQuickItem *item);

signals:
    void beforeChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void placeBefore();

    QPointer<QQuickItem> m_before;
};
