#include "data/session_history.h"

#include "core/app_logger.h"
#include "core/background_yield.h"
#include "core/clock.h"
#include "core/text_format.h"
#include "data/log_category.h"
#include "data/map_values.h"
#include "data/record_format_error.h"
#include "data/store_support.h"
#include "rules/decimal_total.h"

#include <QHash>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using StoreSupport::errorText;

namespace SessionHistory {

Selection byId(const QString &sessionId)
{
    return {"sessions.id = ?", {sessionId}};
}

Selection byPlayer(const QString &playerId)
{
    return {"sessions.playerId = ?", {playerId}};
}

Selection byPlayerAndMode(const QString &playerId, const QString &storedMode)
{
    return {"sessions.playerId = ? AND sessions.matchType = ?", {playerId, storedMode}};
}

namespace {

const QString kLogTag = QStringLiteral("DatabaseHelper");

enum class Reading { tolerant, strict };

double requireReal(const QVariant &value, const char *what)
{
    if (value.typeId() != QMetaType::Double)
        throw RecordFormatError(std::string(what) + " is not a real number");
    return value.toDouble();
}

qint64 requireInteger(const QVariant &value, const char *what)
{
    if (!mapvalues::isInteger(value))
        throw RecordFormatError(std::string(what) + " is not an integer");
    return value.toLongLong();
}

qint64 anyNumberCut(const QVariant &value, const char *what)
{
    if (!mapvalues::isNumber(value))
        throw RecordFormatError(std::string(what) + " is not a number");
    return mapvalues::isInteger(value) ? value.toLongLong() : static_cast<qint64>(std::trunc(value.toDouble()));
}

bool isIntegerText(const QString &text, qint64 *out)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (ok && out)
        *out = value;
    return ok;
}

// Shot time as the tolerant reader takes it: integer ms, ISO-8601 text, integer text, else now.
QDateTime tolerantShotTime(const QVariant &value)
{
    if (mapvalues::isInteger(value))
        return QDateTime::fromMSecsSinceEpoch(value.toLongLong());
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (const auto parsed = parseIsoLocal(text))
            return *parsed;
        qint64 ms = 0;
        if (isIntegerText(text, &ms))
            return QDateTime::fromMSecsSinceEpoch(ms);
        qCInfo(lcData).noquote() << QStringLiteral("Could not parse timestamp: %1, using current time").arg(text);
        return Clock::instance().now();
    }
    if (!value.isNull())
        qCInfo(lcData).noquote() << QStringLiteral("Invalid timestamp type (%1): %2, using current time")
                         .arg(QString::fromUtf8(value.metaType().name()), value.toString());
    return Clock::instance().now();
}

// Shot time as the strict reader takes it: integer ms, integer text, other text or NULL the epoch.
QDateTime strictShotTime(const QVariant &value)
{
    if (mapvalues::isInteger(value))
        return QDateTime::fromMSecsSinceEpoch(value.toLongLong());
    if (value.isNull())
        return QDateTime::fromMSecsSinceEpoch(0);
    if (value.typeId() == QMetaType::QString) {
        qint64 ms = 0;
        return QDateTime::fromMSecsSinceEpoch(isIntegerText(value.toString(), &ms) ? ms : 0);
    }
    throw RecordFormatError("timestamp is neither an integer nor a text");
}

std::optional<QDateTime> optionalTime(const QVariant &value, const char *what)
{
    if (value.isNull())
        return std::nullopt;
    const auto parsed = parseIsoLocal(value.toString());
    if (!parsed)
        throw RecordFormatError(std::string(what) + " is not an ISO-8601 time");
    return parsed;
}

// Where each value of a shot row sits in the statement's result (-1: the file lacks the column).
struct ShotColumns
{
    int seriesId = -1, x = -1, y = -1, decimalScore = -1, score = -1, shotIndex = -1, timestamp = -1,
        isInnerTen = -1, focusLevel = -1, eyeBlink = -1;

