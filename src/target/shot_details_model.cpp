/*
 * Turns the shots on show into table rows and a short list of statistics, working out only what a
 * change touches. setShots finds how many leading shots are unchanged, extends the running spreads
 * from there, tells the view which rows moved, and only then brings the sums and the statistics up
 * to date. The spreads, the outline corners, the sums and the packed places all describe m_shots,
 * so they have to change together with it. The three display switches leave the rows alone and
 * just rebuild the statistics.
 */
#include "target/shot_details_model.h"

#include "core/text_format.h"
#include "data/series_total_text.h"
#include "rules/decimal_total.h"

#include <QPointF>

#include <algorithm>
#include <cmath>

namespace {

StatisticLinesModel::Line line(const QString &label, const QString &value)
{
    return {label, value};
}

// Compares the buffers, not the shots: Qt lists share their data until one is written to, so the
// same address and size mean the same content. Equal lists in separate buffers give false and go
// through the full comparison in setShots, which then finds nothing changed.
bool sameShotList(const QList<Shot> &a, const QList<Shot> &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

// What a row shows of a shot.
bool sameShot(const Shot &a, const Shot &b)
{
    // A coordinate that is not a number never equals itself, so such a shot counts as changed
    // every time, and the rows after it are worked out again too.
    return a.timestamp == b.timestamp && a.x == b.x && a.y == b.y && a.score == b.score
           && a.decimalScore == b.decimalScore && a.focusLevel == b.focusLevel;
}

} // namespace

ShotDetailsModel::ShotDetailsModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // Gives the statistics their lines before any shot arrives, with dashes for the last shot, its
    // place and its time.
    updateStatistics();
}

// Lower bounds are inclusive: 70 is green, 69.9 amber, 30 orange and 29.9 red. No level at all is
// grey, which keeps it apart from a measured 0.
QColor ShotDetailsModel::focusColour(std::optional<double> level)
{
    if (!level)
        return {0x9E, 0x9E, 0x9E};
    if (*level >= 70)
        return {0x4C, 0xAF, 0x50};
    if (*level >= 50)
        return {0xFF, 0xA0, 0x00};
    if (*level >= 30)
        return {0xFF, 0x98, 0x00};
    return {0xF4, 0x43, 0x36};
}

