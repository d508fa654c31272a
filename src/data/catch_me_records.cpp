/*
 * Holds the row conversion and score arithmetic of a match in which virtual shots are followed by
 * the shooter's own, plus the record of a player's progress. A session starts in create with its
 * virtual shots fixed and moves on through copies that replace selected fields. Its totals are
 * derived on demand from the shot lists and totalShots, so whoever updates one must update the
 * other. Unreadable coordinates in a row are logged and dropped, while errors from the other reads
 * pass to the caller.
 */
#include "data/catch_me_records.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/bounded_json.h"
#include "data/log_category.h"
#include "data/map_values.h"
#include "data/programme_row_values.h"

#include <QHash>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

using nlohmann::ordered_json;
using namespace programmerows;

namespace {

QString flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Takes iterators so that virtualTotal can add up just the start of a list. The 0.0 matters: an
// integer 0 would make accumulate cut every partial sum to a whole number.
double sum(QList<double>::const_iterator begin, QList<double>::const_iterator end)
{
    return std::accumulate(begin, end, 0.0);
}

QString coordinatesText(const QList<QPointF> &points)
{
    ordered_json list = ordered_json::array();
    // Each inner pair starts with a string, so the library builds an object, not a nested array.
    // No points give "[]", which reads back as an empty list.
    for (const QPointF &point : points)
        list.push_back({{"x", point.x()}, {"y", point.y()}});
    return QString::fromStdString(list.dump());
}

// Throws RecordFormatError for anything but a JSON list of objects with numeric "x" and "y".
QList<QPointF> readCoordinates(const QString &text)
{
    // Bad syntax and too deep nesting both arrive as a discarded value, so they too end in the
    // RecordFormatError that fromMap catches.
    const ordered_json list = BoundedJson::parseOrDiscarded<ordered_json>(text.toStdString());
    if (list.is_discarded() || !list.is_array())
        throw RecordFormatError("not a JSON list");
    QList<QPointF> points;
    for (const auto &item : list) {
        // The contains tests must precede the lookups, because operator[] on a const object
        // requires the key to exist. One bad entry rejects the whole list instead of shortening
        // it.
        if (!item.is_object() || !item.contains("x") || !item.contains("y") || !item["x"].is_number()
            || !item["y"].is_number())
            throw RecordFormatError("an entry is not {\"x\": number, \"y\": number}");
        points << QPointF(item["x"].get<double>(), item["y"].get<double>());
    }
    return points;
}

} // namespace

QString CatchMeProgress::progressId(const QString &playerId, EventType eventType)
{
    // Built from the player and the event alone, so the same pair gives the same id each time and
    // different events of one player get different ids.
    return playerId + u'_' + valueName(eventType) + QStringLiteral("_catchme");
}

CatchMeProgress CatchMeProgress::newPlayer(EventType eventType, const QString &playerId)
{
    return freshRecord<CatchMeProgress>(progressId(playerId, eventType), playerId, eventType);
}

CatchMeProgress CatchMeProgress::fromMap(const QVariantMap &row)
{
    return recordFromRow<CatchMeProgress>(row);
}

// The four plain arguments are replaced on every call; to keep one, pass its present value. The
// stage changes are applied first, so these arguments win over them.
CatchMeProgress CatchMeProgress::copyWith(int currentStreak, const QDateTime &lastPlayed, int totalSessions,
                                          const QDateTime &updatedAt,
                                          const StageProgressChanges<CatchMeStage> &changes) const
{
    CatchMeProgress p = *this;
    p.apply(changes);
    p.currentStreak = currentStreak;
    p.lastPlayed = lastPlayed;
    p.totalSessions = totalSessions;
    p.updatedAt = updatedAt;
    return p;
}

QString CatchMeProgress::toString() const
{
    return QStringLiteral("CatchMeProgress(id: ") + id + QStringLiteral(", stage: ") + textForm(currentStage)
           + QStringLiteral(", streak: ") + QString::number(currentStreak) + QStringLiteral(", wins: ")
           + QString::number(totalWins) + u'/' + QString::number(totalSessions) + u')';
}

bool CatchMeProgress::operator==(const CatchMeProgress &other) const
{
    // Two records with the same id, stage and streak are equal even if their wins, sessions or
    // dates differ, so do not use this to find out whether a record has changed.
    return id == other.id && currentStage == other.currentStage && currentStreak == other.currentStreak;
}

size_t qHash(const CatchMeProgress &p, size_t seed)
{
    // Uses exactly the fields of operator==; adding another would let equal records hash
    // differently.
    return qHashMulti(seed, p.id, int(p.currentStage), p.currentStreak);
}

