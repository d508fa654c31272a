/*
 * Computes the catch-me targets and virtual-shot averages from per-stage tables, and defines how a
 * player's progress and each attempt are stored, copied and printed. An attempt starts in create
 * with its virtual scores already in place, then moves on through copyWith. Its totals are worked
 * out again on each call from totalShots and the two score lists, so those fields have to be
 * changed together. Each record type has one static column list, which writing, reading and
 * copying share. addCatchMeTables passes both tables to the programme's table list.
 */
#include "programmes/rediz_id/catch_me_records.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/bounded_json.h"
#include "data/log_category.h"
#include "data/map_values.h"
#include "data/programme_progress_impl.h"
#include "data/programme_row_values.h"

#include <QHash>
#include <QRandomGenerator>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

using nlohmann::ordered_json;
using namespace programmerows;

TARVEX_STAGE_PROGRESS(CatchMeStage)

namespace {

// The arrays here are indexed by int(stage), so their entries must stay in the order of the
// enumerators: beginner, amateur, pro, champion. Each maximum must stay above its minimum, because
// getProRataTargetScore divides by the difference.
constexpr int kMinVirtualShots[kProgrammeStageCount] = {7, 7, 3, 3};
constexpr int kMaxVirtualShots[kProgrammeStageCount] = {12, 12, 7, 7};
constexpr double kBaseTargetAirPistol[kProgrammeStageCount] = {470, 500, 560, 580};
constexpr double kBaseTargetAirRifle[kProgrammeStageCount] = {505, 535, 608, 627};
constexpr double kBaseTargetOther = 470;
// Points per shot taken off the target's pace. For airPistol10m at pro the pace is 560 / 60 =
// 9.33, so 0.7 puts the virtual mean at about 8.63.
constexpr double kDeltaAirPistol[kProgrammeStageCount] = {1.0, 1.0, 0.7, 0.3};
constexpr double kDeltaAirRifle[kProgrammeStageCount] = {0.5, 0.5, 0.3, 0.2};
constexpr double kDeltaOther = 1.0;


} // namespace

namespace CatchMeStageExtension {

QString displayName(CatchMeStage stage)
{
    return stageDisplayName(stage);
}

int minVirtualShots(CatchMeStage stage)
{
    return kMinVirtualShots[int(stage)];
}

int maxVirtualShots(CatchMeStage stage)
{
    return kMaxVirtualShots[int(stage)];
}

int requiredWins(CatchMeStage stage)
{
    return stageRequiredWins(stage);
}

std::optional<CatchMeStage> nextStage(CatchMeStage stage)
{
    return stageAfter(stage);
}

// Only the two 10 m events have a value per stage; for any other event the target is 470 whatever
// the stage.
double getBaseTargetScore(CatchMeStage stage, EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
        return kBaseTargetAirPistol[int(stage)];
    case EventType::airRifle10m:
        return kBaseTargetAirRifle[int(stage)];
    default:
        return kBaseTargetOther;
    }
}

double getDelta(CatchMeStage stage, EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
        return kDeltaAirPistol[int(stage)];
    case EventType::airRifle10m:
        return kDeltaAirRifle[int(stage)];
    default:
        return kDeltaOther;
    }
}

double get10Radius(CatchMeStage, EventType event)
{
    return event == EventType::airRifle10m ? 2.5 : 8.0;
}

int getVirtualShotCount(CatchMeStage stage)
{
    // The upper end of bounded is exclusive, so the + 1 makes the maximum reachable: beginner
    // draws from bounded(7, 13), which gives 7 to 12.
    return int(QRandomGenerator::global()->bounded(minVirtualShots(stage), maxVirtualShots(stage) + 1));
}

// Expects count between the stage's minimum and maximum. It is not clamped, so a count outside
// that range carries the line on past base + 5 or base - 5.
double getProRataTargetScore(CatchMeStage stage, EventType event, int count)
{
    const int lo = minVirtualShots(stage);
    const int hi = maxVirtualShots(stage);
    // The step as count * 10 / span, so that a half step (562.5) is exact before it is rounded.
    const double step = double(count - lo) * 10.0 / double(hi - lo);
    // For airPistol10m at pro with 4 virtual shots the step is 1 * 10 / 4 = 2.5, and 560 + 5 - 2.5
    // = 562.5 rounds to 563.
    return std::round(getBaseTargetScore(stage, event) + 5.0 - step);
}

