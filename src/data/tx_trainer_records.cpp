#include "data/tx_trainer_records.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/json_variant.h"
#include "data/map_values.h"
#include "data/programme_row_values.h"

#include <QHash>

#include <nlohmann/json.hpp>

#include <cmath>

using namespace programmerows;

namespace {

// Whether a value can be written as JSON as it stands: null, flags, integers, finite reals,
// texts, and lists and maps of those.
bool writableAsJson(const QVariant &value)
{
    using namespace mapvalues;
    if (!value.isValid() || value.isNull() || isBool(value) || isInteger(value) || isText(value))
        return true;
    if (isNumber(value))
        return std::isfinite(value.toDouble());
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        return std::all_of(list.cbegin(), list.cend(), writableAsJson);
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        return std::all_of(map.cbegin(), map.cend(), writableAsJson);
    }
    return false;
}

QString metadataText(const std::optional<QVariantMap> &metadata)
{
    if (!metadata || metadata->isEmpty() || !writableAsJson(*metadata))
        return QStringLiteral("{}");
    return QString::fromStdString(jsonFromMap(*metadata).dump());
}

std::optional<QVariantMap> readMetadata(const QVariant &value)
{
    if (!mapvalues::isText(value) || value.toString().isEmpty())
        return std::nullopt;
    return decodeJsonObject(value.toString());
}

} // namespace

TXTrainerSession TXTrainerSession::create(EventType eventType, const QString &playerId, const QString &sessionId,
                                          TXTrainerStage stage)
{
    TXTrainerSession s;
    s.id = attemptId(sessionId);
    s.playerId = playerId;
    s.sessionId = sessionId;
    s.eventType = eventType;
    s.stage = stage;
    s.startTime = s.endTime = Clock::instance().now();
    return s;
}

TXTrainerSession TXTrainerSession::copyWith(const TXTrainerSessionChanges &changes) const
{
    TXTrainerSession s = *this;
    takeIfGiven(s.isSuccess, changes.isSuccess);
    takeIfGiven(s.totalShots, changes.totalShots);
    takeIfGiven(s.successfulShots, changes.successfulShots);
    takeIfGiven(s.failedShots, changes.failedShots);
    takeIfGiven(s.shotScores, changes.shotScores);
    takeIfGiven(s.shotResults, changes.shotResults);
    takeIfGiven(s.endTime, changes.endTime);
    takeIfGiven(s.duration, changes.duration);
    takeIfGiven(s.failureReason, changes.failureReason);
    return s;
}

double TXTrainerSession::scoreThreshold() const
{
    return TXTrainerStageExtension::getScoreThreshold(stage, eventType);
}

QVariantMap TXTrainerSession::toMap() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("playerId"), playerId},
            {QStringLiteral("sessionId"), sessionId},
            {QStringLiteral("eventType"), valueName(eventType)},
            {QStringLiteral("stage"), valueName(stage)},
            {QStringLiteral("isSuccess"), isSuccess ? 1 : 0},
            {QStringLiteral("totalShots"), totalShots},
            {QStringLiteral("successfulShots"), successfulShots},
            {QStringLiteral("failedShots"), failedShots},
            {QStringLiteral("shotScores"), oneDecimalList(shotScores)},
            {QStringLiteral("shotResults"), flagList(shotResults)},
            {QStringLiteral("startTime"), isoLocalText(startTime)},
            {QStringLiteral("endTime"), isoLocalText(endTime)},
            {QStringLiteral("duration"), wholeSeconds(duration)},
            {QStringLiteral("isPracticeMode"), isPracticeMode ? 1 : 0},
            {QStringLiteral("failureReason"), failureReason ? QVariant(*failureReason) : QVariant()},
            {QStringLiteral("metadata"), metadataText(metadata)}};
}

TXTrainerSession TXTrainerSession::fromMap(const QVariantMap &row)
{
    using namespace mapvalues;
    TXTrainerSession s;
    s.id = requiredText(row, QStringLiteral("id"));
    s.playerId = requiredText(row, QStringLiteral("playerId"));
    s.sessionId = requiredText(row, QStringLiteral("sessionId"));
    s.eventType = eventOr(row, QStringLiteral("eventType"));
    s.stage = stageOr<TXTrainerStage>(row, QStringLiteral("stage"));
    s.isSuccess = requiredInteger(row, QStringLiteral("isSuccess")) == 1;
    s.totalShots = int(requiredInteger(row, QStringLiteral("totalShots")));
    s.successfulShots = int(requiredInteger(row, QStringLiteral("successfulShots")));
    s.failedShots = int(requiredInteger(row, QStringLiteral("failedShots")));
    s.shotScores = readNumberList(row, QStringLiteral("shotScores"));
    s.shotResults = readFlagList(row, QStringLiteral("shotResults"));
    s.startTime = requiredDate(row, QStringLiteral("startTime"));
    s.endTime = optionalDate(row, QStringLiteral("endTime")).value_or(s.startTime);
    s.duration = std::chrono::seconds(requiredInteger(row, QStringLiteral("duration")));
    const QVariant practice = row.value(QStringLiteral("isPracticeMode"));
    s.isPracticeMode = isInteger(practice) && practice.toLongLong() == 1;
    s.failureReason = optionalText(row, QStringLiteral("failureReason"));
    s.metadata = readMetadata(row.value(QStringLiteral("metadata")));
    return s;
}

QString TXTrainerSession::toString() const
{
    return QStringLiteral("TXTrainerSession(id: ") + id + QStringLiteral(", stage: ") + textForm(stage)
           + QStringLiteral(", isSuccess: ") + (isSuccess ? QStringLiteral("true") : QStringLiteral("false"))
           + QStringLiteral(", totalShots: ") + QString::number(totalShots) + QStringLiteral(", successfulShots: ")
           + QString::number(successfulShots) + u')';
}

QString TXTrainerProgress::progressId(const QString &playerId, EventType eventType)
{
    return playerId + u'_' + textForm(eventType);
}

TXTrainerProgress TXTrainerProgress::newPlayer(EventType eventType, const QString &playerId)
{
    return freshRecord<TXTrainerProgress>(progressId(playerId, eventType), playerId, eventType);
}

TXTrainerProgress TXTrainerProgress::fromMap(const QVariantMap &row)
{
    return recordFromRow<TXTrainerProgress>(row);
}

TXTrainerProgress TXTrainerProgress::copyWith(const TXTrainerProgressChanges &changes) const
{
    TXTrainerProgress p = *this;
    p.apply(changes);
    return p;
}

QString TXTrainerProgress::toString() const
{
    return describe("TXTrainerProgress");
}

bool TXTrainerProgress::operator==(const TXTrainerProgress &other) const
{
    return sameStanding(other);
}

size_t qHash(const TXTrainerProgress &p, size_t seed)
{
    return qHashMulti(seed, p.id, p.playerId, int(p.eventType), int(p.currentStage), p.currentStreak);
}
