/*
 * Files the shots of a series under five fixed rows and answers which shots each face draws.
 * setShots fills two arrays, one entry per target, from which data builds the row values, while
 * the total, the count and the combined face go through the whole list. The other setters do
 * nothing when the value is unchanged and otherwise signal just what depends on it. Which target
 * is enlarged is independent of the shots, with 0 for none.
 */
#include "target/rapid_fire_layout_state.h"

#include "data/series_total_text.h"
#include "rules/decimal_total.h"

#include <algorithm>

namespace {

QString scoreTextOf(const std::optional<Shot> &shot)
{
    return shot ? QString::number(shot->decimalScore, 'f', 1) : QStringLiteral("---");
}

QString timeTextOf(const std::optional<Shot> &shot)
{
    // A shot without a time gives an empty text, just as a missing shot does.
    return shot && shot->time ? QString::number(*shot->time, 'f', 2) + QLatin1Char('s') : QString();
}

// Guards the array indexing in setShots: a shot with no target number, or one outside 1 to 5, is
// also left out of the total, the count and the combined face.
bool numbered(const Shot &shot) { return shot.t && *shot.t >= 1 && *shot.t <= 5; }

} // namespace

RapidFireLayoutState::RapidFireLayoutState(QObject *parent)
    : QAbstractListModel(parent)
{
}

QColor RapidFireLayoutState::targetColour(int target)
{
    switch (target) {
    case 1:
        return {0xF4, 0x43, 0x36}; // red
    case 2:
        return {0x21, 0x96, 0xF3}; // blue
    case 3:
        return {0x4C, 0xAF, 0x50}; // green
    case 4:
        return {0xFF, 0x98, 0x00}; // orange
    default:
        return {0x9C, 0x27, 0xB0}; // purple
    }
}

QColor RapidFireLayoutState::scoreColour(double v) const
{
    const QColor grey(0x9E, 0x9E, 0x9E), green(0x4C, 0xAF, 0x50), red(0xF4, 0x43, 0x36);
    // Tested before the limits, which would turn a zero red.
    if (v == 0.0)
        return grey;
    // Finals have a single limit: 9.6 is red, 9.7 green. The 1e-9 keeps a value that rounding left
    // a hair under a limit on its upper side.
    if (m_finals)
        return v >= 9.7 - 1e-9 ? green : red;
    // The limits must be tested from the top down: 9.4 fails 10.0 and takes the colour of 9.0.
    if (v >= 10.0 - 1e-9)
        return green;
    if (v >= 9.0 - 1e-9)
        return {0x8B, 0xC3, 0x4A};
    if (v >= 8.0 - 1e-9)
        return {0xFF, 0xEB, 0x3B};
    if (v >= 7.0 - 1e-9)
        return {0xFF, 0x98, 0x00};
    return red;
}

void RapidFireLayoutState::setShots(const QList<Shot> &shots)
{
    m_shots = shots;
    // Emptied first, so that a target absent from the new list does not keep its old shot.
    m_slots = {};
    m_column = {};
    for (const Shot &shot : shots) {
        if (!numbered(shot))
            continue;
        // Overwritten by each later shot: with targets 1, 2, 1 the slot of target 1 ends up with
        // the third shot, while its column entry keeps the first.
        m_slots[*shot.t - 1] = shot;
        if (!m_column[*shot.t - 1])
            m_column[*shot.t - 1] = shot;
    }
    // The model has five rows whatever the shots are, so no rows are inserted or removed.
    emit dataChanged(index(0), index(4));
    emit shotsChanged();
    emit facesChanged();
}

void RapidFireLayoutState::setConnected(bool connected)
{
    if (connected == m_connected)
        return;
    m_connected = connected;
    emit facesChanged();
}

void RapidFireLayoutState::setZoom(double zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    emit facesChanged();
}

void RapidFireLayoutState::setFinals(bool finals)
{
    if (finals == m_finals)
        return;
    m_finals = finals;
    // The finals flag only selects the limits in scoreColour, so the two score colours are all a
    // view has to read again.
    emit dataChanged(index(0), index(4), {ScoreColorRole, ColumnScoreColorRole});
}