double getVirtualShotAvg(CatchMeStage stage, EventType event, std::optional<double> targetScore)
{
    // With no targetScore, airPistol10m at beginner gives 470 / 60 - 1.0, about 6.83.
    return targetScore.value_or(getBaseTargetScore(stage, event)) / 60.0 - getDelta(stage, event);
}

} // namespace CatchMeStageExtension

namespace {

QString flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

double sum(QList<double>::const_iterator begin, QList<double>::const_iterator end)
{
    // Catch-me totals hold the virtual shots' hundredths: a plain sum, not one in tenths.
    return std::accumulate(begin, end, 0.0);
}

QString coordinatesText(const QList<QPointF> &points)
{
    // Starting from an explicit array makes an empty list dump as "[]", the same text as the
    // column's default, where a default-constructed value would dump as "null".
    ordered_json list = ordered_json::array();
    for (const QPointF &point : points)
        list.push_back({{"x", point.x()}, {"y", point.y()}});
    return QString::fromStdString(list.dump());
}

// Throws RecordFormatError for anything but a JSON list of objects with numeric "x" and "y".
QList<QPointF> readCoordinates(const QString &text)
{
    const ordered_json list = BoundedJson::parseOrDiscarded<ordered_json>(text.toStdString());
    // Text that does not parse ends in the same exception type as text of the wrong shape, so the
    // caller has one type to catch.
    if (list.is_discarded() || !list.is_array())
        throw RecordFormatError("not a JSON list");
    QList<QPointF> points;
    for (const auto &item : list) {
        // The order matters: the object and key tests come before item["x"], because operator[] on
        // a const JSON value requires the key to exist.
        if (!item.is_object() || !item.contains("x") || !item.contains("y") || !item["x"].is_number()
            || !item["y"].is_number())
            throw RecordFormatError("an entry is not {\"x\": number, \"y\": number}");
        points << QPointF(item["x"].get<double>(), item["y"].get<double>());
    }
    // Reached only when every entry passed, so one bad entry costs the whole list and a partial
    // one is not returned.
    return points;
}

// Coordinates that cannot be read are read as none, with a warning line.
constexpr RowForm coordinatesForm{[](const QList<QPointF> &points) { return QVariant(coordinatesText(points)); },
                                  [](QList<QPointF> &member, const RowField<CatchMeSession> &field) {
                                      // Fetched outside the try block, so an exception thrown here
                                      // is not turned into the warning below but goes on to the
                                      // caller.
                                      const QString text = mapvalues::optionalText(field.row, field.key).value_or(QString());
                                      // Missing or empty text leaves the member as it is, without
                                      // a warning.
                                      if (text.isEmpty())
                                          return;
                                      try {
                                          // The assignment happens only after readCoordinates has
                                          // returned, so a throw leaves the member untouched; in
                                          // fromMap that is the empty list of a new session.
                                          member = readCoordinates(text);
                                      } catch (const RecordFormatError &e) {
                                          qCWarning(lcData).noquote()
                                              << QStringLiteral("Rediz Id attempt %1: unreadable virtualShotCoordinates (%2), read as none")
                                                     .arg(field.soFar.id, QString::fromUtf8(e.what()));
                                      }
                                  }};

} // namespace

const CatchMeProgress::Columns &CatchMeProgress::columns()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const Columns described = progressColumns<StageProgressChanges<CatchMeStage>>();
    return described;
}

const ProgrammeTable &CatchMeProgress::table()
{
    static const ProgrammeTable described = ProgrammeTable::of<CatchMeProgress>("Rediz Id", "catch_me_progress");
    return described;
}

QString CatchMeProgress::progressId(const QString &playerId, EventType eventType)
{
    return playerId + u'_' + valueName(eventType) + QStringLiteral("_catchme");
}

CatchMeProgress CatchMeProgress::newPlayer(EventType eventType, const QString &playerId)
{
    return freshRecord<CatchMeProgress>(progressId(playerId, eventType), playerId, eventType);
}

