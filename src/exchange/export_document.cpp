/*
 * Turns one player's records into the bytes of a player file. The tree is built from the inside
 * out: shots go into series, series into sessions, and the sessions join the player's row and
 * events in one ordered object, so keys come out in the order they are assigned here. One
 * LocalTimeTexts is made for the document and handed by reference to each builder that writes
 * record times. encode() runs the whole path: build, serialize into a pre-sized array, then free
 * the large parts step by step. The file name helpers at the end work on their own and touch no
 * document.
 */
#include "exchange/export_document.h"

#include "core/background_yield.h"
#include "core/text_format.h"
#include "data/json_variant.h"

#include <QRegularExpression>

using nlohmann::ordered_json;

namespace ExportDocument {

namespace {

std::string text(const QString &value)
{
    return value.toStdString();
}

// An absent time and an invalid one both become null, which the importer's optionalTime() reads
// back as no time.
ordered_json timeOrNull(const std::optional<QDateTime> &time, LocalTimeTexts &times)
{
    if (!time || !time->isValid())
        return nullptr;
    return text(times.text(*time));
}

} // namespace

ordered_json shotObject(const Shot &shot, LocalTimeTexts &times)
{
    ordered_json object = ordered_json::object();
    object["x"] = shot.x;
    object["y"] = shot.y;
    object["score"] = shot.score;
    object["decimalScore"] = shot.decimalScore;
    // Written without a null case: the importer needs a readable timestamp and otherwise refuses
    // the whole session.
    object["timestamp"] = text(times.text(shot.timestamp));
    object["isInnerTen"] = shot.isInnerTen;
    object["type"] = text(storedForm(shot.type));
    object["index"] = shot.shotIndex;
    return object;
}

bool isSeriesComplete(const Series &series, MatchMode mode)
{
    // Sighting shots do not count: 9 match shots and 6 sighters outside a final give false, while
    // 5 match shots in a final give true.
    return series.shots.size() >= (mode == MatchMode::finals ? 5 : 10);
}

ordered_json seriesObject(const Series &series, MatchMode mode, LocalTimeTexts &times)
{
    ordered_json shots = ordered_json::array();
    for (const Shot &shot : series.shots)
        shots.push_back(shotObject(shot, times));
    ordered_json sightings = ordered_json::array();
    for (const Shot &shot : series.sightingShots)
        sightings.push_back(shotObject(shot, times));

    ordered_json object = ordered_json::object();
    object["id"] = text(series.id);
    object["sessionId"] = text(series.sessionId);
    object["index"] = series.seriesIndex;
    object["totalScore"] = series.totalScore;
    object["decimalTotalScore"] = series.decimalTotalScore;
    // Worked out anew from the shots at each export; the importer does not read it back.
    object["isComplete"] = isSeriesComplete(series, mode);
    object["startTime"] = timeOrNull(series.startTime, times);
    object["endTime"] = timeOrNull(series.endTime, times);
    // Moved, not copied, so a long shot list exists once in the tree; the local array must not be
    // used after this.
    object["shots"] = std::move(shots);
    object["sightingShots"] = std::move(sightings);
    return object;
}

ordered_json sessionObject(const Session &session, LocalTimeTexts &times)
{
    ordered_json series = ordered_json::array();
    // A series does not say which mode it was shot in, so the session's match type goes down with
    // it to decide "isComplete".
    for (const Series &one : session.series)
        series.push_back(seriesObject(one, session.matchType, times));

    ordered_json object = ordered_json::object();
    object["id"] = text(session.id);
    object["playerId"] = text(session.playerId);
    object["matchType"] = text(storedForm(session.matchType));
    object["targetType"] = text(storedForm(session.targetType));
    object["status"] = text(session.status);
    object["totalScore"] = session.totalScore;
    object["totalDecimalScore"] = session.totalDecimalScore;
    object["startTime"] = text(times.text(session.startTime));
    object["lastUpdated"] = text(times.text(session.lastUpdated));
    // The key differs from the field's name; the importer puts "duration" back into elapsedTime.
    object["duration"] = session.elapsedTime;
    object["includedPrepTime"] = session.includedPrepTime;
    object["includedSightingTime"] = session.includedSightingTime;
    object["currentPhase"] = text(storedForm(session.currentPhase));
    object["remainingTime"] = session.remainingTime;
    object["shotsRemaining"] = session.shotsRemaining;
    object["isPaused"] = session.isPaused;
    object["series"] = std::move(series);
    return object;
}

ordered_json playerEventObject(const PlayerEvent &event, LocalTimeTexts &times)
{
    ordered_json object = ordered_json::object();
    // The importer looks this name up with eventTypeFromName() and falls back to a default event
    // when it finds none, so the spelling is part of the format.
    object["eventType"] = text(valueName(event.eventType));
    object["isPrimary"] = event.isPrimary;
    object["bestScore"] = event.bestScore;
    object["avgScore"] = event.avgScore;
    object["totalSessions"] = event.totalSessions;
    object["lastUsedAt"] = timeOrNull(event.lastUsedAt, times);
    return object;
}

ordered_json playerObject(const Player &player, const std::optional<QString> &photoPath)
{
    QVariantMap row = player.toMap();
    // Overwrites the path that toMap() gave: the file shows the caller's choice, not the row's own
    // value.
    row.insert(QStringLiteral("photoPath"), photoPath ? QVariant(*photoPath) : QVariant());
    ordered_json object = ordered_json::object();
    // Walks mapKeys() because a QVariantMap is sorted by key and would lose the fixed order. A key
    // the row lacks is still written, from an invalid QVariant.
    for (const QString &key : Player::mapKeys())
        object[text(key)] = jsonFromVariant(row.value(key));
    return object;
}

ordered_json document(const Records &records, const QDateTime &exportedAt)
{
    LocalTimeTexts times;
    ordered_json events = ordered_json::array();
    for (const PlayerEvent &event : records.events)
        events.push_back(playerEventObject(event, times));
    ordered_json sessions = ordered_json::array();
    for (const Session &session : records.sessions) {
        sessions.push_back(sessionObject(session, times));
        BackgroundYield::point();
    }

    ordered_json object = ordered_json::object();
    object["exportVersion"] = kVersion;
    object["exportDate"] = text(isoLocalText(exportedAt));
    object["player"] = playerObject(records.player, records.photoPath);
    object["playerEvents"] = std::move(events);
    object["sessions"] = std::move(sessions);
    return object;
}

namespace {

// The serializer's output, straight into the file's bytes, giving way now and then on a
// background thread (a whole history is several megabytes of text).
class YieldingOutput final : public nlohmann::detail::output_adapter_protocol<char>
{
public:
    // Keeps a reference, so the array must outlive the serializer that holds this adapter.
    explicit YieldingOutput(QByteArray &out) : m_out(out) {}
    void write_character(char c) override { m_out.append(c); }
    void write_characters(const char *s, std::size_t length) override
    {
        m_out.append(s, qsizetype(length));
        m_sinceYield += length;
        // Counts only bytes that come in runs, not single characters. Two runs of 10000 bytes make
        // 20000, past 16384, so the thread gives way after the second and the count restarts at 0.
        if (m_sinceYield >= kYieldBytes) {
            m_sinceYield = 0;
            BackgroundYield::point();
        }
    }

private:
    static constexpr std::size_t kYieldBytes = 16 * 1024;
    QByteArray &m_out;
    std::size_t m_sinceYield = 0;
};

// The bytes of `document`, into an array that starts with room for `expected` bytes.
QByteArray serialized(const ordered_json &document, qsizetype expected)
{
    // Compact; text that is not valid UTF-8 is replaced rather than failing the whole file.
    QByteArray out;
    out.reserve(expected);
    // Used directly because dump() on the JSON value would first build the whole text as a
    // std::string.
    nlohmann::detail::serializer<ordered_json> serializer(std::make_shared<YieldingOutput>(out), ' ',
                                                          ordered_json::error_handler_t::replace);
    // The arguments turn off indentation and ASCII escaping, so non-ASCII letters stay as UTF-8.
    serializer.dump(document, false, false, 0);
    return out;
}

// A little more than a history's text takes (about 175 bytes a shot in a 30-shot session), so
// that the text is not copied as it grows; growing it makes the allocator tidy its free lists,
// a stretch of milliseconds without a chance to give way.
qsizetype expectedSize(const QList<Session> &sessions)
{
    qsizetype shots = 0;
    for (const Session &session : sessions)
        for (const Series &series : session.series)
            shots += series.shots.size() + series.sightingShots.size();
    // One session with 30 shots reserves 4096 + 1024 + 6000 = 11120 bytes. A low estimate costs
    // time, not correctness, since the array can still grow.
    return 4096 + 1024 * sessions.size() + 200 * shots;
}

} // namespace

QByteArray encode(Records records, const QDateTime &exportedAt)
{
    ordered_json whole = document(records, exportedAt);
    QByteArray out = serialized(whole, expectedSize(records.sessions));
    // Freed piece by piece here; left to the destructors, the whole history would go in one
    // stretch at return.
    BackgroundYield::release(whole.at("sessions").get_ref<ordered_json::array_t &>());
    BackgroundYield::release(records.sessions);
    return out;
}

QString photoSideFileName(const QString &playerId)
{
    // The importer accepts a photo only under exactly this name, so a change here makes it turn
    // away photos named in existing files.
    return QStringLiteral("player_") + sanitizeFileNameComponent(playerId, 64) + QStringLiteral("_photo.jpg");
}

namespace {

// The player's name with every run of characters other than ASCII letters, digits, "_" and white
// space made one "_", cut to a length a file name can hold.
QString namePart(const QString &playerName)
{
    // A name like "A-B (C)" becomes "A_B _C_": the space stays, and each run of other characters
    // shrinks to one "_".
    static const QRegularExpression kNotNameCharacters(QStringLiteral("[^A-Za-z0-9_\\s]+"));
    QString name = playerName;
    name.replace(kNotNameCharacters, QStringLiteral("_"));
    return cutToUtf8Bytes(name, 120);
}

} // namespace

QString fileName(const Player &player, const QDate &today)
{
    const QString stem = namePart(player.name) + QLatin1Char('_') + player.eventDisplay(today) + QLatin1Char('_')
                       + sanitizeFileNameComponent(player.id, 64);
    // The extension is added after the length limit is applied, so a long stem cannot push it off.
    return sanitizeFileNameComponent(stem, 240) + QString::fromLatin1(kExtension);
}

QString backupFileName(const Player &player)
{
    // Holds neither date nor event, so the next backup of a player with an unchanged name lands on
    // the same file. The id keeps players of the same name apart.
    const QString stem = namePart(player.name) + QLatin1Char('_') + sanitizeFileNameComponent(player.id, 64);
    return sanitizeFileNameComponent(stem, 240) + QString::fromLatin1(kExtension);
}

} // namespace ExportDocument