void RapidFireLayoutState::setGreenLight(bool green)
{
    if (green == m_greenLight)
        return;
    m_greenLight = green;
    emit greenLightChanged();
}

int RapidFireLayoutState::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 5; }

QHash<int, QByteArray> RapidFireLayoutState::roleNames() const
{
    return {{NumberRole, "number"},
            {LabelRole, "label"},
            {TargetColorRole, "targetColor"},
            {HasShotRole, "hasShot"},
            {ScoreTextRole, "scoreText"},
            {ScoreColorRole, "scoreColor"},
            {TimeTextRole, "timeText"},
            {ColumnHasShotRole, "columnHasShot"},
            {ColumnScoreTextRole, "columnScoreText"},
            {ColumnScoreColorRole, "columnScoreColor"},
            {ColumnTimeTextRole, "columnTimeText"}};
}

QVariant RapidFireLayoutState::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= 5)
        return {};
    const int n = index.row() + 1;
    const std::optional<Shot> &slot = m_slots[index.row()];
    const std::optional<Shot> &column = m_column[index.row()];
    switch (role) {
    case NumberRole:
        return n;
    case LabelRole:
        return QStringLiteral("T%1").arg(n);
    case TargetColorRole:
        return targetColour(n);
    case HasShotRole:
        return slot.has_value();
    case ScoreTextRole:
        return scoreTextOf(slot);
    case ScoreColorRole:
        return slot ? scoreColour(slot->decimalScore) : QColor(0x9E, 0x9E, 0x9E);
    case TimeTextRole:
        return timeTextOf(slot);
    case ColumnHasShotRole:
        return column.has_value();
    case ColumnScoreTextRole:
        return scoreTextOf(column);
    case ColumnScoreColorRole:
        return column ? scoreColour(column->decimalScore) : QColor(0x9E, 0x9E, 0x9E);
    case ColumnTimeTextRole:
        return timeTextOf(column);
    }
    return {};
}

QString RapidFireLayoutState::totalText() const
{
    // Added up as whole tenths, so the sum collects no floating-point error.
    qint64 tenths = 0;
    for (const Shot &shot : m_shots) {
        if (numbered(shot))
            tenths += DecimalTotal::tenths(shot.decimalScore);
    }
    return SeriesTotalText::decimalOnly(DecimalTotal::fromTenths(tenths));
}

QString RapidFireLayoutState::countText() const
{
    const auto count = std::count_if(m_shots.cbegin(), m_shots.cend(), numbered);
    return QStringLiteral(" (%1/5)").arg(count);
}

QList<Shot> RapidFireLayoutState::shotsOfFace(int target) const
{
    if (target == 0) {
        QList<Shot> shots;
        std::copy_if(m_shots.cbegin(), m_shots.cend(), std::back_inserter(shots), numbered);
        return shots;
    }
    // The range is tested before the array is indexed; a target without a shot gives an empty
    // list.
    if (target < 1 || target > 5 || !m_slots[target - 1])
        return {};
    return {*m_slots[target - 1]};
}

double RapidFireLayoutState::combinedSide(double width, double height) const
{
    // An area of 800 by 600 gives min(560, 330) = 330; a negative size gives 0.
    return std::max(0.0, std::min(0.7 * width, 0.55 * height));
}

// A width of 500 gives (500 - 80) / 5 = 84. A width of 200 is first raised to 60 and then cut to
// (200 - 60) / 5 = 28.
double RapidFireLayoutState::smallSide(double width) const
{
    // Below 360 px the five faces shrink under 60 px so that the row still fits.
    return std::min(std::clamp((width - 80.0) / 5.0, 60.0, 120.0), std::max(0.0, (width - 60.0) / 5.0));
}

double RapidFireLayoutState::expandedSide(double width, double height) const
{
    return std::max(0.0, std::min(0.8 * width, 0.7 * height));
}

void RapidFireLayoutState::expandTarget(int target)
{
    // 0 is refused as well, so only closeExpanded leads back to no enlarged target.
    if (target < 1 || target > 5 || target == m_expanded)
        return;
    m_expanded = target;
    emit expandedTargetChanged();
}

void RapidFireLayoutState::closeExpanded()
{
    if (m_expanded == 0)
        return;
    m_expanded = 0;
    emit expandedTargetChanged();
}
