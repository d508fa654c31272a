/*
 * Turns the bytes of a player file into a player, events and sessions for the caller to store.
 * decode() parses the bytes into a JSON object, and read() converts that object through small
 * field readers that treat null like a missing key. Two kinds of error steer the work: an
 * ImportError ends the import, while an EntryError, raised deep inside a session or event, is
 * caught in read(), which logs and counts that entry and goes on with the next. The player is read
 * first, because without a valid player nothing else is of use.
 */
#include "exchange/import_document.h"

#include "core/text_format.h"
#include "data/bounded_json.h"
#include "data/json_variant.h"
#include "data/pin_hasher.h"
#include "data/session_rows.h"
#include "exchange/export_document.h"
#include "exchange/log_category.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>

using nlohmann::ordered_json;

namespace ImportDocument {

namespace {

// A field of one entry that cannot be read; the entry is skipped.
class EntryError : public std::runtime_error
{
public:
    explicit EntryError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// Takes the bytes as UTF-8, the encoding of the JSON library's strings.
QString qtext(const std::string &value)
{
    return QString::fromStdString(value);
}

// The pointer refers into the document and is good only while that lives unchanged. Since null
// counts as absent, a required "score": null is reported as missing.
const ordered_json *field(const ordered_json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

// The value of `key`; nothing when it is absent or null and not `required`.
const ordered_json *lookup(const ordered_json &object, const char *key, bool required)
{
    const ordered_json *value = field(object, key);
    if (!value && required)
        throw EntryError(QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
    return value;
}

// Being [[noreturn]], it lets integer() end with this call and no return value.
[[noreturn]] void wrongKind(const char *key, const char *kind)
{
    throw EntryError(QStringLiteral("\"%1\" is not %2").arg(QLatin1String(key), QLatin1String(kind)));
}

// The fallback doubles as the switch for "required": with std::nullopt a missing key raises in
// lookup(), so the fallback is only dereferenced when it holds a value. A value of the wrong kind
// raises even when there is a fallback.
double real(const ordered_json &object, const char *key, std::optional<double> fallback)
{
    const ordered_json *value = lookup(object, key, !fallback);
    if (!value)
        return *fallback;
    if (!value->is_number())
        wrongKind(key, "a number");
    // Integers pass too: 10 is read as 10.0.
    const double number = value->get<double>();
    if (!std::isfinite(number))
        wrongKind(key, "a finite number");
    return number;
}

// A whole number: an integer, or a real without fraction.
int integer(const ordered_json &object, const char *key, std::optional<int> fallback)
{
    const ordered_json *value = lookup(object, key, !fallback);
    if (!value)
        return *fallback;
    if (value->is_number_integer() || value->is_number_unsigned()) {
        const auto number = value->get<std::int64_t>();
        // Compared in 64 bits before narrowing, so 3000000000 is refused instead of wrapping to
        // another int.
        if (number < INT_MIN || number > INT_MAX)
            wrongKind(key, "a whole number in range");
        return int(number);
    }
    if (value->is_number_float()) {
        const double number = value->get<double>();
        // 10.0 gives 10, while 9.5 falls through to the error below.
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) <= INT_MAX)
            return int(number);
    }
    wrongKind(key, "a whole number");
}

// A number whose fraction is dropped (seconds, totals).
int truncated(const ordered_json &object, const char *key)
{
    const double number = real(object, key, 0.0);
    // Tested before the cast, because converting a double that does not fit an int is undefined.
    // Within range the fraction goes towards zero: 571.9 gives 571 and -3.7 gives -3. A missing
    // key gives 0.
    if (std::abs(number) > INT_MAX)
        wrongKind(key, "a number in range");
    return int(std::trunc(number));
}

// Missing or null means false, but 1 or "true" is an error and costs the entry.
bool flag(const ordered_json &object, const char *key)
{
    const ordered_json *value = field(object, key);
    if (!value)
        return false;
    if (!value->is_boolean())
        wrongKind(key, "true or false");
    return value->get<bool>();
}

// An empty text counts as present, so callers that need a real value, such as those reading ids,
// test for emptiness themselves.
QString textOf(const ordered_json &object, const char *key, const std::optional<QString> &fallback = std::nullopt)
{
    const ordered_json *value = lookup(object, key, !fallback);
    if (!value)
        return *fallback;
    if (!value->is_string())
        wrongKind(key, "a text");
    return qtext(value->get<std::string>());
}

QDateTime time(const ordered_json &object, const char *key)
{
    const QString value = textOf(object, key);
    const std::optional<QDateTime> parsed = parseIsoLocal(value);
    if (!parsed)
        throw EntryError(QStringLiteral("\"%1\" is not a time").arg(QLatin1String(key)));
    return *parsed;
}

std::optional<QDateTime> optionalTime(const ordered_json &object, const char *key)
{
    // Only a missing or null key gives no time. A text that is there but cannot be parsed still
    // raises, and so costs the session.
    if (!field(object, key))
        return std::nullopt;
    return time(object, key);
}

const ordered_json &array(const ordered_json &object, const char *key)
{
    // The key must be there even when the list is empty; a series without "sightingShots" makes
    // its session fail.
    const ordered_json *value = lookup(object, key, true);
    if (!value->is_array())
        wrongKind(key, "a list");
    return *value;
}

Shot shotFrom(const ordered_json &object)
{
    if (!object.is_object())
        throw EntryError(QStringLiteral("a shot is not an object"));
    Shot shot;
    // Any other text, or none, makes a match shot; a value that is not a text raises.
    shot.type = textOf(object, "type", QString()) == u"ShotType.sighting" ? ShotType::sighting : ShotType::match;
    // Position, both scores and the timestamp have no fallback, since a made-up value would pass
    // for a real shot. The inner-ten mark and the index may be missing.
    shot.x = real(object, "x", std::nullopt);
    shot.y = real(object, "y", std::nullopt);
    shot.score = integer(object, "score", std::nullopt);
    shot.decimalScore = real(object, "decimalScore", std::nullopt);
    shot.isInnerTen = flag(object, "isInnerTen");
    shot.timestamp = time(object, "timestamp");
    shot.shotIndex = integer(object, "index", 0);
    // The store keeps no shot below zero: refusing its session says so, where dropping the shot
    // from its series would not.
    if (!SessionRows::isStorableShot(shot))
        throw EntryError(QStringLiteral("a shot has a score below zero"));
    return shot;
}

QList<Shot> shotsFrom(const ordered_json &list)
{
    QList<Shot> shots;
    shots.reserve(qsizetype(list.size()));
    // An error in one shot leaves this loop and the series too, and ends the session it belongs
    // to; shots are never dropped singly.
    for (const ordered_json &entry : list)
        shots.append(shotFrom(entry));
    return shots;
}

Series seriesFrom(const ordered_json &object, const QString &sessionId)
{
    if (!object.is_object())
        throw EntryError(QStringLiteral("a series is not an object"));
    const QList<Shot> shots = shotsFrom(array(object, "shots"));
    const QList<Shot> sightings = shotsFrom(array(object, "sightingShots"));
    const QString id = textOf(object, "id");
    textOf(object, "sessionId"); // required, though the series joins the session it is listed in
    if (id.isEmpty())
        throw EntryError(QStringLiteral("a series has an empty id"));
    // Totals come from the file and are not added up from the shots here; "totalScore" loses its
    // fraction, "decimalTotalScore" keeps it.
    return Series(integer(object, "index", 0), id, sessionId, shots, sightings, truncated(object, "totalScore"),
                  real(object, "decimalTotalScore", 0.0), optionalTime(object, "startTime"), optionalTime(object, "endTime"));
}

ImportedSession sessionFrom(const ordered_json &object)
{
    if (!object.is_object())
        throw EntryError(QStringLiteral("a session is not an object"));
    ImportedSession imported;
    // An alias into the result, so the fields below are filled in place and returned with it.
    Session &session = imported.session;
    session.id = textOf(object, "id");
    if (session.id.isEmpty())
        throw EntryError(QStringLiteral("a session has an empty id"));
    // An unknown or missing name does not refuse the session: match type, target and phase each
    // fall back to a default, here practice. The session's "playerId" is not read at all.
    session.matchType = parseMatchMode(textOf(object, "matchType", QString())).value_or(MatchMode::practice);
    session.targetType = parseTargetType(textOf(object, "targetType", QString())).value_or(TargetType::airPistol);
    session.status = textOf(object, "status", QStringLiteral("complete"));
    session.totalScore = real(object, "totalScore", 0.0);
    session.totalDecimalScore = real(object, "totalDecimalScore", 0.0);
    // Both times are required, unlike those of a series, which may be null.
    session.startTime = time(object, "startTime");
    session.lastUpdated = time(object, "lastUpdated");
    session.elapsedTime = truncated(object, "duration");
    session.includedPrepTime = flag(object, "includedPrepTime");
    session.includedSightingTime = flag(object, "includedSightingTime");
    session.currentPhase = parseMatchPhase(textOf(object, "currentPhase", QString())).value_or(MatchPhase::complete);
    session.remainingTime = truncated(object, "remainingTime");
    session.shotsRemaining = integer(object, "shotsRemaining", 0);
    session.isPaused = flag(object, "isPaused");
    QSet<QString> seriesIds;
    for (const ordered_json &entry : array(object, "series")) {
        Series series = seriesFrom(entry, session.id);
        // One stored row per series id: a second series of the same id would replace the first.
        if (seriesIds.contains(series.id))
            throw EntryError(QStringLiteral("two series have the id \"%1\"").arg(series.id));
        // The id is recorded before the series is moved away; afterwards its id could no longer be
        // relied on.
        seriesIds.insert(series.id);
        session.series.append(std::move(series));
    }
    // The session's own event, written by conversions that know it.
    imported.event = eventTypeFromName(textOf(object, "eventType", QString()));
    return imported;
}

PlayerEvent eventFrom(const ordered_json &object)
{
    if (!object.is_object())
        throw EntryError(QStringLiteral("an event is not an object"));
    PlayerEvent event;
    // A name that is not known turns into the 10 m air pistol event instead of losing the entry.
    event.eventType = eventTypeFromName(textOf(object, "eventType", QString())).value_or(EventType::airPistol10m);
    const ordered_json *primary = field(object, "isPrimary");
    // Read by hand and not through flag(), so a value of the wrong kind counts as false and the
    // event is kept.
    event.isPrimary = primary && primary->is_boolean() && primary->get<bool>();
    event.bestScore = real(object, "bestScore", 0.0);
    event.avgScore = real(object, "avgScore", 0.0);
    event.totalSessions = truncated(object, "totalSessions");
    // The exporter writes no such time, so the moment of the import stands in for it.
    event.addedAt = Clock::instance().now();
    if (field(object, "lastUsedAt")) {
        // This inner handler limits the damage: an unreadable last-used time costs only that time,
        // whereas an error in the scores above skips the event.
        try {
            event.lastUsedAt = time(object, "lastUsedAt");
        } catch (const EntryError &e) {
            qCInfo(lcExchange).noquote() << "Warning: Could not parse lastUsedAt date:" << e.what();
        }
    }
    return event;
}

// The PIN as the store takes it; raises for a value that is neither a hash nor four digits.
QString checkedPin(const ordered_json &player)
{
    // Raises ImportError, not EntryError, because the player cannot be skipped like a session: a
    // bad PIN ends the import. Missing, null and empty get one message, and other kinds of value
    // get their own.
    const ordered_json *value = field(player, "pin");
    if (!value || (value->is_string() && value->get<std::string>().empty()))
        throw ImportError(QStringLiteral("PIN is mandatory for all players"));
    if (!value->is_string())
        throw ImportError(QStringLiteral("The PIN must be a text of four digits"));
    const QString pin = qtext(value->get<std::string>());
    if (PinHasher::storedKind(pin) == PinHasher::StoredKind::notSet)
        throw ImportError(QStringLiteral("The PIN must be four digits"));
    // A hash costs each check what its count says: one from a file may cost no more than the
    // application's own.
    if (const std::optional<int> iterations = PinHasher::iterationsOf(pin); iterations && *iterations > PinHasher::kIterations)
        throw ImportError(QStringLiteral("The PIN hash uses %1 iterations, more than the %2 this application writes")
                              .arg(*iterations)
                              .arg(PinHasher::kIterations));
    return pin;
}

Player playerFrom(const ordered_json &object, Reading &reading)
{
    // Wrapped under "player" again so that the id passes the same check callers get from
    // playerId(). Id and PIN are both tested before the rest of the row is converted.
    const QString id = playerId(ordered_json{{"player", object}});
    const QString pin = checkedPin(object);

    QVariantMap map = variantFromJson(object).toMap();
    map.insert(QStringLiteral("pin"), pin);
    // The photo is the import's to place; a path from the file is never stored.
    const QVariant photo = map.take(QStringLiteral("photoPath"));
    // A missing, empty or non-text value is passed over without a note.
    if (photo.typeId() == QMetaType::QString && !photo.toString().isEmpty()) {
        const QString value = photo.toString();
        // For the id "p1" only "player_p1_photo.jpg" is taken up as the side file. Any other text
        // becomes a note for the report and the player is still imported.
        if (value == ExportDocument::photoSideFileName(id))
            reading.photoSideFile = value;
        else
            reading.photoNote = QStringLiteral("Photo not imported: \"%1\" is not a photo file of this player").arg(value);
    }
    try {
        Player player = Player::fromMap(map);
        // Whatever fromMap() makes of the missing key, the player leaves here without a path.
        player.photoPath.reset();
        return player;
    } catch (const std::exception &e) {
        // Conversion errors are turned into ImportError, so callers meet one kind of failure for
        // the whole player.
        throw ImportError(QString::fromUtf8(e.what()));
    }
}

} // namespace

ordered_json decode(const QByteArray &bytes)
{
    ordered_json document;
    try {
        // The view covers the byte array without copying it and carries its length, so a zero byte
        // inside does not cut the text short.
        document = BoundedJson::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const BoundedJson::TooDeep &) {
        // Handlers are tried in order; this one stands before the general one so that deep nesting
        // gets its own message.
        throw ImportError(QStringLiteral("The file is nested too deeply: more than %1 levels").arg(BoundedJson::kMaxDepth));
    } catch (const std::exception &) {
        throw ImportError(QStringLiteral("The file is not valid JSON"));
    }
    // A list or a bare number is valid JSON too, but the key lookups that follow need an object.
    if (!document.is_object())
        throw ImportError(QStringLiteral("The file does not hold a JSON object"));
    return document;
}

bool isAcceptablePlayerId(const QString &id)
{
    static const QRegularExpression kId(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return kId.match(id).hasMatch();
}

// Needs only the decoded document, so a file's player can be known without a full read(). A
// missing, null or numeric id is refused, never turned into text.
QString playerId(const ordered_json &document)
{
    const auto player = document.find("player");
    if (player == document.end() || !player->is_object())
        throw ImportError(QStringLiteral("The file holds no player"));
    const auto id = player->find("id");
    if (id == player->end() || !id->is_string())
        throw ImportError(QStringLiteral("The player has no id"));
    const QString text = qtext(id->get<std::string>());
    if (!isAcceptablePlayerId(text))
        throw ImportError(QStringLiteral("The player id is not acceptable: only letters, digits, \"_\" and \"-\", at most 64"));
    return text;
}

Reading read(const ordered_json &document)
{
    // Repeated from decode(), since the parameter may be any JSON value.
    if (!document.is_object())
        throw ImportError(QStringLiteral("The file is not a player file"));
    const auto version = document.find("exportVersion");
    // The version is logged and steers nothing below; a file without one is logged as "1.0". A
    // number in its place ends the import.
    if (version != document.end() && !version->is_string())
        throw ImportError(QStringLiteral("\"exportVersion\" is not a text"));
    qCInfo(lcExchange).noquote() << "Import file version:"
                                 << (version != document.end() ? qtext(version->get<std::string>()) : QStringLiteral("1.0"));

    Reading reading;
    const auto player = document.find("player");
    if (player == document.end() || !player->is_object())
        throw ImportError(QStringLiteral("The file holds no player"));
    // Comes before the lists, so an unusable player raises before any session is converted. It
    // also fills in the photo fields of the same Reading.
    reading.import.player = playerFrom(*player, reading);

    const auto sessions = document.find("sessions");
    // An empty list is fine, but a missing one ends the import.
    if (sessions == document.end() || !sessions->is_array())
        throw ImportError(QStringLiteral("The file holds no list of sessions"));

    const auto events = document.find("playerEvents");
    // Events are optional: if the key is missing or holds something else, the import goes on with
    // none, and nothing is counted as skipped.
    if (events != document.end() && events->is_array()) {
        for (const ordered_json &entry : *events) {
            try {
                reading.import.events.append(eventFrom(entry));
            } catch (const std::exception &e) {
                qCInfo(lcExchange).noquote() << "Error importing player event:" << e.what();
                ++reading.eventsSkipped;
            }
        }
    }
    QSet<QString> sessionIds;
    for (const ordered_json &entry : *sessions) {
        try {
            ImportedSession imported = sessionFrom(entry);
            // The second of two sessions with one id would replace the first.
            if (sessionIds.contains(imported.session.id))
                throw EntryError(QStringLiteral("two sessions have the id \"%1\"").arg(imported.session.id));
            // Recorded only once the session has been read in full, so a broken one does not block
            // a later one with its id. Given two entries "s1", the first with a bad timestamp, the
            // second is kept and the skip count is 1; were both good, the first would stay and the
            // second be counted.
            sessionIds.insert(imported.session.id);
            reading.import.sessions.append(std::move(imported));
        } catch (const std::exception &e) {
            qCInfo(lcExchange).noquote() << "Error importing session:" << e.what();
            ++reading.sessionsSkipped;
        }
    }
    // Returned even when every session was skipped; the counts are how the caller learns of it.
    return reading;
}

} // namespace ImportDocument
