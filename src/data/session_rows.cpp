/*
 * Writes a session's series and shots to their tables, either whole or as the difference from the
 * last write. Both ways first turn the session into WrittenSeries rows and return them with the
 * number of shot rows the tables then hold. That result serves as `before` for a later
 * writeChanges, which checks that the tables still fit it, appends new shots and rewrites only
 * lists that changed otherwise. When the difference cannot be applied it gives nullopt before
 * writing anything, which leaves writeWhole as the way to save.
 */
#include "data/session_rows.h"

#include "data/database_exception.h"
#include "data/log_category.h"
#include "data/session_store.h"
#include "data/store_support.h"
#include "rules/decimal_total.h"
#include "rules/match_format.h"

#include <cmath>

namespace SessionRows {

namespace {

using StoreSupport::errorText;

bool isInvalidShot(const Shot &shot)
{
    return !SessionRows::isStorableShot(shot);
}

// NaN is unequal even to itself. Without the second test, an unchanged shot with a NaN decimal
// score would count as changed, and its whole list would be rewritten at every save.
bool sameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Equal in everything a shots row stores of them (an invalid shot stores nothing).
bool sameStoredShot(const Shot &a, const Shot &b)
{
    // Shots that cannot be stored have no row, so two of them are equal whatever they hold, while
    // a storable and an unstorable one differ.
    const bool invalid = isInvalidShot(a);
    if (invalid != isInvalidShot(b))
        return false;
    if (invalid)
        return true;
    return a.score == b.score && sameNumber(a.decimalScore, b.decimalScore) && a.isInnerTen == b.isInnerTen
        && sameNumber(a.x, b.x) && sameNumber(a.y, b.y) && a.shotIndex == b.shotIndex
        && a.eyeBlinkDetected == b.eyeBlinkDetected && a.focusLevel.has_value() == b.focusLevel.has_value()
        && (!a.focusLevel || sameNumber(*a.focusLevel, *b.focusLevel))
        && a.timestamp == b.timestamp; // the same instant: the same stored milliseconds
}

// True when `now` holds every shot of `before` in the same place, and perhaps more after them.
// Lists that share their data are equal without looking at a shot.
bool extends(const QList<Shot> &before, const QList<Shot> &now)
{
    if (now.size() < before.size())
        return false;
    if (now.constData() == before.constData())
        return true;
    // An empty `before` passes without a comparison, so a series that had no shots yet is always a
    // case for appending.
    for (qsizetype i = 0; i < before.size(); ++i)
        if (!sameStoredShot(before[i], now[i]))
            return false;
    return true;
}

// The values stand in the order of the column list in insertShots; change both together. The time
// is stored as milliseconds since the epoch, and a missing focus level as NULL.
QVariantList shotArgs(const QString &seriesId, const Shot &shot)
{
    return {seriesId,
            shot.score,
            shot.decimalScore,
            shot.isInnerTen ? 1 : 0,
            shot.x,
            shot.y,
            shot.timestamp.toMSecsSinceEpoch(),
            shot.shotIndex,
            shot.focusLevel ? QVariant(*shot.focusLevel) : QVariant(),
            shot.eyeBlinkDetected ? 1 : 0};
}

// Both tables have the same columns, so one set of functions serves them and only the name
// differs.
enum class Table { shots, sightingShots };

const char *kindName(Table table)
{
    return table == Table::shots ? "shot" : "sighting shot";
}

QString tableName(Table table)
{
    return table == Table::shots ? QStringLiteral("shots") : QStringLiteral("sighting_shots");
}

// Writes shots[from..] of one series; returns how many rows were written. An invalid shot is
// skipped with a log line.
int insertShots(SqliteDb &db, Table table, const QString &seriesId, const QList<Shot> &shots, qsizetype from = 0)
{
    // The table name is part of the SQL text, so each table gets its own cached statement, which
    // is then run again for every shot.
    SqliteStatement &insert = db.cached(
        QStringLiteral("INSERT OR REPLACE INTO %1 (seriesId, score, decimalScore, isInnerTen, x, y, timestamp, shotIndex, "
                       "focus_level, eye_blink_detected) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(tableName(table)));
    int written = 0;
    for (qsizetype i = from; i < shots.size(); ++i) {
        if (isInvalidShot(shots[i])) {
            qCInfo(lcData).noquote() << QStringLiteral("⚠️  Skipping invalid %1 at index %2: %3")
                                            .arg(QLatin1String(kindName(table)), QString::number(i), shots[i].toJsonText());
            continue;
        }
        insert.execute(shotArgs(seriesId, shots[i]));
        ++written;
    }
    return written;
}

// The number a cached COUNT statement gives for one bound value.
qint64 countOf(SqliteDb &db, const QString &sql, const QString &value)
{
    SqliteStatement &count = db.cached(sql);
    // SQLite refuses to bind values to a statement that was stepped and not reset, and a cached
    // one may come back from earlier use.
    count.reset();
    count.bindAll({value});
    const qint64 n = count.step() ? count.columnInt64(0) : 0;
    // Ends the read, so the cached statement does not keep it open. The count has been copied out
    // before, as the columns are gone after a reset.
    count.reset();
    return n;
}

qint64 storedCount(SqliteDb &db, Table table, const QString &seriesId)
{
    return countOf(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE seriesId = ?").arg(tableName(table)), seriesId);
}

// The series of `session` as a save writes them, without their stored row counts.
QList<WrittenSeries> seriesOf(const Session &session, std::optional<EventType> event)
{
    QList<WrittenSeries> written;
    written.reserve(session.series.size());
    for (const Series &series : session.series) {
        WrittenSeries row;
        row.id = SessionStore::storedSeriesId(session.id, series);
        row.seriesIndex = series.seriesIndex;
        row.totalScore = series.totalScore;
        // Brought to whole tenths before it is written and compared, so that rounding drift in a
        // sum, such as 0.30000000000000004 for 0.3, does not look like a change to sameRow.
        row.decimalTotalScore = DecimalTotal::tenthExact(series.decimalTotalScore);
        // Worked out from the number of match shots and the format's series length; sighting shots
        // do not count towards it.
        row.complete = isSeriesComplete(int(series.shots.size()), shotsPerSeries(session.matchType, event, series.seriesIndex));
        // Copying a QList shares its data until one side is changed, which gives `extends` its
        // quick answer for an untouched series.
        row.shots = series.shots;
        row.sightingShots = series.sightingShots;
        written << row;
    }
    return written;
}

// isSighting is always 0 here, because sighting shots are kept under the same series in a table of
// their own.
void replaceSeriesRow(SqliteDb &db, const QString &sessionId, const WrittenSeries &series)
{
    db.cached(QStringLiteral("INSERT OR REPLACE INTO series (id, sessionId, seriesIndex, totalScore, decimalTotalScore, "
                             "isComplete, isSighting) VALUES (?, ?, ?, ?, ?, ?, 0)"))
        .execute({series.id, sessionId, series.seriesIndex, series.totalScore, series.decimalTotalScore, series.complete ? 1 : 0});
}

// Leaves out the id, which writeChanges has matched already, and the shots, which updateShots
// compares.
bool sameRow(const WrittenSeries &a, const WrittenSeries &b)
{
    return a.seriesIndex == b.seriesIndex && a.totalScore == b.totalScore
        && sameNumber(a.decimalTotalScore, b.decimalTotalScore) && a.complete == b.complete;
}

// The shots of one table of one series: appended when the record only added shots to what was
// written, otherwise deleted and written again. Returns the rows the series holds afterwards.
int updateShots(SqliteDb &db, Table table, const QString &seriesId, const QList<Shot> &before, int storedBefore,
                const QList<Shot> &now)
{
    // `before.size()` is a place in the list and storedBefore a number of rows; they differ once a
    // shot was skipped. With 5 shots before, one of them invalid, storedBefore is 4; a list of 7
    // is then written from index 5, and two valid new shots give 6.
    if (extends(before, now))
        return storedBefore + insertShots(db, table, seriesId, now, before.size());
    db.cached(QStringLiteral("DELETE FROM %1 WHERE seriesId = ?").arg(tableName(table))).execute({seriesId});
    return insertShots(db, table, seriesId, now);
}

} // namespace

bool isStorableShot(const Shot &shot)
{
    // The negated test lets a NaN decimal score through, which `decimalScore >= 0` would refuse.
    // NaN coordinates and negative scores are refused.
    return !std::isnan(shot.x) && !std::isnan(shot.y) && shot.score >= 0 && !(shot.decimalScore < 0);
}

// Opens no transaction itself. The old rows go before the new ones are written, so only a
// transaction around the call brings them back if a write fails.
WrittenSession writeWhole(SqliteDb &db, const Session &session, std::optional<EventType> event)
{
    try {
        // Both kinds of shots are found through the series rows, so those are deleted last.
        db.cached(QStringLiteral("DELETE FROM shots WHERE seriesId IN (SELECT id FROM series WHERE sessionId = ?)")).execute({session.id});
        db.cached(QStringLiteral("DELETE FROM sighting_shots WHERE seriesId IN (SELECT id FROM series WHERE sessionId = ?)"))
            .execute({session.id});
        db.cached(QStringLiteral("DELETE FROM series WHERE sessionId = ?")).execute({session.id});

        WrittenSession written{seriesOf(session, event)};
        for (WrittenSeries &series : written.series) {
            replaceSeriesRow(db, session.id, series);
            series.storedShots = insertShots(db, Table::shots, series.id, series.shots);
            series.storedSightings = insertShots(db, Table::sightingShots, series.id, series.sightingShots);
        }
        return written;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("❌ Error in _saveSeriesAndShotsRobust: ") + errorText(e);
        // Callers meet one exception type for a failed write, with the text of the original error
        // and what writeFaultOf made of it. writeChanges does the same.
        throw DatabaseException(QStringLiteral("Failed to save series and shots"), errorText(e), writeFaultOf(e));
    }
}

// nullopt means that the stored rows do not fit `before` or that series were removed or moved.
// Nothing has been written then, since all the checks stand ahead of the first write.
std::optional<WrittenSession> writeChanges(SqliteDb &db, const Session &session, std::optional<EventType> event,
                                           const WrittenSession &before)
{
    try {
        WrittenSession written{seriesOf(session, event)};
        const qsizetype kept = before.series.size();
        // Only series added after the written ones: one taken away or moved means writing whole.
        if (written.series.size() < kept)
            return std::nullopt;
        // Ids are compared place by place: A, B followed by A, B, C goes on, while A, C or B, A
        // ends here.
        for (qsizetype i = 0; i < kept; ++i)
            if (written.series[i].id != before.series[i].id)
                return std::nullopt;
        // The stored rows must still be the ones written: the session's series rows, and the shot
        // rows of every series that gets more shots.
        if (countOf(db, QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId = ?"), session.id) != kept)
            return std::nullopt;
        for (qsizetype i = 0; i < kept; ++i) {
            const WrittenSeries &was = before.series[i];
            const WrittenSeries &now = written.series[i];
            // The table is compared with the rows written, not with the list's length, because
            // skipped shots have no row. Appending to a table that holds 9 rows where 10 were
            // written would leave the gap and return a wrong count.
            if (now.shots.size() > was.shots.size() && storedCount(db, Table::shots, was.id) != was.storedShots)
                return std::nullopt;
            if (now.sightingShots.size() > was.sightingShots.size()
                && storedCount(db, Table::sightingShots, was.id) != was.storedSightings)
                return std::nullopt;
        }

        for (qsizetype i = 0; i < written.series.size(); ++i) {
            WrittenSeries &now = written.series[i];
            // A series past the written ones has no rows yet, so there is nothing to compare.
            if (i >= kept) {
                replaceSeriesRow(db, session.id, now);
                now.storedShots = insertShots(db, Table::shots, now.id, now.shots);
                now.storedSightings = insertShots(db, Table::sightingShots, now.id, now.sightingShots);
                continue;
            }
            const WrittenSeries &was = before.series[i];
            // An unchanged row costs no write. A changed one is updated in place, as REPLACE would
            // delete and insert again the row its shots refer to.
            if (!sameRow(was, now)) {
                db.cached(QStringLiteral("UPDATE series SET seriesIndex = ?, totalScore = ?, decimalTotalScore = ?, "
                                         "isComplete = ?, isSighting = 0 WHERE id = ?"))
                    .execute({now.seriesIndex, now.totalScore, now.decimalTotalScore, now.complete ? 1 : 0, now.id});
            }
            // The counts are carried into the returned record, where the next writeChanges checks
            // the tables against them.
            now.storedShots = updateShots(db, Table::shots, now.id, was.shots, was.storedShots, now.shots);
            now.storedSightings =
                updateShots(db, Table::sightingShots, now.id, was.sightingShots, was.storedSightings, now.sightingShots);
        }
        return written;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("❌ Error in _saveSeriesAndShotsRobust: ") + errorText(e);
        throw DatabaseException(QStringLiteral("Failed to save series and shots"), errorText(e), writeFaultOf(e));
    }
}

} // namespace SessionRows
