/*
 * Describes how a TX Trainer attempt and a player's progress are stored, and builds, copies and
 * compares those records. Each record has one column description, made on first use and then
 * shared, and toMap, fromMap and copyWith all go through it, so a column is described in one place
 * for writing, reading and copying. The table descriptions take their name and layout from the
 * same records. addTXTrainerTables hands them to the programme tables together with the
 * certificates' table.
 */
#include "data/tx_trainer_records.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/json_variant.h"
#include "data/map_values.h"
#include "data/programme_progress_impl.h"
#include "data/programme_row_values.h"
#include "data/tx_trainer_certificate.h"

#include <QHash>

#include <nlohmann/json.hpp>

#include <cmath>

using namespace programmerows;

// The header declares this StageProgress instantiation extern, so a source file has to provide it;
// that is why the _impl header is included here.
TARVEX_STAGE_PROGRESS(TXTrainerStage)

namespace {

// Whether a value can be written as JSON as it stands: null, flags, integers, finite reals,
// texts, and lists and maps of those.
bool writableAsJson(const QVariant &value)
{
    using namespace mapvalues;
    if (!value.isValid() || value.isNull() || isBool(value) || isInteger(value) || isText(value))
        return true;
    // JSON has no NaN or infinity, and the library would print them as null, so a real must be
    // finite to pass.
    if (isNumber(value))
        return std::isfinite(value.toDouble());
    // Lists and maps are checked to any depth, so one unwritable value deep inside rejects the
    // whole. Empty ones pass, since all_of is true for no elements.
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
    // All or nothing: a single infinite number among ten good values gives "{}" for the whole map,
    // not a map with one key left out. Absent and empty metadata also become "{}", so the stored
    // row cannot tell these cases apart.
    if (!metadata || metadata->isEmpty() || !writableAsJson(*metadata))
        return QStringLiteral("{}");
    return QString::fromStdString(jsonFromMap(*metadata).dump());
}

std::optional<QVariantMap> readMetadata(const QVariant &value)
{
    // A missing, non-text or empty value means no metadata and is not an error, so old or odd
    // metadata does not stop an attempt from being read.
    if (!mapvalues::isText(value) || value.toString().isEmpty())
        return std::nullopt;
    return decodeJsonObject(value.toString());
}

// The end is always written; a row without one ended when it started.
constexpr RowForm endOrStart{[](const QDateTime &value) { return QVariant(isoLocalText(value)); },
                             [](QDateTime &member, const RowField<TXTrainerSession> &field) {
                                 // The fallback comes from the record as filled so far, so
                                 // startTime has to stay ahead of endTime in the column list;
                                 // otherwise a row without an end would get a start that has not
                                 // been read yet.
                                 member = optionalDate(field.row, field.key).value_or(field.soFar.startTime);
                             }};

constexpr RowForm metadataForm{[](const std::optional<QVariantMap> &value) { return QVariant(metadataText(value)); },
                               [](std::optional<QVariantMap> &member, const auto &field) {
                                   member = readMetadata(field.value());
                               }};

} // namespace

const TXTrainerSession::Columns &TXTrainerSession::columns()
{
    using S = TXTrainerSession;
    using C = TXTrainerSessionChanges;
    // The key columns shared by attempts come first, then the twelve of this record. An entry that
    // ends without a TXTrainerSessionChanges member (startTime, isPracticeMode, metadata) is
    // written and read but kept by copyWith. A new field needs an entry here to be stored at all,
    // and a change member as well if copyWith is to replace it.
    static const Columns described(attemptKeyColumns<S, C>() + QList<Columns::Column>{
        {"isSuccess", "INTEGER NOT NULL DEFAULT 0", &S::isSuccess, rowforms::flag, &C::isSuccess},
        {"totalShots", "INTEGER NOT NULL DEFAULT 0", &S::totalShots, rowforms::integer, &C::totalShots},
        {"successfulShots", "INTEGER NOT NULL DEFAULT 0", &S::successfulShots, rowforms::integer, &C::successfulShots},
        {"failedShots", "INTEGER NOT NULL DEFAULT 0", &S::failedShots, rowforms::integer, &C::failedShots},
        {"shotScores", "TEXT NOT NULL DEFAULT '[]'", &S::shotScores, rowforms::oneDecimalList, &C::shotScores},
        {"shotResults", "TEXT NOT NULL DEFAULT '[]'", &S::shotResults, rowforms::flagList, &C::shotResults},
        {"startTime", "TEXT NOT NULL", &S::startTime, rowforms::date},
        {"endTime", "TEXT", &S::endTime, endOrStart, &C::endTime},
        {"duration", "INTEGER NOT NULL DEFAULT 0", &S::duration, rowforms::seconds, &C::duration},
        {"isPracticeMode", "INTEGER NOT NULL DEFAULT 0", &S::isPracticeMode, rowforms::flagIfInteger},
        {"failureReason", "TEXT", &S::failureReason, rowforms::optionalText, &C::failureReason},
        {"metadata", "TEXT NOT NULL DEFAULT '{}'", &S::metadata, metadataForm},
    });
    return described;
}

const ProgrammeTable &TXTrainerSession::table()
{
    static const ProgrammeTable described = ProgrammeTable::of<TXTrainerSession>("TX Trainer", "tx_trainer_sessions");
    return described;
}