    explicit ShotColumns(const SqliteStatement &statement)
    {
        const QHash<QString, int *> wanted{{QStringLiteral("seriesId"), &seriesId},
                                           {QStringLiteral("x"), &x},
                                           {QStringLiteral("y"), &y},
                                           {QStringLiteral("decimalScore"), &decimalScore},
                                           {QStringLiteral("score"), &score},
                                           {QStringLiteral("shotIndex"), &shotIndex},
                                           {QStringLiteral("timestamp"), &timestamp},
                                           {QStringLiteral("isInnerTen"), &isInnerTen},
                                           {QStringLiteral("focus_level"), &focusLevel},
                                           {QStringLiteral("eye_blink_detected"), &eyeBlink}};
        for (int i = 0; i < statement.columnCount(); ++i)
            if (int *slot = wanted.value(statement.columnName(i)))
                if (*slot < 0)
                    *slot = i;
    }
};

QVariant valueAt(const SqliteStatement &statement, int column)
{
    return column < 0 ? QVariant() : statement.column(column);
}

// The shot readers take each value straight from the statement (a history holds hundreds of
// thousands of shots), with the same rules as the QVariant forms above.
using Kind = SqliteStatement::Kind;

Kind kindAt(const SqliteStatement &row, int column)
{
    return column < 0 ? Kind::null : row.columnKind(column);
}

double realAt(const SqliteStatement &row, int column, const char *what)
{
    if (kindAt(row, column) != Kind::real)
        throw RecordFormatError(std::string(what) + " is not a real number");
    return row.columnDouble(column);
}

qint64 integerAt(const SqliteStatement &row, int column, const char *what)
{
    if (kindAt(row, column) != Kind::integer)
        throw RecordFormatError(std::string(what) + " is not an integer");
    return row.columnInt64(column);
}

qint64 numberCutAt(const SqliteStatement &row, int column, const char *what)
{
    switch (kindAt(row, column)) {
    case Kind::integer:
        return row.columnInt64(column);
    case Kind::real:
        return static_cast<qint64>(std::trunc(row.columnDouble(column)));
    default:
        throw RecordFormatError(std::string(what) + " is not a number");
    }
}

bool isOneAt(const SqliteStatement &row, int column)
{
    switch (kindAt(row, column)) {
    case Kind::integer:
        return row.columnInt64(column) == 1;
    case Kind::real:
        return row.columnDouble(column) == 1.0;
    default:
        return false;
    }
}

QDateTime shotTimeAt(const SqliteStatement &row, int column, Reading reading, Qt::TimeSpec spec)
{
    const Kind kind = kindAt(row, column);
    if (kind == Kind::integer)
        return QDateTime::fromMSecsSinceEpoch(row.columnInt64(column), spec);
    if (reading == Reading::strict)
        return kind == Kind::null ? QDateTime::fromMSecsSinceEpoch(0) : strictShotTime(valueAt(row, column));
    return tolerantShotTime(valueAt(row, column));
}

Shot shotFromRow(const SqliteStatement &row, const ShotColumns &c, ShotType type, Reading reading, Qt::TimeSpec spec)
{
    Shot shot;
    shot.x = realAt(row, c.x, "x");
    shot.y = realAt(row, c.y, "y");
    shot.decimalScore = realAt(row, c.decimalScore, "decimalScore");
    if (reading == Reading::strict) {
        shot.score = static_cast<int>(integerAt(row, c.score, "score"));
        shot.shotIndex = static_cast<int>(integerAt(row, c.shotIndex, "shotIndex"));
    } else {
        shot.score = static_cast<int>(numberCutAt(row, c.score, "score"));
        shot.shotIndex = static_cast<int>(numberCutAt(row, c.shotIndex, "shotIndex"));
    }
    shot.timestamp = shotTimeAt(row, c.timestamp, reading, spec);
    shot.isInnerTen = isOneAt(row, c.isInnerTen);
    if (kindAt(row, c.focusLevel) != Kind::null)
        shot.focusLevel = realAt(row, c.focusLevel, "focus_level");
    shot.eyeBlinkDetected = isOneAt(row, c.eyeBlink);
    // The rows keep no miss flag: a shot without any score (the target's miss, a final's unfired
    // shot, a hit off the face) comes back as a miss, so it is never drawn or measured as a hit.
    shot.miss = shot.score == 0 && shot.decimalScore == 0.0;
    shot.type = type;
    return shot;
}

