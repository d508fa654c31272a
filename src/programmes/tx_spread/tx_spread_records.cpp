/*
 * Holds the spread limits of the TX Spread ladder and turns its two records, a player's progress
 * and a single attempt, into table rows and back. Each record describes its columns once, and
 * writing, reading and copying all go through that description, so a stored field is added there
 * and not in each method. An attempt takes its limit from the ladder when it is created and
 * carries it from then on.
 */
#include "programmes/tx_spread/tx_spread_records.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/map_values.h"
#include "data/programme_progress_impl.h"
#include "data/programme_row_values.h"

#include <QHash>

using namespace programmerows;

TARVEX_STAGE_PROGRESS(TXSpreadStage)

namespace {

// The largest group by stage: for airRifle10m, and for every other event.
constexpr double kSpreadAirRifle[kProgrammeStageCount] = {15, 10, 3.5, 2.2};
// Both arrays are indexed by the stage's enum value, so their order must stay beginner, amateur,
// pro, champion. Reordering the enum without them would pair stages with the wrong limits.
constexpr double kSpreadOther[kProgrammeStageCount] = {60, 45, 30, 20};

} // namespace

namespace TXSpreadStageExtension {

QString displayName(TXSpreadStage stage)
{
    return stageDisplayName(stage);
}

int requiredWins(TXSpreadStage stage)
{
    return stageRequiredWins(stage);
}

std::optional<TXSpreadStage> nextStage(TXSpreadStage stage)
{
    return stageAfter(stage);
}

double getSpreadThreshold(TXSpreadStage stage, EventType event)
{
    // For pro, int(stage) is 2, which gives 3.5 for airRifle10m and 30 for airPistol10m. The index
    // is used as it is, so stage must be one of the four enumerators.
    return event == EventType::airRifle10m ? kSpreadAirRifle[int(stage)] : kSpreadOther[int(stage)];
}

} // namespace TXSpreadStageExtension


const TXSpreadProgress::Columns &TXSpreadProgress::columns()
{
    // Takes the shared progress columns and links lastPlayed to its field in the changes, which is
    // what lets copyWith replace it. Built on the first call and kept, so the returned reference
    // stays valid.
    static const Columns described = progressColumns<TXSpreadProgressChanges>().changing(
        "lastPlayed", &TXSpreadProgress::lastPlayed, &TXSpreadProgressChanges::lastPlayed);
    return described;
}

const ProgrammeTable &TXSpreadProgress::table()
{
    static const ProgrammeTable described = ProgrammeTable::of<TXSpreadProgress>("TX Spread", "tx_spread_progress");
    return described;
}

QString TXSpreadProgress::progressId(const QString &playerId, EventType eventType)
{
    // Depends on the player and the event alone, so the same pair gives the same id each time and
    // a player has a separate standing in each event.
    return playerId + u'_' + valueName(eventType) + QStringLiteral("_spread");
}

TXSpreadProgress TXSpreadProgress::newPlayer(EventType eventType, const QString &playerId)
{
    return freshRecord<TXSpreadProgress>(progressId(playerId, eventType), playerId, eventType);
}

QVariantMap TXSpreadProgress::toMap() const
{
    return columns().write(*this);
}

TXSpreadProgress TXSpreadProgress::fromMap(const QVariantMap &row)
{
    return recordFromRow<TXSpreadProgress>(columns(), row);
}

