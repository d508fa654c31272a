/*
 * Serves the stored log lines to a view through a list of row indexes. append stores each line and
 * adds an index only if shows accepts it, while setFilters rebuilds the indexes from the stored
 * lines. data goes from row to index to line and works out the kind under the current filters, so
 * a switch of formatting needs no change to the lines themselves.
 */
#include "maintenance/console/console_log_model.h"

ConsoleLogModel::ConsoleLogModel(QObject *parent) : QAbstractListModel(parent) {}

int ConsoleLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ConsoleLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    // m_rows holds positions, not pointers, so the entries stay right when m_lines grows and moves
    // its elements.
    const ConsoleLine &line = m_lines[size_t(m_rows[size_t(index.row())])];
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return line.text;
    case KindRole:
        switch (line.kind(m_filters.showFormattedJson, m_filters.showRawData)) {
        case ConsoleLineKind::block:
            return QStringLiteral("block");
        case ConsoleLineKind::error:
            return QStringLiteral("error");
        default:
            return QStringLiteral("plain");
        }
    case PrefixRole:
        return line.prefix;
    case JsonRole:
        return line.prettyJson.value_or(QString());
    default:
        return {};
    }
}

// Replaces the base class's names, so a delegate reaches the text as "text" and has no "display"
// role.
QHash<int, QByteArray> ConsoleLogModel::roleNames() const
{
    return {{TextRole, "text"}, {KindRole, "kind"}, {PrefixRole, "prefix"}, {JsonRole, "json"}};
}

// The search text and the line are both already in lower case, so no case conversion is repeated
// per line.
bool ConsoleLogModel::shows(const ConsoleLine &line) const
{
    if (m_filters.shotsOnly && !line.isShot)
        return false;
    if (!m_lowerFilter.isEmpty() && !line.lower.contains(m_lowerFilter))
        return false;
    return line.kind(m_filters.showFormattedJson, m_filters.showRawData) != ConsoleLineKind::rawEcho;
}

void ConsoleLogModel::setFilters(const Filters &filters)
{
    if (filters == m_filters)
        return;
    // The reset also makes the view read KindRole again for rows that stay, since their kind
    // depends on the switches. m_lowerFilter must be set before the loop because shows reads it.
    beginResetModel();
    m_filters = filters;
    m_lowerFilter = filters.text.toLower();
    m_rows.clear();
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (shows(m_lines[i]))
            m_rows.push_back(int(i));
    endResetModel();
    emit countChanged();
}

void ConsoleLogModel::append(const QString &text)
{
    m_lines.push_back(ConsoleLine::read(text));
    if (!shows(m_lines.back()))
        return;
    const int row = count();
    beginInsertRows({}, row, row);
    m_rows.push_back(int(m_lines.size() - 1));
    endInsertRows();
    emit countChanged();
}

QString ConsoleLogModel::rowText(int row) const
{
    return row >= 0 && row < count() ? m_lines[size_t(m_rows[size_t(row)])].text : QString();
}
