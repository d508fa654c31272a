/*
 * Serves the loaded sessions to the view as a flat list. Each reset replaces the rows and the
 * score format together, and data then formats a cell's value when the view asks for it.
 */
#include "analysis/session_list_model.h"

#include "core/text_format.h"

#include <algorithm>

using namespace analysis;

SessionListModel::SessionListModel(QObject *parent) : QAbstractListModel(parent) {}

void SessionListModel::reset(const QList<SessionDataPoint> &sessions, bool useDecimal)
{
    // The rows and the decimal setting change between begin and end, so a view never reads new
    // rows with the old format.
    beginResetModel();
    m_rows = sessions;
    // Reverses the incoming order by date, but sessions of equal date keep the order they came in.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const SessionDataPoint &a, const SessionDataPoint &b) { return a.date > b.date; });
    m_useDecimal = useDecimal;
    endResetModel();
    emit countChanged();
}

int SessionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QString SessionListModel::sessionIdAt(int row) const
{
    // A row out of range gives an empty string.
    return row >= 0 && row < m_rows.size() ? m_rows[row].sessionId : QString();
}

// A practice score always shows one decimal, whatever useDecimal says. Sighting-only and empty
// series are passed over: with 98.4, a sighting series of 101.2 and 99.1, the text is "Best:
// 99.1". With no series left it is "-".
QString SessionListModel::scoreDisplay(const SessionDataPoint &session, bool useDecimal)
{
    if (session.category != SessionCategory::practice)
        return useDecimal ? fixedText(session.decimalScore, 1) : fixedText(session.integerScore, 0);
    std::optional<double> best;
    for (const SeriesDataPoint &series : session.series) {
        if (!series.sightingOnly && series.shotCount > 0 && (!best || series.decimalScore > *best))
            best = series.decimalScore;
    }
    return best ? QStringLiteral("Best: ") + fixedText(*best, 1) : QStringLiteral("-");
}

QColor SessionListModel::categoryColor(SessionCategory category)
{
    switch (category) {
    case SessionCategory::completed:
        return QColor(0x4C, 0xAF, 0x50);
    case SessionCategory::unfinished:
        return QColor(0xFF, 0x98, 0x00);
    case SessionCategory::practice:
        break;
    }
    // Reached by practice sessions, whose case only breaks out of the switch.
    return QColor(0x46, 0x82, 0xB4);
}

QVariant SessionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SessionDataPoint &s = m_rows[index.row()];
    switch (role) {
    case SessionIdRole:
        return s.sessionId;
    case DateRole:
        return s.formattedDate();
    case ModeRole:
        return s.matchName();
    case StatusRole:
        return s.statusDisplay();
    case ScoreRole:
        return scoreDisplay(s, m_useDecimal);
    case ColorRole:
        return categoryColor(s.category);
    default:
        return {};
    }
}

QHash<int, QByteArray> SessionListModel::roleNames() const
{
    return {{SessionIdRole, "sessionId"}, {DateRole, "date"},   {ModeRole, "mode"},
            {StatusRole, "status"},       {ScoreRole, "score"}, {ColorRole, "categoryColor"}};
}