QVariantMap CatchMeProgress::toMap() const
{
    return columns().write(*this);
}

CatchMeProgress CatchMeProgress::fromMap(const QVariantMap &row)
{
    return recordFromRow<CatchMeProgress>(columns(), row);
}

CatchMeProgress CatchMeProgress::copyWith(int currentStreak, const QDateTime &lastPlayed, int totalSessions,
                                          const QDateTime &updatedAt,
                                          const StageProgressChanges<CatchMeStage> &changes) const
{
    CatchMeProgress p;
    // The columns describe the StageProgress base, so the changed copy is assigned to that part of
    // p. This must come before the four assignments below, as it overwrites the whole base,
    // including the fields they set.
    static_cast<StageProgress &>(p) = columns().changed(*this, changes);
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
    // Records that differ only in wins, session count or dates compare equal, so this does not
    // tell whether a row needs saving.
    return id == other.id && currentStage == other.currentStage && currentStreak == other.currentStreak;
}

size_t qHash(const CatchMeProgress &p, size_t seed)
{
    // Hashes the same three fields that operator== compares. A field added here but not there
    // would let equal records hash differently and break QHash lookups.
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
    // Taken from the list itself, so count and scores agree at the start. totalShots stays 0,
    // which is why virtualTotal begins at 0 although all virtual scores are already stored.
    s.virtualShotCount = int(virtualScores.size());
    s.virtualShotScores = virtualScores;
    s.virtualShotCoordinates = virtualCoordinates;
    s.startTime = Clock::instance().now();
    return s;
}

const CatchMeSession::Columns &CatchMeSession::columns()
{
    using S = CatchMeSession;
    using C = CatchMeSessionChanges;
    // A column that names a member of CatchMeSessionChanges can be replaced through copyWith.
    // Those without one, such as targetScore, startTime and the virtual shots, keep the values
    // given at creation. A new field that must change during an attempt needs both the member
    // there and its pointer here.
    static const Columns described(attemptKeyColumns<S, C>() + QList<Columns::Column>{
        {"isSuccess", "INTEGER NOT NULL DEFAULT 0", &S::isSuccess, rowforms::flagOrFalse, &C::isSuccess},
        {"totalShots", "INTEGER NOT NULL DEFAULT 0", &S::totalShots, rowforms::integerOrZero, &C::totalShots},
        {"shooterShots", "INTEGER NOT NULL DEFAULT 0", &S::shooterShots, rowforms::integerOrZero, &C::shooterShots},
        {"virtualShotCount", "INTEGER NOT NULL DEFAULT 0", &S::virtualShotCount, rowforms::integerOrZero},
        {"targetScore", "REAL NOT NULL DEFAULT 0.0", &S::targetScore, rowforms::realOrZero},
        Columns::Column::derived("currentTotal", "REAL NOT NULL DEFAULT 0.0",
                                 [](const CatchMeSession &s) { return QVariant(s.combinedTotal()); }),
        {"shotScores", "TEXT NOT NULL DEFAULT ''", &S::shotScores, rowforms::shortestList, &C::shotScores},
        {"virtualShotScores", "TEXT NOT NULL DEFAULT ''", &S::virtualShotScores, rowforms::shortestList},
        {"virtualShotCoordinates", "TEXT NOT NULL DEFAULT '[]'", &S::virtualShotCoordinates, coordinatesForm},
        {"isGameOver", "INTEGER NOT NULL DEFAULT 0", &S::isGameOver, rowforms::flagOrFalse, &C::isGameOver},
        {"isTargetReached", "INTEGER NOT NULL DEFAULT 0", &S::isTargetReached, rowforms::flagOrFalse,
         &C::isTargetReached},
        {"startTime", "TEXT NOT NULL", &S::startTime, rowforms::date},
        {"endTime", "TEXT", &S::endTime, rowforms::optionalDate, &C::endTime},
        {"duration", "INTEGER NOT NULL DEFAULT 0", &S::duration, rowforms::secondsOrZero, &C::duration},
        {"failureReason", "TEXT", &S::failureReason, rowforms::optionalText, &C::failureReason},
        Columns::Column::constant("metadata", "TEXT NOT NULL DEFAULT '{}'", QStringLiteral("{}")),
    });
    return described;
}