// The shots of one stored series id, of both kinds, with the stored shot index of each (the order
// within the series). In strict reading the first unreadable shot is kept as the error that skips
// the session.
struct SeriesShots
{
    QList<Shot> match;
    QList<Shot> sighting;
    std::vector<double> matchOrder;
    std::vector<double> sightingOrder;
    std::optional<std::string> strictError;
};

// Puts `shots` in order of their stored index, rows of equal index in the order read, and empties
// `order`. Only shots with a numeric index are ever read, so numeric order is the order SQLite
// would give.
void orderShots(QList<Shot> &shots, std::vector<double> &order)
{
    const std::vector<double> keys = std::exchange(order, {});
    if (std::is_sorted(keys.begin(), keys.end()))
        return;
    std::vector<qsizetype> positions(keys.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&](qsizetype a, qsizetype b) { return keys[a] < keys[b]; });
    QList<Shot> sorted;
    sorted.reserve(shots.size());
    for (qsizetype position : positions)
        sorted << shots[position];
    shots = std::move(sorted);
}

// Every shot of one table whose series belongs to a selected session, grouped by the row id of
// the series row it joins. The rows come in the order of the series index; the order within a
// series is put right in memory, which spares sorting the whole history in the statement.
void readShots(SqliteDb &db, const char *table, ShotType type, const Selection &selection, Reading reading,
               QHash<qint64, SeriesShots> &bySeries)
{
    SqliteStatement &statement = db.cached(
        QStringLiteral("SELECT series.rowid, s.seriesId, s.x, s.y, s.decimalScore, s.score, s.shotIndex, s.timestamp, s.isInnerTen, "
                       "s.focus_level, s.eye_blink_detected FROM sessions JOIN series ON series.sessionId = sessions.id "
                       "JOIN %1 AS s ON s.seriesId = series.id WHERE %2")
            .arg(QLatin1String(table), QLatin1String(selection.where)));
    statement.reset();
    statement.bindAll(selection.args);
    const ShotColumns columns(statement);
    qint64 currentKey = 0;
    SeriesShots *current = nullptr;
    while (statement.step()) {
        const qint64 seriesKey = statement.columnInt64(0);
        if (!current || seriesKey != currentKey) {
            currentKey = seriesKey;
            current = &bySeries[seriesKey];
        }
        QList<Shot> &into = type == ShotType::match ? current->match : current->sighting;
        std::vector<double> &order = type == ShotType::match ? current->matchOrder : current->sightingOrder;
        if (type == ShotType::match && into.capacity() == 0) {
            // Room for a ten-shot series at once, instead of growing shot by shot. Sighting shots
            // grow as they come: most series hold none or one, and room for ten of them in every
            // series doubled the memory a history is read into (a tenth more shots read, a read
            // half as dear again, all of it in fresh pages).
            into.reserve(10);
            order.reserve(10);
        }
        try {
            into << shotFromRow(statement, columns, type, reading, selection.shotTimes);
            order.push_back(statement.columnDouble(columns.shotIndex));
        } catch (const std::exception &e) {
            if (reading == Reading::strict) {
                if (!current->strictError)
                    current->strictError = e.what();
            } else if (type == ShotType::match) {
                qCInfo(lcData).noquote() << QStringLiteral("Error processing match shot: ") + errorText(e);
                qCInfo(lcData).noquote() << QStringLiteral("Problematic shot data: ") + StoreSupport::rowText(statement.row());
            } else {
                qCInfo(lcData).noquote() << QStringLiteral("Error processing sighting shot: ") + errorText(e);
            }
        }
    }
    for (SeriesShots &shots : bySeries) {
        orderShots(shots.match, shots.matchOrder);
        orderShots(shots.sighting, shots.sightingOrder);
        BackgroundYield::point();
    }
}

