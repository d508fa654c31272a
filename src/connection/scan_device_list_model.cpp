/*
 * Serves the scan dialog's finds as a flat list and brings them to each new list by single
 * removals, insertions, moves and value changes instead of a reset. A row is recognised by its
 * key, and each change to the rows is wrapped in the matching begin and end calls that Qt's model
 * contract requires.
 */
#include "connection/scan_device_list_model.h"

#include <QSet>

int ScanDeviceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ScanDeviceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case NameRole:
        return row.name;
    case AddressRole:
        return row.address;
    case PortRole:
        return row.port;
    case ReachableRole:
        return row.reachable;
    case IsDefaultRole:
        return row.isDefault;
    case ModeRole:
        return row.mode;
    case ModeLabelRole:
        return row.modeLabel;
    case ModelTagRole:
        return row.modelTag;
    default:
        return {};
    }
}

QHash<int, QByteArray> ScanDeviceListModel::roleNames() const
{
    return {{NameRole, "name"},           {AddressRole, "address"},   {PortRole, "port"},
            {ReachableRole, "reachable"}, {IsDefaultRole, "isDefault"}, {ModeRole, "mode"},
            {ModeLabelRole, "modeLabel"}, {ModelTagRole, "modelTag"}};
}

// Built from roleNames() and data(), so a role added to both appears here too; a row out of range
// gives an empty map.
QVariantMap ScanDeviceListModel::rowMap(int row) const
{
    QVariantMap map;
    if (row < 0 || row >= m_rows.size())
        return map;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        map.insert(QString::fromLatin1(it.value()), data(index(row), it.key()));
    return map;
}

void ScanDeviceListModel::update(const QList<Row> &rows)
{
    const int before = count();
    QSet<QString> wanted;
    for (const Row &row : rows)
        wanted.insert(row.key);
    // Finds no longer listed go first, so that what stays only moves up.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        // Walking from the end keeps the indexes still to be visited valid after a removal.
        if (wanted.contains(m_rows.at(i).key))
            continue;
        beginRemoveRows(QModelIndex(), i, i);
        m_rows.removeAt(i);
        endRemoveRows();
    }
    // Then row by row in the new order: the find's own row moved up to its place, or a new one.
    for (int i = 0; i < rows.size(); ++i) {
        // Rows before i are already in place, so the search starts at i. From A, B, C to C, A, D:
        // B went above, C moves from 1 to 0, A already fits at 1, and D is inserted at 2.
        int at = -1;
        for (int j = i; j < m_rows.size() && at < 0; ++j)
            if (m_rows.at(j).key == rows.at(i).key)
                at = j;
        if (at < 0) {
            beginInsertRows(QModelIndex(), i, i);
            m_rows.insert(i, rows.at(i));
            endInsertRows();
            continue;
        }
        if (at != i) {
            // The row always moves up, as at is greater than i here, so i serves both as Qt's
            // destination and as the list index.
            beginMoveRows(QModelIndex(), at, at, QModelIndex(), i);
            m_rows.move(at, i);
            endMoveRows();
        }
        if (!(m_rows.at(i) == rows.at(i))) {
            m_rows[i] = rows.at(i);
            emit dataChanged(index(i), index(i));
        }
    }
    // Rows of a find listed twice before and once now.
    if (m_rows.size() > rows.size()) {
        // Going from A, A to A, the first pass keeps both rows because the key is still wanted;
        // the second one is left over at the end and goes here.
        beginRemoveRows(QModelIndex(), int(rows.size()), int(m_rows.size()) - 1);
        m_rows.resize(rows.size());
        endRemoveRows();
    }
    if (count() != before)
        emit countChanged();
}
