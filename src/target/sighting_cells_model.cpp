#include "target/sighting_cells_model.h"

#include "target/series_grid_model.h"

#include <algorithm>

SightingCellsModel::SightingCellsModel(const SeriesGridModel &grid, QObject *parent)
    : QAbstractListModel(parent), m_grid(grid)
{
}

int SightingCellsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant SightingCellsModel::data(const QModelIndex &index, int role) const
{
    if (role != CellRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return m_grid.sightingCell(index.row());
}

QHash<int, QByteArray> SightingCellsModel::roleNames() const
{
    return {{CellRole, "cell"}};
}

void SightingCellsModel::setShotCount(int count, int unchanged)
{
    const int old = m_count;
    const int kept = std::min(old, count);
    if (unchanged < kept)
        emit dataChanged(index(std::max(unchanged, 0)), index(kept - 1), {CellRole});
    if (count > old) {
        beginInsertRows({}, old, count - 1);
        m_count = count;
        endInsertRows();
    } else if (count < old) {
        beginRemoveRows({}, count, old - 1);
        m_count = count;
        endRemoveRows();
    }
    if (count != old)
        emit countChanged();
}

void SightingCellsModel::cellsChanged()
{
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {CellRole});
}

void SightingCellsModel::cellChanged(int row)
{
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row), index(row), {CellRole});
}