// The values of a series row the readers use.
struct SeriesRow
{
    QVariant id, seriesIndex, totalScore, decimalTotalScore, startTime, endTime;
    qint64 key = 0; // the row id, which the shots are grouped by
};

// The series rows of the selected sessions grouped by session id, each group in order of index.
QHash<QString, QList<SeriesRow>> readSeriesRows(SqliteDb &db, const Selection &selection)
{
    QHash<QString, QList<SeriesRow>> bySession;
    SqliteStatement &statement = db.cached(
        QStringLiteral("SELECT series.id, series.sessionId, series.seriesIndex, series.totalScore, series.decimalTotalScore, "
                       "series.startTime, series.endTime, series.rowid FROM sessions JOIN series ON series.sessionId = sessions.id "
                       "WHERE %1 ORDER BY series.seriesIndex ASC")
            .arg(QLatin1String(selection.where)));
    statement.reset();
    statement.bindAll(selection.args);
    while (statement.step()) {
        QList<SeriesRow> &rows = bySession[statement.column(1).toString()];
        if (rows.capacity() == 0)
            rows.reserve(6); // a qualification match's series at once, instead of growing row by row
        rows.append(SeriesRow{statement.column(0), statement.column(2), statement.column(3), statement.column(4),
                              statement.column(5), statement.column(6), statement.columnInt64(7)});
    }
    return bySession;
}

QList<SqlRow> readSessionRows(SqliteDb &db, const Selection &selection)
{
    return db.cached(QStringLiteral("SELECT * FROM sessions WHERE %1 ORDER BY startTime DESC").arg(QLatin1String(selection.where)))
        .query(selection.args);
}

// One series in tolerant reading; throws once its id and index are read only through `readIndex`.
Series tolerantSeries(const SeriesRow &row, const QString &sessionId, const QHash<qint64, SeriesShots> &shots,
                      std::optional<int> &readIndex)
{
    if (row.id.typeId() != QMetaType::QString)
        throw RecordFormatError("series id is not a text");
    const QString id = row.id.toString();
    const int index = static_cast<int>(anyNumberCut(row.seriesIndex, "seriesIndex"));
    readIndex = index;
    const int totalScore = static_cast<int>(anyNumberCut(row.totalScore, "totalScore"));
    if (!mapvalues::isNumber(row.decimalTotalScore))
        throw RecordFormatError("decimalTotalScore is not a number");
    const auto start = optionalTime(row.startTime, "startTime");
    const auto end = optionalTime(row.endTime, "endTime");
    const auto found = shots.constFind(row.key);
    const double decimalTotal = DecimalTotal::tenthExact(row.decimalTotalScore.toDouble());
    if (found == shots.cend())
        return Series(index, id, sessionId, {}, {}, totalScore, decimalTotal, start, end);
    return Series(index, id, sessionId, found->match, found->sighting, totalScore, decimalTotal, start, end);
}

QList<Series> tolerantSeriesList(const QList<SeriesRow> &rows, const QString &sessionId,
                                 const QHash<qint64, SeriesShots> &shots)
{
    QList<Series> result;
    result.reserve(rows.size());
    for (const SeriesRow &row : rows) {
        const QString id = row.id.toString();
        // Set once the id and index are read: a series that fails after that is kept empty.
        std::optional<int> readIndex;
        try {
            result.append(tolerantSeries(row, sessionId, shots, readIndex));
        } catch (const std::exception &e) {
            qCInfo(lcData).noquote() << QStringLiteral("Error processing series %1: %2").arg(id, errorText(e));
            if (readIndex)
                result.append(Series(*readIndex, id, sessionId));
        }
    }
    if (result.isEmpty() && !rows.isEmpty()) {
        qCInfo(lcData).noquote() << QStringLiteral("WARNING: No valid series were processed for session %1. Creating default series.").arg(sessionId);
        for (qsizetype i = 0; i < rows.size(); ++i)
            result.append(Series(static_cast<int>(i), QUuid::createUuid().toString(QUuid::WithoutBraces), sessionId));
    }
    return result;
}