namespace {

double cross(const QPointF &o, const QPointF &a, const QPointF &b)
{
    // Positive when o, a, b turn from the x axis towards the y axis, negative the other way, zero
    // on one line: (0,0), (1,0), (1,1) give 1.
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// The outline of `points` (its convex hull, by the monotone chain), points on its edges kept and
// repeats dropped: every corner of the group is among them.
QList<QPointF> outline(QList<QPointF> points)
{
    // The sort serves both steps below: unique only drops neighbours that are equal, and the chain
    // needs its points in order of x, then y.
    std::sort(points.begin(), points.end(), [](const QPointF &a, const QPointF &b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    points.erase(std::unique(points.begin(), points.end(),
                             [](const QPointF &a, const QPointF &b) { return a.x() == b.x() && a.y() == b.y(); }),
                 points.end());
    if (points.size() < 3)
        return points;
    QList<QPointF> hull;
    hull.reserve(2 * points.size());
    for (const QPointF &p : std::as_const(points)) {
        // Strictly below zero, so a point lying straight between two others stays.
        while (hull.size() >= 2 && cross(hull[hull.size() - 2], hull.last(), p) < 0)
            hull.removeLast();
        hull.append(p);
    }
    // From here the way back may remove only points it added itself; the first chain, its last
    // point included, stays untouched.
    const qsizetype lower = hull.size() + 1;
    for (qsizetype i = points.size() - 2; i >= 0; --i) {
        while (hull.size() >= lower && cross(hull[hull.size() - 2], hull.last(), points[i]) < 0)
            hull.removeLast();
        hull.append(points[i]);
    }
    hull.removeLast(); // the first point again
    return hull;
}

// A shot whose place is not a number is never the farthest (its distances are not numbers).
void addCorner(QList<QPointF> &corners, const Shot &shot)
{
    // Besides being useless as a corner, such a value would break the ordering the sort in outline
    // depends on.
    if (std::isnan(shot.x) || std::isnan(shot.y))
        return;
    corners.append(QPointF(shot.x, shot.y));
    // The corners plus one new point are enough: a point already inside the outline cannot become
    // a corner as the group grows.
    corners = outline(std::move(corners));
}

} // namespace

QList<double> ShotDetailsModel::spreads(const QList<Shot> &shots, QList<double> kept)
{
    QList<QPointF> corners;
    return extendSpreads(shots, std::move(kept), corners);
}

QList<double> ShotDetailsModel::extendSpreads(const QList<Shot> &shots, QList<double> kept, QList<QPointF> &corners,
                                              bool cornersOfKept)
{
    QList<double> result = std::move(kept);
    result.resize(std::min(result.size(), shots.size()));
    result.reserve(shots.size());
    // Corners handed in are used only if they cover exactly the kept shots; otherwise they are
    // rebuilt from those shots, without measuring any distance again.
    if (!cornersOfKept) {
        corners.clear();
        for (qsizetype j = 0; j < result.size(); ++j)
            addCorner(corners, shots[j]);
    }
    for (qsizetype i = result.size(); i < shots.size(); ++i) {
        // The farthest of the shots before is a corner of their outline: the same distances as
        // against every one of them.
        double best = i > 0 ? result[i - 1] : 0.0;
        // Starting from the previous spread makes the list never fall: (0,0), (3,4), (3,0) give 0,
        // 5, 5. The order of the arguments to max matters, as a distance that is not a number is
        // then dropped and best stays.
        for (const QPointF &corner : std::as_const(corners))
            best = std::max(best, std::hypot(shots[i].x - corner.x(), shots[i].y - corner.y()));
        result.append(best);
        addCorner(corners, shots[i]);
    }
    return result;
}

void ShotDetailsModel::setShots(const QList<Shot> &shots)
{
    if (sameShotList(shots, m_shots))
        return;
    const qsizetype old = m_shots.size();
    // The rows both lists hold change in place (a row's spread depends on the shots before it, so
    // every row from the first changed shot on), the rest are inserted or removed at the end: a
    // new shot inserts one row, a new series removes the old rows, and the view keeps its rows.
    // Read through a const list: the non-const operator[] would copy the whole list it shares
    // with the series book and the views.
    const QList<Shot> &held = m_shots;
    qsizetype same = 0;
    const qsizetype common = std::min(old, shots.size());
    while (same < common && sameShot(shots[same], held[same]))
        ++same;
    // The outline kept is that of every shot measured so far: it serves when all of them stay.
    const bool cornersKept = same == m_spreads.size();
    QList<double> spreadsNow = extendSpreads(shots, m_spreads.mid(0, same), m_corners, cornersKept);
    // Rows are swapped in between the begin and end calls, as the view expects the row count to
    // change exactly there. Going from 3 shots to 5 announces rows 3 to 4. The spreads change at
    // the same moment, so a row read from endInsertRows on finds its own.
    if (shots.size() > old) {
        beginInsertRows({}, int(old), int(shots.size() - 1));
        m_shots = shots;
        m_spreads = std::move(spreadsNow);
        endInsertRows();
    } else if (shots.size() < old) {
        beginRemoveRows({}, int(shots.size()), int(old - 1));
        m_shots = shots;
        m_spreads = std::move(spreadsNow);
        endRemoveRows();
    } else {
        m_shots = shots;
        m_spreads = std::move(spreadsNow);
    }
    // Covers only rows that existed before and still do: ten shots replaced by one new one removes
    // rows 1 to 9 and reports row 0 as changed.
    if (same < common)
        emit dataChanged(index(int(same)), index(int(common - 1)));
    if (m_shots.size() != old)
        emit countChanged();
    // The sums must come first, since the statistics read them and the packed places.
    updateSums(same);
    updateStatistics();
}

void ShotDetailsModel::setShowScores(bool on)
{
    if (on == m_showScores)
        return;
    m_showScores = on;
    emit showScoresChanged();
    updateStatistics();
}

void ShotDetailsModel::setShowFocus(bool on)
{
    if (on == m_showFocus)
        return;
    m_showFocus = on;
    emit showFocusChanged();
    updateStatistics();
}

void ShotDetailsModel::setPhone(bool phone)
{
    if (phone == m_phone)
        return;
    m_phone = phone;
    emit isPhoneChanged();
    updateStatistics();
}

int ShotDetailsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shots.size());
}

QHash<int, QByteArray> ShotDetailsModel::roleNames() const
{
    return {{NumberRole, "number"},         {DecimalTextRole, "decimalText"}, {DecimalBoldRole, "decimalBold"},
            {IntegerTextRole, "integerText"}, {SpreadTextRole, "spreadText"},   {DirectionRole, "direction"},
            {FocusTextRole, "focusText"},   {FocusColorRole, "focusColor"},   {OddRole, "odd"}};
}

QVariant ShotDetailsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shots.size())
        return {};
    const int i = index.row();
    const Shot &shot = m_shots[i];
    switch (role) {
    case NumberRole:
        return QStringLiteral("#%1").arg(i + 1);
    case DecimalTextRole:
        return fixedText(shot.decimalScore, 1);
    case DecimalBoldRole:
        // The small margin lets a 10.2 that arithmetic left a hair too low still count as 10.2.
        return shot.decimalScore >= 10.2 - 1e-9;
    case IntegerTextRole:
        return QString::number(shot.score);
    case SpreadTextRole:
        // The first shot has no earlier one to be measured against, hence the dash.
        return i == 0 ? QStringLiteral("-") : fixedText(m_spreads.value(i), 1) + QStringLiteral("mm");
    case DirectionRole:
        return std::atan2(shot.y, shot.x) * 180.0 / M_PI;
    case FocusTextRole:
        return shot.focusLevel ? QString::number(qRound(*shot.focusLevel)) : QStringLiteral("-");
    case FocusColorRole:
        return focusColour(shot.focusLevel);
    case OddRole:
        return i % 2 == 1;
    }
    return {};
}

