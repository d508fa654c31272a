/*
 * Derives the page rows from a sighting flag and a series count. setPages() goes from the old
 * shape to the new one in at most two announced steps, the front row first and then the tail, and
 * changes each field between its begin and end call, so that rowCount() agrees with what the views
 * were told.
 */
#include "target/target_pages_model.h"

namespace {

constexpr int kPageRole = Qt::UserRole + 1;

} // namespace

int TargetPagesModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : m_seriesCount + (m_sightingPage ? 1 : 0);
}

QVariant TargetPagesModel::data(const QModelIndex &index, int role) const
{
    if (role != kPageRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return index.row();
}

QHash<int, QByteArray> TargetPagesModel::roleNames() const
{
    return {{kPageRole, QByteArrayLiteral("page")}};
}

bool TargetPagesModel::setPages(bool sightingPage, int seriesCount)
{
    seriesCount = std::max(0, seriesCount);
    const bool changed = sightingPage != m_sightingPage || seriesCount != m_seriesCount;
    if (sightingPage != m_sightingPage) {
        if (sightingPage)
            beginInsertRows(QModelIndex(), 0, 0);
        else
            beginRemoveRows(QModelIndex(), 0, 0);
        m_sightingPage = sightingPage;
        sightingPage ? endInsertRows() : endRemoveRows();
    }
    // The front row is settled by now, so the new flag gives the offset. Growing from 3 to 5
    // series behind a sighting page inserts rows 4 to 5.
    const int first = m_sightingPage ? 1 : 0;
    if (seriesCount > m_seriesCount) {
        beginInsertRows(QModelIndex(), first + m_seriesCount, first + seriesCount - 1);
        m_seriesCount = seriesCount;
        endInsertRows();
    } else if (seriesCount < m_seriesCount) {
        beginRemoveRows(QModelIndex(), first + seriesCount, first + m_seriesCount - 1);
        m_seriesCount = seriesCount;
        endRemoveRows();
    }
    return changed;
}