TXSpreadProgress TXSpreadProgress::copyWith(const TXSpreadProgressChanges &changes) const
{
    TXSpreadProgress p;
    // The columns describe the StageProgress base, so changed() yields only that part, and it is
    // assigned into the base of a new record. Nothing is lost, as TXSpreadProgress adds no data of
    // its own; a field added to it would have to be copied here too.
    static_cast<StageProgress &>(p) = columns().changed(*this, changes);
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

size_t qHash(const TXSpreadProgress &p, size_t seed)
{
    // Hashes the same five fields that decide equality. Equal records must hash alike, so a field
    // that equality ignores, such as lastPlayed, must not be added here.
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
    // Stored with the attempt, so a later change to the ladder's limits does not alter attempts
    // already made. Amateur in airPistol10m gives 45.
    s.spreadThreshold = TXSpreadStageExtension::getSpreadThreshold(stage, eventType);
    s.startTime = Clock::instance().now();
    return s;
}

const TXSpreadSession::Columns &TXSpreadSession::columns()
{
    using S = TXSpreadSession;
    using C = TXSpreadSessionChanges;
    // The last member pointer of an entry names the change that may replace the field.
    // spreadThreshold and startTime have none, so copies keep the values set at creation. The
    // metadata column has no field behind it and is written as a constant.
    static const Columns described(attemptKeyColumns<S, C>() + QList<Columns::Column>{
        {"isSuccess", "INTEGER NOT NULL DEFAULT 0", &S::isSuccess, rowforms::flagOrFalse, &C::isSuccess},
        {"totalShots", "INTEGER NOT NULL DEFAULT 0", &S::totalShots, rowforms::integerOrZero, &C::totalShots},
        {"seriesPassed", "INTEGER NOT NULL DEFAULT 0", &S::seriesPassed, rowforms::integerOrZero, &C::seriesPassed},
        {"seriesFailed", "INTEGER NOT NULL DEFAULT 0", &S::seriesFailed, rowforms::integerOrZero, &C::seriesFailed},
        {"seriesSpreads", "TEXT NOT NULL DEFAULT ''", &S::seriesSpreads, rowforms::oneDecimalList, &C::seriesSpreads},
        {"seriesResults", "TEXT NOT NULL DEFAULT ''", &S::seriesResults, rowforms::flagList, &C::seriesResults},
        {"shotScores", "TEXT NOT NULL DEFAULT ''", &S::shotScores, rowforms::oneDecimalList, &C::shotScores},
        {"spreadThreshold", "REAL NOT NULL DEFAULT 0.0", &S::spreadThreshold, rowforms::realOrZero},
        {"startTime", "TEXT NOT NULL", &S::startTime, rowforms::date},
        {"endTime", "TEXT", &S::endTime, rowforms::optionalDate, &C::endTime},
        {"duration", "INTEGER NOT NULL DEFAULT 0", &S::duration, rowforms::secondsOrZero, &C::duration},
        {"failedSeriesIndex", "INTEGER", &S::failedSeriesIndex, rowforms::optionalInteger, &C::failedSeriesIndex},
        {"failedAtShot", "INTEGER", &S::failedAtShot, rowforms::optionalInteger, &C::failedAtShot},
        {"failureReason", "TEXT", &S::failureReason, rowforms::optionalText, &C::failureReason},
        Columns::Column::constant("metadata", "TEXT NOT NULL DEFAULT '{}'", QStringLiteral("{}")),
    });
    return described;
}

const ProgrammeTable &TXSpreadSession::table()
{
    static const ProgrammeTable described = ProgrammeTable::of<TXSpreadSession>("TX Spread", "tx_spread_sessions");
    return described;
}

TXSpreadSession TXSpreadSession::copyWith(const TXSpreadSessionChanges &changes) const
{
    return columns().changed(*this, changes);
}

// The row is coarser than the record: a series spread of 31.24 is stored as 31.2 and the duration
// in whole seconds, so an attempt read back need not equal the one written.
QVariantMap TXSpreadSession::toMap() const
{
    return columns().write(*this);
}

TXSpreadSession TXSpreadSession::fromMap(const QVariantMap &row)
{
    // Starts from the field defaults and lets the columns fill them in. A RecordFormatError is not
    // caught here and goes to the caller.
    TXSpreadSession s;
    RowReading reading;
    columns().read(s, row, reading);
    return s;
}

QString TXSpreadSession::toString() const
{
    // Leaves out the spreads, times and failure details, so attempts with equal text may still
    // differ under ==.
    return QStringLiteral("TXSpreadSession(id: ") + id + QStringLiteral(", stage: ") + textForm(stage)
           + QStringLiteral(", isSuccess: ") + (isSuccess ? QStringLiteral("true") : QStringLiteral("false"))
           + QStringLiteral(", totalShots: ") + QString::number(totalShots) + QStringLiteral(", seriesPassed: ")
           + QString::number(seriesPassed) + QStringLiteral(", seriesFailed: ") + QString::number(seriesFailed) + u')';
}

void addTXSpreadTables(ProgrammeTableList &tables)
{
    tables.add(32, TXSpreadProgress::table());
    tables.add(32, TXSpreadSession::table());
}