void ShotDetailsModel::updateSums(qsizetype kept)
{
    // The size of m_points tells how many shots are in the sums. If any of those changed or went,
    // everything is added up afresh instead of subtracting; after a plain append, only the new
    // shots are added.
    if (kept < m_points.size()) {
        m_sums = {};
        m_points.clear();
        m_points.reserve(m_shots.size());
        kept = 0;
    }
    for (qsizetype i = kept; i < m_shots.size(); ++i) {
        const Shot &shot = std::as_const(m_shots)[i];
        m_sums.x += shot.x;
        m_sums.y += shot.y;
        m_sums.score += shot.score;
        // Whole tenths add up exactly, where a long sum of doubles such as 10.4 would gather
        // rounding errors.
        m_sums.tenths += DecimalTotal::tenths(shot.decimalScore);
        if (shot.focusLevel) {
            m_sums.focus += *shot.focusLevel;
            ++m_sums.focused;
        }
        m_points.append(QPointF(shot.x, shot.y));
    }
}

void ShotDetailsModel::updateStatistics()
{
    const qsizetype n = m_shots.size();
    const double decimal = DecimalTotal::fromTenths(m_sums.tenths);
    const double meanX = n ? m_sums.x / double(n) : 0.0;
    const double meanY = n ? m_sums.y / double(n) : 0.0;
    // The one figure no running sum gives: the places are walked once, packed and in order.
    double radiusSum = 0;
    // The mean moves with each shot and with it every distance, so (0,0) and (4,0) are both
    // measured from (2,0), giving a mean radius of 2.
    for (const QPointF &p : std::as_const(m_points)) {
        const double dx = p.x() - meanX;
        const double dy = p.y() - meanY;
        radiusSum += std::sqrt(dx * dx + dy * dy);
    }
    const double meanRadius = n ? radiusSum / double(n) : 0.0;
    const int integer = m_sums.score;
    const double focusSum = m_sums.focus;
    const int focusCount = m_sums.focused;
    // As the spreads never fall, the last one is that of the whole group.
    const QString spread = fixedText(n ? m_spreads.value(n - 1) : 0.0, 2);
    const QString radius = fixedText(meanRadius, 2);
    QString xy = QStringLiteral("x=-, y=-");
    QString time = QStringLiteral("-");
    if (n) {
        const Shot &last = m_shots.constLast();
        xy = QStringLiteral("x=%1, y=%2").arg(fixedText(last.x, 0), fixedText(last.y, 0));
        time = last.timestamp.toLocalTime().toString(QStringLiteral("HH:mm"));
    }

    QList<StatisticLinesModel::Line> lines;
    if (!m_showScores) {
        lines.append(line(QStringLiteral("Shots"), QString::number(n)));
        lines.append(line(QStringLiteral("X,Y"), xy));
        lines.append(line(QStringLiteral("Max Spread"), spread));
        if (!m_phone) {
            lines.append(line(QStringLiteral("Mean Radius"), radius));
            lines.append(line(QStringLiteral("Time"), time));
        }
    } else {
        lines.append(line(QStringLiteral("Last Shot"), n ? fixedText(m_shots.constLast().decimalScore, 1)
                                                         : QStringLiteral("-")));
        lines.append(line(QStringLiteral("X,Y"), xy));
        lines.append(line(QStringLiteral("Total"),
                          SeriesTotalText::decimalAndInteger(decimal, integer)));
        if (!m_phone) {
            lines.append(line(QStringLiteral("Windage"), fixedText(meanX, 2)));
            lines.append(line(QStringLiteral("Elevation"), fixedText(meanY, 2)));
        }
        lines.append(line(QStringLiteral("Max Spread"), spread));
        if (!m_phone)
            lines.append(line(QStringLiteral("Mean Radius"), radius));
        // A phone leaves the time out until there is a shot; wider layouts show a dash.
        if (n || !m_phone)
            lines.append(line(QStringLiteral("Time"), time));
        // Averages only the shots that carry a level: 80, 61 and one without give 70.5, shown as
        // 71%. The count check also keeps the division from zero.
        if (m_showFocus && focusCount > 0)
            lines.append(line(QStringLiteral("Avg Focus"), QStringLiteral("%1%").arg(qRound(focusSum / focusCount))));
    }
    m_statistics.setLines(lines);
}
