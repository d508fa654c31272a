/*
 * Holds the sessions that can be compared and the set of ticked ids, and derives the table, legend
 * and overlay from the two on request. The session list is filtered and sorted once in the
 * constructor and not changed afterwards; only the selection moves. Ticks go through setChecked
 * and quick picks through replaceSelection, and both end in selectionUpdated, which tells the
 * rows, the bound properties and the charts to read again. Whatever is derived takes its sessions
 * from selectedSessions, so table columns and legend entries share one order.
 */
#include "analysis/session_comparison_state.h"

#include "analysis/chart_images.h"
#include "analysis/shot_plot_painters.h"
#include "core/text_format.h"

#include <QColor>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

using namespace analysis;

namespace {

const QColor kNeutral(0x37, 0x41, 0x51);
const QColor kBetter(0x16, 0xA3, 0x4A);
const QColor kWorse(0xDC, 0x26, 0x26);

// Practice sessions are left out of the comparison altogether.
bool isEligible(const SessionDataPoint &s)
{
    return s.category == SessionCategory::completed || s.category == SessionCategory::unfinished;
}

} // namespace

SessionComparisonState::SessionComparisonState(const QList<SessionDataPoint> &sessions, EventType eventType, bool useDecimal,
                                               QObject *parent)
    : QAbstractListModel(parent)
    , m_eventType(eventType)
    , m_useDecimal(useDecimal)
{
    for (const SessionDataPoint &s : sessions) {
        if (isEligible(s))
            m_eligible.append(s);
    }
    // Newest first is relied on later: the first selected session is the table's reference, and
    // the quick picks count from the front. The stable sort keeps sessions of equal date in the
    // order they were passed in.
    std::stable_sort(m_eligible.begin(), m_eligible.end(),
                     [](const SessionDataPoint &a, const SessionDataPoint &b) { return a.date > b.date; });
}

int SessionComparisonState::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_eligible.size());
}

double SessionComparisonState::score(const SessionDataPoint &s) const
{
    return m_useDecimal ? s.decimalScore : s.integerScore;
}

QString SessionComparisonState::scoreText(const SessionDataPoint &s) const
{
    return fixedText(score(s), m_useDecimal ? 1 : 0);
}

QVariant SessionComparisonState::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_eligible.size())
        return {};
    const SessionDataPoint &s = m_eligible[index.row()];
    const bool selected = m_selected.contains(s.sessionId);
    switch (role) {
    case LabelRole:
        return shortDateText(s.date) + QStringLiteral(" - ") + scoreText(s);
    case NoteRole:
        return s.category == SessionCategory::unfinished ? QStringLiteral("%1/%2").arg(s.shotsFired).arg(s.requiredShots) : QString();
    case SelectedRole:
        return selected;
    case EnabledRole:
        // At the limit the ticked rows stay enabled so that they can be unticked, while the others
        // are disabled; setChecked enforces the same limit.
        return selected || m_selected.size() < kHandLimit;
    default:
        return {};
    }
}

QHash<int, QByteArray> SessionComparisonState::roleNames() const
{
    return {{LabelRole, "label"}, {NoteRole, "note"}, {SelectedRole, "selected"}, {EnabledRole, "selectable"}};
}

// Walks the sorted list instead of the set, because a QSet has no defined order.
QList<SessionDataPoint> SessionComparisonState::selectedSessions() const
{
    QList<SessionDataPoint> selected;
    for (const SessionDataPoint &s : m_eligible) {
        if (m_selected.contains(s.sessionId))
            selected.append(s);
    }
    return selected;
}

QList<SessionDataPoint> SessionComparisonState::completedSessions() const
{
    QList<SessionDataPoint> completed;
    for (const SessionDataPoint &s : m_eligible) {
        if (s.category == SessionCategory::completed)
            completed.append(s);
    }
    return completed;
}

// Reports every row, not just the one ticked, since reaching or leaving kHandLimit changes whether
// the other rows can be ticked. Call it after m_selected has changed, as listeners may read the
// new state at once.
void SessionComparisonState::selectionUpdated()
{
    if (!m_eligible.isEmpty())
        emit dataChanged(index(0), index(int(m_eligible.size()) - 1), {SelectedRole, EnabledRole});
    emit selectionChanged();
    emit chartsChanged();
}

// Used by the quick picks, which are not held to kHandLimit. A selection may therefore exceed it,
// and setChecked then refuses further ticks until enough rows are unticked.
void SessionComparisonState::replaceSelection(const QSet<QString> &ids)
{
    if (ids == m_selected)
        return;
    m_selected = ids;
    selectionUpdated();
}

void SessionComparisonState::setChecked(int row, bool checked)
{
    if (row < 0 || row >= m_eligible.size())
        return;
    const QString &id = m_eligible[row].sessionId;
    if (checked == m_selected.contains(id))
        return;
    if (checked && m_selected.size() >= kHandLimit)
        return;
    if (checked)
        m_selected.insert(id);
    else
        m_selected.remove(id);
    selectionUpdated();
}

void SessionComparisonState::toggle(int row)
{
    if (row < 0 || row >= m_eligible.size())
        return;
    setChecked(row, !m_selected.contains(m_eligible[row].sessionId));
}