QList<Series> strictSeriesList(const QList<SeriesRow> &rows, const QString &sessionId,
                               const QHash<qint64, SeriesShots> &shots)
{
    static const SeriesShots none;
    QList<Series> result;
    result.reserve(rows.size());
    for (const SeriesRow &row : rows) {
        const QString id = row.id.toString();
        const auto at = shots.constFind(row.key);
        const SeriesShots &found = at == shots.cend() ? none : *at;
        if (found.strictError)
            throw RecordFormatError(*found.strictError);
        result.append(Series(static_cast<int>(requireInteger(row.seriesIndex, "seriesIndex")), id, sessionId, found.match,
                             found.sighting, static_cast<int>(requireInteger(row.totalScore, "totalScore")),
                             DecimalTotal::tenthExact(requireReal(row.decimalTotalScore, "decimalTotalScore"))));
    }
    return result;
}

// What a whole history was read into, freed piece by piece (on a background thread, giving way).
void releaseRows(QList<SqlRow> &sessionRows, QHash<QString, QList<SeriesRow>> &seriesRows, QHash<qint64, SeriesShots> &shots)
{
    BackgroundYield::release(sessionRows);
    BackgroundYield::release(seriesRows);
    BackgroundYield::release(shots);
}

} // namespace

QList<Session> readTolerant(SqliteDb &db, const Selection &selection)
{
    QList<SqlRow> sessionRows = readSessionRows(db, selection);
    if (sessionRows.isEmpty())
        return {};
    // A failing series or shot read costs the series or shots, never the sessions themselves.
    QHash<QString, QList<SeriesRow>> seriesRows;
    try {
        seriesRows = readSeriesRows(db, selection);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error retrieving series data: ") + errorText(e);
    }
    QHash<qint64, SeriesShots> shots;
    try {
        readShots(db, "shots", ShotType::match, selection, Reading::tolerant, shots);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error retrieving match shots: ") + errorText(e);
    }
    try {
        readShots(db, "sighting_shots", ShotType::sighting, selection, Reading::tolerant, shots);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error retrieving sighting shots: ") + errorText(e);
    }

    QList<Session> sessions;
    sessions.reserve(sessionRows.size());
    for (const SqlRow &row : sessionRows) {
        const QString id = row.value(QStringLiteral("id")).toString();
        // One unreadable row costs only that session, never the player's whole history.
        try {
            sessions.append(Session::fromMap(row, tolerantSeriesList(seriesRows.value(id), id, shots)));
        } catch (const std::exception &e) {
            AppLogger::logError(QStringLiteral("Skipping unreadable session %1 of player %2: %3")
                                    .arg(id, row.value(QStringLiteral("playerId")).toString(), errorText(e)),
                                kLogTag);
        }
        BackgroundYield::point();
    }
    releaseRows(sessionRows, seriesRows, shots);
    return sessions;
}

QList<Session> readStrict(SqliteDb &db, const Selection &selection)
{
    QList<SqlRow> sessionRows = readSessionRows(db, selection);
    if (sessionRows.isEmpty())
        return {};
    // Any failing read skips every session, as each would fail on its own.
    QHash<QString, QList<SeriesRow>> seriesRows;
    QHash<qint64, SeriesShots> shots;
    try {
        seriesRows = readSeriesRows(db, selection);
        readShots(db, "shots", ShotType::match, selection, Reading::strict, shots);
        readShots(db, "sighting_shots", ShotType::sighting, selection, Reading::strict, shots);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error loading session: ") + errorText(e);
        return {};
    }
    QList<Session> sessions;
    sessions.reserve(sessionRows.size());
    for (const SqlRow &row : sessionRows) {
        const QString id = row.value(QStringLiteral("id")).toString();
        try {
            sessions.append(Session::fromMap(row, strictSeriesList(seriesRows.value(id), id, shots)));
        } catch (const std::exception &e) {
            qCInfo(lcData).noquote() << QStringLiteral("Error loading session: ") + errorText(e);
        }
        BackgroundYield::point();
    }
    releaseRows(sessionRows, seriesRows, shots);
    return sessions;
}

} // namespace SessionHistory
