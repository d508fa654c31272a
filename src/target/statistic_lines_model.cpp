/*
 * Turns a whole new set of label and value lines into changes of single rows. Lines are compared
 * by position, not by label, so a line put in front of the others rewrites the rows after it too.
 * The rows both sets share are updated first, then the difference in length is made up at the end.
 */
#include "target/statistic_lines_model.h"

void StatisticLinesModel::setLines(const QList<Line> &lines)
{
    const qsizetype kept = std::min(lines.size(), m_lines.size());
    for (qsizetype i = 0; i < kept; ++i) {
        if (lines[i] == m_lines[i])
            continue;
        // At least one role lands here because the lines differ; an empty list would tell the
        // views that every role changed.
        QList<int> roles;
        if (lines[i].first != m_lines[i].first)
            roles.append(LabelRole);
        if (lines[i].second != m_lines[i].second)
            roles.append(ValueRole);
        m_lines[i] = lines[i];
        emit dataChanged(index(int(i)), index(int(i)), roles);
    }
    if (lines.size() > m_lines.size()) {
        beginInsertRows({}, int(m_lines.size()), int(lines.size() - 1));
        m_lines.append(lines.mid(m_lines.size()));
        endInsertRows();
        emit countChanged();
    } else if (lines.size() < m_lines.size()) {
        beginRemoveRows({}, int(lines.size()), int(m_lines.size() - 1));
        m_lines.resize(lines.size());
        endRemoveRows();
        emit countChanged();
    }
}

int StatisticLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant StatisticLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const Line &line = m_lines[index.row()];
    switch (role) {
    case LabelRole:
        return line.first;
    case ValueRole:
        return line.second;
    }
    return {};
}

QHash<int, QByteArray> StatisticLinesModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValueRole, "value"}};
}