CatchMeSession CatchMeSession::create(EventType eventType, const QString &playerId, const QString &sessionId,
                                      CatchMeStage stage, double targetScore, const QList<double> &virtualScores,
                                      const QList<QPointF> &virtualCoordinates)
{
    CatchMeSession s;
    s.id = attemptId(sessionId);
    s.playerId = playerId;
    s.sessionId = sessionId;
    s.eventType = eventType;
    s.stage = stage;
    s.targetScore = targetScore;
    // Taken from the list itself, so count and scores agree at the start.
    s.virtualShotCount = int(virtualScores.size());
    s.virtualShotScores = virtualScores;
    s.virtualShotCoordinates = virtualCoordinates;
    s.startTime = Clock::instance().now();
    return s;
}

// Ids, event, stage, target, start time and the virtual shots are not among the changes, so they
// stay as they were in the source session.
CatchMeSession CatchMeSession::copyWith(const CatchMeSessionChanges &changes) const
{
    CatchMeSession s = *this;
    takeIfGiven(s.isSuccess, changes.isSuccess);
    takeIfGiven(s.totalShots, changes.totalShots);
    takeIfGiven(s.shooterShots, changes.shooterShots);
    takeIfGiven(s.shotScores, changes.shotScores);
    takeIfGiven(s.isGameOver, changes.isGameOver);
    takeIfGiven(s.isTargetReached, changes.isTargetReached);
    takeIfGiven(s.endTime, changes.endTime);
    takeIfGiven(s.duration, changes.duration);
    takeIfGiven(s.failureReason, changes.failureReason);
    return s;
}

int CatchMeSession::virtualShotsPlayed() const
{
    // The virtual shots come first in totalShots: with 40 of them, a total of 25 means 25 played
    // and a total of 45 means 40. The inner max keeps the upper limit from going below zero, which
    // std::clamp does not allow and a stored row could contain.
    return std::clamp(totalShots, 0, std::max(virtualShotCount, 0));
}

double CatchMeSession::virtualTotal() const
{
    // A row's virtualShotCount may exceed its score list; this second limit keeps the iterator
    // inside the list.
    const qsizetype played = std::min<qsizetype>(virtualShotsPlayed(), virtualShotScores.size());
    return sum(virtualShotScores.cbegin(), virtualShotScores.cbegin() + played);
}

// Includes virtual shots not yet played, unlike virtualTotal.
double CatchMeSession::virtualTotalAll() const
{
    return sum(virtualShotScores.cbegin(), virtualShotScores.cend());
}

double CatchMeSession::shooterTotal() const
{
    return sum(shotScores.cbegin(), shotScores.cend());
}

double CatchMeSession::combinedTotal() const
{
    return virtualTotal() + shooterTotal();
}

// Spreads the points still missing over the shots left: 200 points over 20 shots need 10.0 each.
// Virtual shots still to come count among those left, since combinedTotal does not hold their
// scores yet. The result is 0 once no shots are left or the target is reached.
double CatchMeSession::requiredAverage() const
{
    const int remaining = kMatchShots - totalShots;
    if (remaining <= 0)
        return 0.0;
    const double missing = targetScore - combinedTotal();
    return missing > 0 ? missing / remaining : 0.0;
}

double CatchMeSession::shooterAverage() const
{
    // Divides by the counter, not the list's size, so copyWith callers must change shooterShots
    // and shotScores together.
    return shooterShots > 0 ? shooterTotal() / shooterShots : 0.0;
}

double CatchMeSession::progressPercentage() const
{
    // Avoids a division by zero; fromMap gives a target of 0 when the column is absent.
    if (targetScore <= 0)
        return 0.0;
    return std::clamp(combinedTotal() / targetScore, 0.0, 1.0);
}

QString CatchMeSession::formatScore(double value) const
{
    if (eventType == EventType::airRifle10m)
        return fixedText(value, 1);
    // Events other than the air rifle show whole points, cut and not rounded: 569.9 shows as 569.
    return QString::number(qint64(std::trunc(value)));
}