// Selects the newest completed session together with the best-scoring one. With fewer than two
// completed sessions the selection stays as it was.
void SessionComparisonState::selectLatestVsPB()
{
    const QList<SessionDataPoint> completed = completedSessions();
    if (completed.size() < 2)
        return;
    // Newest first: on equal scores the later in the list (the older) wins.
    qsizetype best = 0;
    for (qsizetype i = 1; i < completed.size(); ++i) {
        if (score(completed[i]) >= score(completed[best]))
            best = i;
    }
    // The newest session beats all the others, so there is no second session to pair it with and
    // the selection is kept. Scores of 590, 585, 580 end here; 585, 590, 590 move best to 1, then
    // 2, and pair the first with the third.
    if (best == 0)
        return;
    replaceSelection({completed.first().sessionId, completed[best].sessionId});
}

// Takes the newest n completed sessions, or all of them when there are fewer. An n of 1 leaves a
// single session selected, and zero or less clears the selection.
void SessionComparisonState::selectLastN(int n)
{
    const QList<SessionDataPoint> completed = completedSessions();
    if (completed.size() < 2)
        return;
    QSet<QString> ids;
    for (qsizetype i = 0; i < completed.size() && i < n; ++i)
        ids.insert(completed[i].sessionId);
    replaceSelection(ids);
}

void SessionComparisonState::selectAll()
{
    // The eligible count is never below the completed count, so this picks every completed
    // session; unfinished ones are not picked.
    selectLastN(int(m_eligible.size()));
}

void SessionComparisonState::exportComparison()
{
    // Nothing is announced with fewer than two sessions selected.
    if (showComparison())
        emit exportRequested();
}

QStringList SessionComparisonState::tableHeader() const
{
    QStringList header{QStringLiteral("Metric")};
    for (const SessionDataPoint &s : selectedSessions())
        header << shortDateText(s.date);
    return header;
}

// Builds one row per metric with a cell for each selected session, in the column order of
// tableHeader. Empty below two sessions, as there is nothing to compare.
QVariantList SessionComparisonState::tableRows() const
{
    const QList<SessionDataPoint> selected = selectedSessions();
    if (selected.size() < 2)
        return {};
    struct Metric
    {
        QString label;
        std::function<double(const SessionDataPoint &)> value;
        int decimals;
        int better; // +1 higher, -1 lower, 0 not marked
    };
    const QList<Metric> metrics{
        {QStringLiteral("Total Score"), [this](const SessionDataPoint &s) { return score(s); }, m_useDecimal ? 1 : 0, 1},
        {QStringLiteral("Inner 10s"), [](const SessionDataPoint &s) { return double(s.innerTens); }, 0, 1},
        {QStringLiteral("Group Size (mm)"), [](const SessionDataPoint &s) { return s.meanRadius; }, 1, -1},
        {QStringLiteral("Shot Interval (s)"), [](const SessionDataPoint &s) { return s.avgInterval; }, 1, -1},
        {QStringLiteral("Shots Fired"), [](const SessionDataPoint &s) { return double(s.shotsFired); }, 0, 0},
    };
    QVariantList rows;
    for (const Metric &metric : metrics) {
        const double reference = metric.value(selected.first());
        QVariantList cells;
        for (qsizetype i = 0; i < selected.size(); ++i) {
            const double v = metric.value(selected[i]);
            QColor colour = kNeutral;
            // The reference cell, unmarked metrics and differences under 0.01 stay neutral.
            // Multiplying by better turns the sign round where lower is better: a group size of
            // 10.5 against a reference of 12.0 gives -1.5 * -1 = 1.5, so it is coloured as better.
            if (i > 0 && metric.better != 0 && std::abs(v - reference) >= 0.01)
                colour = (v - reference) * metric.better > 0 ? kBetter : kWorse;
            cells.append(QVariantMap{{QStringLiteral("text"), fixedText(v, metric.decimals)}, {QStringLiteral("color"), colour}});
        }
        rows.append(QVariantMap{{QStringLiteral("label"), metric.label}, {QStringLiteral("cells"), cells}});
    }
    return rows;
}

// One selected session with scoring coordinates is enough; the others may have none.
bool SessionComparisonState::hasOverlay() const
{
    const QList<SessionDataPoint> selected = selectedSessions();
    return selected.size() >= 2 && std::any_of(selected.cbegin(), selected.cend(), [](const SessionDataPoint &s) {
               return !ChartImages::scoringCoordinates(s.shots).isEmpty();
           });
}

QVariantList SessionComparisonState::legend() const
{
    QVariantList entries;
    if (!hasOverlay())
        return entries;
    const QList<SessionDataPoint> selected = selectedSessions();
    for (qsizetype i = 0; i < selected.size(); ++i) {
        // The colour follows the position in the selection, so ticking a newer session moves the
        // older ones on to the next index.
        entries.append(QVariantMap{
            {QStringLiteral("label"), shortDateText(selected[i].date) + QStringLiteral(" (") + scoreText(selected[i]) + QLatin1Char(')')},
            {QStringLiteral("color"), ChartImages::sessionColor(i)}});
    }
    return entries;
}

QList<std::shared_ptr<const ChartPainter>> SessionComparisonState::chartLayers(ChartKind kind, double) const
{
    if (kind != ChartKind::comparisonOverlay || !hasOverlay())
        return {};
    // The overlay works out its shot scale from the event type and zoom, so the face is given the
    // same two values to line up with it.
    return {std::make_shared<TargetFaceLayer>(m_eventType, 1.0),
            std::make_shared<SessionOverlayPainter>(ChartImages::sessionOverlayGroups(selectedSessions()), m_eventType, 1.0)};
}
