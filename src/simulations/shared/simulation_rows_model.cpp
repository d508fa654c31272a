/*
 * Serves a flat list of role maps to QML, with role numbers derived from each name's place in the
 * role list. Rows are replaced whole under a model reset, so views rebuild instead of tracking
 * single changes.
 */
#include "simulations/shared/simulation_rows_model.h"

SimulationRowsModel::SimulationRowsModel(QList<QByteArray> roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{
}

void SimulationRowsModel::setRows(QList<QVariantMap> rows)
{
    // Compared before the move below overwrites the old rows; the signal waits until the reset is
    // over, so listeners read the new count.
    const bool countMoved = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countMoved)
        emit countChanged();
}

QVariant SimulationRowsModel::value(int row, const QString &role) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).value(role) : QVariant();
}

int SimulationRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant SimulationRowsModel::data(const QModelIndex &index, int role) const
{
    // Reverses the numbering of roleNames: the first role is Qt::UserRole + 1 and gives column 0.
    // Built-in roles such as Qt::DisplayRole turn negative and yield an empty value.
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= m_rows.size() || column < 0 || column >= m_roles.size())
        return {};
    return m_rows.at(index.row()).value(QString::fromLatin1(m_roles.at(column)));
}

QHash<int, QByteArray> SimulationRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (qsizetype i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + int(i), m_roles.at(i));
    return names;
}
