/*
 * Converts the spread programme's two records, a player's standing in one event and a single
 * attempt, to and from database rows. The progress record leaves most of its work to the shared
 * programme helpers, while the session spells out its columns by hand, so its toMap and fromMap
 * must agree on keys and encodings. A session gets its identity, threshold and start time in
 * create, takes its outcome through copyWith, and can then be stored through toMap.
 */
#include "data/tx_spread_records.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/map_values.h"
#include "data/programme_row_values.h"

#include <QHash>

using namespace programmerows;

// The id depends only on the player and the event, so the same pair leads to the same record each
// time. Player "p7" with an event whose value name is "airPistol10m" gives
// "p7_airPistol10m_spread". Changing the format would cut existing rows off from their players.
QString TXSpreadProgress::progressId(const QString &playerId, EventType eventType)
{
    return playerId + u'_' + valueName(eventType) + QStringLiteral("_spread");
}

TXSpreadProgress TXSpreadProgress::newPlayer(EventType eventType, const QString &playerId)
{
    return freshRecord<TXSpreadProgress>(progressId(playerId, eventType), playerId, eventType);
}

TXSpreadProgress TXSpreadProgress::fromMap(const QVariantMap &row)
{
    return recordFromRow<TXSpreadProgress>(row);
}

TXSpreadProgress TXSpreadProgress::copyWith(const TXSpreadProgressChanges &changes) const
{
    TXSpreadProgress p = *this;
    p.apply(changes);
    // lastPlayed is taken over in a step of its own besides apply; both work on the copy, so the
    // receiver stays unchanged.
    takeIfGiven(p.lastPlayed, changes.lastPlayed);
    return p;
}

QString TXSpreadProgress::toString() const
{
    return describe("TXSpreadProgress");
}

bool TXSpreadProgress::operator==(const TXSpreadProgress &other) const
{
    return sameStanding(other);
}

// Each field hashed here must also count in sameStanding, or two equal records could get different
// hashes and be missed in a QHash. A field added to the hash therefore needs a look at the
// comparison first.
size_t qHash(const TXSpreadProgress &p, size_t seed)
{
    return qHashMulti(seed, p.id, p.playerId, int(p.eventType), int(p.currentStage), p.currentStreak);
}

TXSpreadSession TXSpreadSession::create(EventType eventType, const QString &playerId, const QString &sessionId,
                                        TXSpreadStage stage)
{
    TXSpreadSession s;
    s.id = attemptId(sessionId);
    s.playerId = playerId;
    s.sessionId = sessionId;
    s.eventType = eventType;
    s.stage = stage;
    // The threshold is fixed when the attempt begins and stored with it. copyWith offers no change
    // for it, so it stays the value the attempt was started with.
    s.spreadThreshold = TXSpreadStageExtension::getSpreadThreshold(stage, eventType);
    s.startTime = Clock::instance().now();
    return s;
}

// Changes that are not given leave the copied value alone. The ids, event, stage, threshold and
// start time are not among them, so a copy remains the same attempt with a different outcome.
TXSpreadSession TXSpreadSession::copyWith(const TXSpreadSessionChanges &changes) const
{
    TXSpreadSession s = *this;
    takeIfGiven(s.isSuccess, changes.isSuccess);
    takeIfGiven(s.totalShots, changes.totalShots);
    takeIfGiven(s.seriesPassed, changes.seriesPassed);
    takeIfGiven(s.seriesFailed, changes.seriesFailed);
    takeIfGiven(s.seriesSpreads, changes.seriesSpreads);
    takeIfGiven(s.seriesResults, changes.seriesResults);
    takeIfGiven(s.shotScores, changes.shotScores);
    takeIfGiven(s.endTime, changes.endTime);
    takeIfGiven(s.duration, changes.duration);
    takeIfGiven(s.failedSeriesIndex, changes.failedSeriesIndex);
    takeIfGiven(s.failedAtShot, changes.failedAtShot);
    takeIfGiven(s.failureReason, changes.failureReason);
    return s;
}

