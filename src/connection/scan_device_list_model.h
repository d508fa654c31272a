#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The scan dialog's rows, one per find. Each update brings the rows to the new list in place:
// a find already listed keeps its row (its values change where they changed, and it moves when
// its place in the order changed), new finds are inserted and vanished ones removed. A view over
// it keeps its delegates, so the keyboard focus and the current row stay on the find the shooter
// was on while a scan keeps adding finds.
class ScanDeviceListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The scan dialog's rows belong to the scan dialog")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        AddressRole,
        PortRole,
        ReachableRole,
        IsDefaultRole,
        ModeRole,
        ModeLabelRole,
        ModelTagRole,
    };

    // One row: `key` tells which find it is (its address and port), the rest is shown.
    struct Row
    {
        QString key;
        QString name;
        QString address; // masked
        int port = 0;
        bool reachable = false;
        bool isDefault = false;
        QString mode;
        QString modeLabel;
        QString modelTag;
        bool operator==(const Row &) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    // The row's values by role name.
    QVariantMap rowMap(int row) const;
    // Brings the rows to `rows`, in that order, with the fewest changes that keep each find's row.
    void update(const QList<Row> &rows);

signals:
    void countChanged();

private:
    QList<Row> m_rows;
};