const ProgrammeTable &CatchMeSession::table()
{
    static const ProgrammeTable described = ProgrammeTable::of<CatchMeSession>("Rediz Id", "catch_me_sessions");
    return described;
}

CatchMeSession CatchMeSession::copyWith(const CatchMeSessionChanges &changes) const
{
    return columns().changed(*this, changes);
}

int CatchMeSession::virtualShotsPlayed() const
{
    // Virtual shots come first, so with virtualShotCount 5 a totalShots of 2 gives 2 and one of 9
    // gives 5. The inner max keeps the upper bound from dropping below 0, since std::clamp
    // requires its bounds in order.
    return std::clamp(totalShots, 0, std::max(virtualShotCount, 0));
}

double CatchMeSession::virtualTotal() const
{
    // Count and list are separate columns, so a row may hold fewer scores than its count says; the
    // second limit keeps the end iterator inside the list.
    const qsizetype played = std::min<qsizetype>(virtualShotsPlayed(), virtualShotScores.size());
    return sum(virtualShotScores.cbegin(), virtualShotScores.cbegin() + played);
}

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

double CatchMeSession::requiredAverage() const
{
    const int remaining = kMatchShots - totalShots;
    // Covers the division by zero at shot 60 and a negative count beyond it.
    if (remaining <= 0)
        return 0.0;
    const double missing = targetScore - combinedTotal();
    // With a target of 560 and 180 points after 20 shots, 380 / 40 = 9.5 is needed per shot. A
    // total at or past the target gives 0, not a negative average.
    return missing > 0 ? missing / remaining : 0.0;
}

double CatchMeSession::shooterAverage() const
{
    // Divides by the counter, not by the length of shotScores, so a copyWith that adds a score has
    // to raise shooterShots as well.
    return shooterShots > 0 ? shooterTotal() / shooterShots : 0.0;
}

double CatchMeSession::progressPercentage() const
{
    // A row without targetScore reads as 0, which would otherwise be the divisor below.
    if (targetScore <= 0)
        return 0.0;
    return std::clamp(combinedTotal() / targetScore, 0.0, 1.0);
}

QString CatchMeSession::formatScore(double value) const
{
    if (eventType == EventType::airRifle10m)
        return fixedText(value, 1);
    // Truncating keeps a total of 559.9 from being shown as 560, a target it has not reached.
    return QString::number(qint64(std::trunc(value)));
}

QVariantMap CatchMeSession::toMap() const
{
    return columns().write(*this);
}

CatchMeSession CatchMeSession::fromMap(const QVariantMap &row)
{
    CatchMeSession s;
    RowReading reading;
    columns().read(s, row, reading);
    return s;
}

QString CatchMeSession::toString() const
{
    // The 60 in this text is written out and does not follow kMatchShots.
    return QStringLiteral("CatchMeSession(stage: ") + CatchMeStageExtension::displayName(stage)
           + QStringLiteral(", total: ") + formatScore(combinedTotal()) + u'/' + formatScore(targetScore)
           + QStringLiteral(", shots: ") + QString::number(totalShots) + QStringLiteral("/60, success: ")
           + flagText(isSuccess) + u')';
}

CatchMeShotResult CatchMeShotResult::error()
{
    CatchMeShotResult result;
    result.failed = true;
    return result;
}

QString CatchMeShotResult::toString() const
{
    // Neither failed nor sessionEnded is printed, so the result of error() reads like a shot with
    // all numbers at 0.
    return QStringLiteral("CatchMeShotResult(score: ") + realText(score) + QStringLiteral(", total: ") + realText(total)
           + u'/' + realText(target) + QStringLiteral(", remaining: ") + QString::number(remaining)
           + QStringLiteral(", needAvg: ") + fixedText(needAvg, 2) + QStringLiteral(", gameOver: ") + flagText(gameOver)
           + QStringLiteral(", reached: ") + flagText(reached) + u')';
}

void addCatchMeTables(ProgrammeTableList &tables)
{
    tables.add(28, CatchMeProgress::table());
    tables.add(28, CatchMeSession::table());
}