QVariantMap TXSpreadSession::toMap() const
{
    // An unset optional becomes an invalid variant instead of a number, which keeps a failure at
    // index 0 distinct from no failure at all.
    const auto optionalInt = [](const std::optional<int> &value) { return value ? QVariant(*value) : QVariant(); };
    // Enums are stored by value name and isSuccess as 1 or 0, the forms fromMap expects. The
    // metadata column is filled with an empty JSON object and is not read back.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("playerId"), playerId},
            {QStringLiteral("sessionId"), sessionId},
            {QStringLiteral("eventType"), valueName(eventType)},
            {QStringLiteral("stage"), valueName(stage)},
            {QStringLiteral("isSuccess"), isSuccess ? 1 : 0},
            {QStringLiteral("totalShots"), totalShots},
            {QStringLiteral("seriesPassed"), seriesPassed},
            {QStringLiteral("seriesFailed"), seriesFailed},
            {QStringLiteral("seriesSpreads"), oneDecimalList(seriesSpreads)},
            {QStringLiteral("seriesResults"), flagList(seriesResults)},
            {QStringLiteral("shotScores"), oneDecimalList(shotScores)},
            {QStringLiteral("spreadThreshold"), spreadThreshold},
            {QStringLiteral("startTime"), isoLocalText(startTime)},
            {QStringLiteral("endTime"), dateValue(endTime)},
            {QStringLiteral("duration"), wholeSeconds(duration)},
            {QStringLiteral("failedSeriesIndex"), optionalInt(failedSeriesIndex)},
            {QStringLiteral("failedAtShot"), optionalInt(failedAtShot)},
            {QStringLiteral("failureReason"), failureReason ? QVariant(*failureReason) : QVariant()},
            {QStringLiteral("metadata"), QStringLiteral("{}")}};
}

// The three ids and startTime go through the required readers, while the counts, the threshold and
// the duration fall back to 0 when absent.
TXSpreadSession TXSpreadSession::fromMap(const QVariantMap &row)
{
    using namespace mapvalues;
    // Converts the integer read from the row to the int of the record and passes an absent value
    // on as none, the counterpart of the lambda in toMap.
    const auto optionalInt = [&row](const char *key) -> std::optional<int> {
        const auto value = optionalInteger(row, QLatin1String(key));
        return value ? std::optional<int>(int(*value)) : std::nullopt;
    };
    TXSpreadSession s;
    s.id = requiredText(row, QStringLiteral("id"));
    s.playerId = requiredText(row, QStringLiteral("playerId"));
    s.sessionId = requiredText(row, QStringLiteral("sessionId"));
    s.eventType = eventOr(row, QStringLiteral("eventType"));
    s.stage = stageOr<TXSpreadStage>(row, QStringLiteral("stage"));
    // Only 1 counts as success; any other integer, 2 or -1 for instance, reads as false.
    s.isSuccess = integerOr(row, QStringLiteral("isSuccess"), 0) == 1;
    s.totalShots = int(integerOr(row, QStringLiteral("totalShots"), 0));
    s.seriesPassed = int(integerOr(row, QStringLiteral("seriesPassed"), 0));
    s.seriesFailed = int(integerOr(row, QStringLiteral("seriesFailed"), 0));
    s.seriesSpreads = readNumberList(row, QStringLiteral("seriesSpreads"));
    s.seriesResults = readFlagList(row, QStringLiteral("seriesResults"));
    s.shotScores = readNumberList(row, QStringLiteral("shotScores"));
    // Taken from the row and not asked again from the stage, so a stored attempt keeps its own
    // threshold even if the stage's value changes later.
    s.spreadThreshold = realOr(row, QStringLiteral("spreadThreshold"), 0.0);
    s.startTime = requiredDate(row, QStringLiteral("startTime"));
    s.endTime = optionalDate(row, QStringLiteral("endTime"));
    // The column holds whole seconds, so a stored 90 becomes a duration of one and a half minutes.
    s.duration = std::chrono::seconds(integerOr(row, QStringLiteral("duration"), 0));
    s.failedSeriesIndex = optionalInt("failedSeriesIndex");
    s.failedAtShot = optionalInt("failedAtShot");
    s.failureReason = optionalText(row, QStringLiteral("failureReason"));
    return s;
}

QString TXSpreadSession::toString() const
{
    return QStringLiteral("TXSpreadSession(id: ") + id + QStringLiteral(", stage: ") + textForm(stage)
           + QStringLiteral(", isSuccess: ") + (isSuccess ? QStringLiteral("true") : QStringLiteral("false"))
           + QStringLiteral(", totalShots: ") + QString::number(totalShots) + QStringLiteral(", seriesPassed: ")
           + QString::number(seriesPassed) + QStringLiteral(", seriesFailed: ") + QString::number(seriesFailed) + u')';
}