QVariantMap CatchMeSession::toMap() const
{
    // currentTotal and metadata are written but not read by fromMap, which leaves the total to be
    // derived again from the shots. Flags are stored as 1 or 0, and a missing failure reason as a
    // null value.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("playerId"), playerId},
            {QStringLiteral("sessionId"), sessionId},
            {QStringLiteral("eventType"), valueName(eventType)},
            {QStringLiteral("stage"), valueName(stage)},
            {QStringLiteral("isSuccess"), isSuccess ? 1 : 0},
            {QStringLiteral("totalShots"), totalShots},
            {QStringLiteral("shooterShots"), shooterShots},
            {QStringLiteral("virtualShotCount"), virtualShotCount},
            {QStringLiteral("targetScore"), targetScore},
            {QStringLiteral("currentTotal"), combinedTotal()},
            {QStringLiteral("shotScores"), shortestList(shotScores)},
            {QStringLiteral("virtualShotScores"), shortestList(virtualShotScores)},
            {QStringLiteral("virtualShotCoordinates"), coordinatesText(virtualShotCoordinates)},
            {QStringLiteral("isGameOver"), isGameOver ? 1 : 0},
            {QStringLiteral("isTargetReached"), isTargetReached ? 1 : 0},
            {QStringLiteral("startTime"), isoLocalText(startTime)},
            {QStringLiteral("endTime"), dateValue(endTime)},
            {QStringLiteral("duration"), wholeSeconds(duration)},
            {QStringLiteral("failureReason"), failureReason ? QVariant(*failureReason) : QVariant()},
            {QStringLiteral("metadata"), QStringLiteral("{}")}};
}

CatchMeSession CatchMeSession::fromMap(const QVariantMap &row)
{
    using namespace mapvalues;
    // An absent column counts as 0, so an absent flag is false; only exactly 1 is true.
    const auto count = [&row](const char *key) { return int(integerOr(row, QLatin1String(key), 0)); };
    const auto flag = [&count](const char *key) { return count(key) == 1; };
    CatchMeSession s;
    s.id = requiredText(row, QStringLiteral("id"));
    s.playerId = requiredText(row, QStringLiteral("playerId"));
    s.sessionId = requiredText(row, QStringLiteral("sessionId"));
    s.eventType = eventOr(row, QStringLiteral("eventType"));
    s.stage = stageOr<CatchMeStage>(row, QStringLiteral("stage"));
    s.isSuccess = flag("isSuccess");
    s.totalShots = count("totalShots");
    s.shooterShots = count("shooterShots");
    s.virtualShotCount = count("virtualShotCount");
    s.targetScore = realOr(row, QStringLiteral("targetScore"), 0.0);
    s.shotScores = readNumberList(row, QStringLiteral("shotScores"));
    s.virtualShotScores = readNumberList(row, QStringLiteral("virtualShotScores"));
    const QString coordinates = optionalText(row, QStringLiteral("virtualShotCoordinates")).value_or(QString());
    if (!coordinates.isEmpty()) {
        // Caught here so that bad coordinates cost only the points. The totals do not use them,
        // and the rest of the attempt stays readable.
        try {
            s.virtualShotCoordinates = readCoordinates(coordinates);
        } catch (const RecordFormatError &e) {
            qCWarning(lcData).noquote() << QStringLiteral("Rediz Id attempt %1: unreadable virtualShotCoordinates (%2), read as none")
                                               .arg(s.id, QString::fromUtf8(e.what()));
        }
    }
    s.isGameOver = flag("isGameOver");
    s.isTargetReached = flag("isTargetReached");
    s.startTime = requiredDate(row, QStringLiteral("startTime"));
    s.endTime = optionalDate(row, QStringLiteral("endTime"));
    // The column counts seconds, and an absent one gives a duration of zero.
    s.duration = std::chrono::seconds(integerOr(row, QStringLiteral("duration"), 0));
    s.failureReason = optionalText(row, QStringLiteral("failureReason"));
    return s;
}

QString CatchMeSession::toString() const
{
    return QStringLiteral("CatchMeSession(stage: ") + CatchMeStageExtension::displayName(stage)
           + QStringLiteral(", total: ") + formatScore(combinedTotal()) + u'/' + formatScore(targetScore)
           + QStringLiteral(", shots: ") + QString::number(totalShots) + QStringLiteral("/60, success: ")
           + flagText(isSuccess) + u')';
}

// Sets nothing but the failed mark; the scores keep their defaults, so check failed before using
// them.
CatchMeShotResult CatchMeShotResult::error()
{
    CatchMeShotResult result;
    result.failed = true;
    return result;
}

QString CatchMeShotResult::toString() const
{
    // The needed average comes from a division and is cut to a fixed two decimals: 200 points over
    // 21 shots print as 9.52.
    return QStringLiteral("CatchMeShotResult(score: ") + realText(score) + QStringLiteral(", total: ") + realText(total)
           + u'/' + realText(target) + QStringLiteral(", remaining: ") + QString::number(remaining)
           + QStringLiteral(", needAvg: ") + fixedText(needAvg, 2) + QStringLiteral(", gameOver: ") + flagText(gameOver)
           + QStringLiteral(", reached: ") + flagText(reached) + u')';
}