TXTrainerSession TXTrainerSession::create(EventType eventType, const QString &playerId, const QString &sessionId,
                                          TXTrainerStage stage)
{
    TXTrainerSession s;
    // The id follows from the scoring session alone: session "s1" gives "s1_tx_trainer" each time,
    // so two attempts created for one session share an id.
    s.id = attemptId(sessionId);
    s.playerId = playerId;
    s.sessionId = sessionId;
    s.eventType = eventType;
    s.stage = stage;
    // One clock reading sets both times. Two readings could differ slightly, and the end would
    // then no longer equal the start in an attempt still under way.
    s.startTime = s.endTime = Clock::instance().now();
    return s;
}

TXTrainerSession TXTrainerSession::copyWith(const TXTrainerSessionChanges &changes) const
{
    return columns().changed(*this, changes);
}

double TXTrainerSession::scoreThreshold() const
{
    // Looked up on each call from stage and event and not stored in the row, so a change to the
    // threshold table also applies to attempts already saved.
    return TXTrainerStageExtension::getScoreThreshold(stage, eventType);
}

QVariantMap TXTrainerSession::toMap() const
{
    return columns().write(*this);
}

TXTrainerSession TXTrainerSession::fromMap(const QVariantMap &row)
{
    // The columns fill a default record in place. If one of them throws, the exception leaves
    // before the return, so the caller gets no half-read attempt.
    TXTrainerSession s;
    RowReading reading;
    columns().read(s, row, reading);
    return s;
}

QString TXTrainerSession::toString() const
{
    return QStringLiteral("TXTrainerSession(id: ") + id + QStringLiteral(", stage: ") + textForm(stage)
           + QStringLiteral(", isSuccess: ") + (isSuccess ? QStringLiteral("true") : QStringLiteral("false"))
           + QStringLiteral(", totalShots: ") + QString::number(totalShots) + QStringLiteral(", successfulShots: ")
           + QString::number(successfulShots) + u')';
}

const TXTrainerProgress::Columns &TXTrainerProgress::columns()
{
    // bestStreak exists in the table layout only. Written rows leave it out although it is NOT
    // NULL, so its default of 0 is what lets an insert succeed.
    static const Columns described =
        progressColumns<TXTrainerProgressChanges>()
            .declaring("currentStage", "TEXT NOT NULL")
            .inserting("totalLosses", Columns::Column::layoutOnly("bestStreak", "INTEGER NOT NULL DEFAULT 0"));
    return described;
}

const ProgrammeTable &TXTrainerProgress::table()
{
    // The lambda runs once and finishes the description, log lines included, before it becomes
    // const.
    static const ProgrammeTable described = [] {
        ProgrammeTable table = ProgrammeTable::of<TXTrainerProgress>("TX Trainer", "tx_trainer_progress");
        table.updateLines = {
            QStringLiteral("✅ Updated %1 row(s) in tx_trainer_progress"),
            [](const QString &playerId, const QString &eventType) {
                return QStringList{QStringLiteral("❌❌❌ UPDATE FAILED - No matching row found! ❌❌❌"),
                                   QStringLiteral("   WHERE playerId = ") + playerId,
                                   QStringLiteral("   WHERE eventType = ") + eventType,
                                   QStringLiteral("   This means progression is NOT being saved!")};
            },
            {QStringLiteral("🔴 ROOT CAUSE: Progress row does not exist for this player/event!"),
             QStringLiteral("   Creating new progress row...")},
            QStringLiteral("✅ Created new progress row"),
        };
        return table;
    }();
    return described;
}

QString TXTrainerProgress::progressId(const QString &playerId, EventType eventType)
{
    // Made from player and event alone, so a player has one id per event, and calling newPlayer
    // again for the same pair gives the same id.
    return playerId + u'_' + textForm(eventType);
}

TXTrainerProgress TXTrainerProgress::newPlayer(EventType eventType, const QString &playerId)
{
    return freshRecord<TXTrainerProgress>(progressId(playerId, eventType), playerId, eventType);
}

QVariantMap TXTrainerProgress::toMap() const
{
    return columns().write(*this);
}

TXTrainerProgress TXTrainerProgress::fromMap(const QVariantMap &row)
{
    return recordFromRow<TXTrainerProgress>(columns(), row);
}

TXTrainerProgress TXTrainerProgress::copyWith(const TXTrainerProgressChanges &changes) const
{
    TXTrainerProgress p;
    // The columns describe the StageProgress base, so changed() yields the base part, which is
    // assigned into a new record. This loses nothing while TXTrainerProgress has no fields of its
    // own; one added there would come out of copyWith with its default value.
    static_cast<StageProgress &>(p) = columns().changed(*this, changes);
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
    // Hashes the same five fields that operator== compares, so equal records hash alike. A field
    // added here but not to the comparison would break lookups in hashed containers. Two records
    // that differ only in totals count as the same key.
    return qHashMulti(seed, p.id, p.playerId, int(p.eventType), int(p.currentStage), p.currentStreak);
}

void addTXTrainerTables(ProgrammeTableList &tables)
{
    // The progress and session descriptions are function statics that live until the program ends,
    // so the references passed here stay valid.
    tables.add(11, TXTrainerProgress::table());
    tables.add(11, TXTrainerSession::table());
    tables.add(14, TXTrainerCertificate::table());
}
