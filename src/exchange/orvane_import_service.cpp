/*
 * Turns a decoded Orvane history into a player export document in two passes over the
 * competitions. The first pass counts the known event codes to settle the primary event and the
 * gender; the second scores the shots again, cuts them into series and builds a session for an
 * event that has shots. Totals are summed as whole tenths and become decimals only when written,
 * so rounding errors do not build up. A broken structure raises OrvaneFormatError and ends the
 * whole conversion, while an event without shots or with an unknown code is passed over. Time,
 * player id and PIN come from the caller.
 */
#include "exchange/orvane_import_service.h"

#include "core/text_format.h"
#include "data/player.h"
#include "exchange/log_category.h"
#include "rules/target_scorer.h"
#include "rules/decimal_total.h"

#include <QHash>
#include <QUuid>

#include <cmath>
#include <memory>

using nlohmann::ordered_json;

namespace {

// JSON strings are held as UTF-8, which is what toStdString() yields.
std::string utf8Text(const QString &value)
{
    return value.toStdString();
}

// The value must be a string: get() throws the library's own type error for another kind, so
// callers test is_string() first.
QString jsonText(const ordered_json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Treats null like a missing key. `where` opens the message, as in: A shot has no "x". The result
// refers into `object`, which must outlive it.
const ordered_json &required(const ordered_json &object, const char *key, const QString &where)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        throw OrvaneFormatError(QStringLiteral("%1 has no \"%2\"").arg(where, QLatin1String(key)));
    return *it;
}

// A missing key, a null or a value of another kind gives the fallback without an error; an empty
// text that is present is returned as it is.
QString optionalText(const ordered_json &object, const char *key, const QString &fallback)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return fallback;
    return jsonText(*it);
}

// A time that is absent or not a text is no error here; callers supply their own substitute with
// value_or.
std::optional<QDateTime> timeOf(const ordered_json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return parseIsoLocal(jsonText(*it));
}

// The two 50 m rifle events share one target type; the 25 m pistol events and 50 m free pistol
// fall to the custom one.
QString targetTypeText(EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
        return QStringLiteral("TargetType.airPistol");
    case EventType::airRifle10m:
        return QStringLiteral("TargetType.airRifle");
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return QStringLiteral("TargetType.smallbore");
    default:
        return QStringLiteral("TargetType.custom");
    }
}

// One converted shot: its object and its decimal score in tenths.
struct ConvertedShot
{
    // `tenths` and `score` repeat what the object holds, so that series totals can be summed as
    // integers without reading the JSON back.
    ordered_json object;
    qint64 tenths = 0;
    int score = 0;
};

// `position` is the shot's place in the whole event; the series loop later replaces it in the
// object with the place within the series.
ConvertedShot convertShot(const ordered_json &raw, const TargetScorer &scorer, int position, const QDateTime &now)
{
    if (!raw.is_object())
        throw OrvaneFormatError(QStringLiteral("A shot is not an object"));
    const ordered_json &rawX = required(raw, "x", QStringLiteral("A shot"));
    const ordered_json &rawY = required(raw, "y", QStringLiteral("A shot"));
    if (!rawX.is_number() || !rawY.is_number())
        throw OrvaneFormatError(QStringLiteral("A shot's \"x\" or \"y\" is not a number"));
    // Metres become millimetres and y is turned to point down: x 0.012 and y 0.004 give about 12
    // and -4. The change of sign leaves the distance from the centre, and so the score, as it was.
    const double x = rawX.get<double>() * 1000.0;
    const double y = -(rawY.get<double>() * 1000.0);
    // A finite input can still overflow in the multiplication: 1e306 times 1000 is beyond a double
    // and becomes infinite.
    if (!std::isfinite(x) || !std::isfinite(y))
        throw OrvaneFormatError(QStringLiteral("A shot's \"x\" or \"y\" is not finite"));
    // The face's own rule: tenths cut down, the ring below 1.0 scoring 0, inner ten inclusive.
    const ScoredDistance scored = scoreDistance(scorer, std::hypot(x, y));
    ConvertedShot shot;
    shot.tenths = DecimalTotal::tenths(scored.decimalScore);
    shot.score = scored.score;
    const QDateTime time = timeOf(raw, "timestamp").value_or(now);
    shot.object = ordered_json::object();
    shot.object["x"] = x;
    shot.object["y"] = y;
    shot.object["score"] = shot.score;
    shot.object["decimalScore"] = DecimalTotal::fromTenths(shot.tenths);
    shot.object["isInnerTen"] = scored.isInnerTen;
    shot.object["timestamp"] = utf8Text(isoLocalText(time));
    shot.object["type"] = "ShotType.match";
    shot.object["index"] = position;
    return shot;
}

// The tests run from the strictest down, so their order matters: a final stays a final at any
// count, 60 or more is match60, 40 to 59 is match40 and fewer is practice.
QString modeText(const QString &subevent, int shotCount)
{
    if (subevent == u"Final")
        return QStringLiteral("MatchMode.finals");
    if (shotCount >= 60)
        return QStringLiteral("MatchMode.match60");
    if (shotCount >= 40)
        return QStringLiteral("MatchMode.match40");
    return QStringLiteral("MatchMode.practice");
}

// Both passes go through here, so the first has already checked the shape of the competitions
// before the second builds a session. An empty list is accepted.
const ordered_json &eventsOf(const ordered_json &competition)
{
    if (!competition.is_object())
        throw OrvaneFormatError(QStringLiteral("A competition is not an object"));
    const ordered_json &events = required(competition, "events", QStringLiteral("A competition"));
    if (!events.is_array())
        throw OrvaneFormatError(QStringLiteral("A competition's \"events\" is not a list"));
    return events;
}

// Checks only that the code is a text; whether it is known is left to eventForCode.
QString codeOf(const ordered_json &event)
{
    if (!event.is_object())
        throw OrvaneFormatError(QStringLiteral("An event is not an object"));
    const ordered_json &code = required(event, "event_code", QStringLiteral("An event"));
    if (!code.is_string())
        throw OrvaneFormatError(QStringLiteral("An event's \"event_code\" is not a text"));
    return jsonText(code);
}

} // namespace

// Tests presence alone: a null "athlete" passes here and is refused by convertToTxplayerFormat.
bool OrvaneImportService::isOrvaneFormat(const ordered_json &object)
{
    return object.is_object() && object.contains("athlete") && object.contains("competitions");
}

std::optional<EventType> OrvaneImportService::eventForCode(const QString &code)
{
    // Built on the first call and then only read. Several codes lead to one event, so sessions are
    // grouped by event and not by code.
    static const QHash<QString, EventType> kEventCodeMap = {
        {QStringLiteral("APW"), EventType::airPistol10m},      {QStringLiteral("APM"), EventType::airPistol10m},
        {QStringLiteral("AP"), EventType::airPistol10m},       {QStringLiteral("ARW"), EventType::airRifle10m},
        {QStringLiteral("ARM"), EventType::airRifle10m},       {QStringLiteral("AR"), EventType::airRifle10m},
        {QStringLiteral("SPW"), EventType::sportsPistol25m},   {QStringLiteral("SP"), EventType::sportsPistol25m},
        {QStringLiteral("RFP"), EventType::rapidFire25m},      {QStringLiteral("RFPM"), EventType::rapidFire25m},
        {QStringLiteral("STP"), EventType::standardPistol25m}, {QStringLiteral("STPM"), EventType::standardPistol25m},
        {QStringLiteral("CFP"), EventType::centreFire25m},     {QStringLiteral("CFPM"), EventType::centreFire25m},
        {QStringLiteral("FP"), EventType::freePistol50m},      {QStringLiteral("FPM"), EventType::freePistol50m},
        {QStringLiteral("FR"), EventType::rifleProne50m},      {QStringLiteral("FRM"), EventType::rifleProne50m},
        {QStringLiteral("R3P"), EventType::rifle3P50m},        {QStringLiteral("R3PW"), EventType::rifle3P50m},
        {QStringLiteral("R3PM"), EventType::rifle3P50m},
    };
    const auto it = kEventCodeMap.constFind(code);
    if (it == kEventCodeMap.constEnd())
        return std::nullopt;
    return *it;
}

// The sizes add up to `shotCount`, and the last series may be short. A count of 0 gives an empty
// list.
QList<int> OrvaneImportService::seriesSizes(int shotCount, const QString &subevent, EventType event, int seriesEntries)
{
    QList<int> sizes;
    int left = shotCount;
    // Takes at most what is left, which keeps the sum exact and ends the loops below.
    auto take = [&](int size) {
        const int n = std::min(size, left);
        sizes.append(n);
        left -= n;
    };
    if (subevent == u"Final" && (event == EventType::airPistol10m || event == EventType::airRifle10m)) {
        // Two series of five, then pairs: 24 shots give 5, 5 and seven times 2, and a 25th shot
        // would stand alone.
        for (int i = 0; left > 0; ++i)
            take(i < 2 ? 5 : 2);
        return sizes;
    }
    // Five applies to the remaining finals and to other subevents without a series list. With such
    // a list the division rounds up, so there are no more series than entries: 40 shots in 6
    // entries give (40 + 5) / 6 = 7, hence five series of 7 and one of 5. Rounding up also keeps
    // the size at 1 or more whenever shots remain, without which the loop would not end.
    int size = 5;
    if (subevent == u"Qualification")
        size = 10;
    else if (subevent != u"Final" && seriesEntries > 0)
        size = (shotCount + seriesEntries - 1) / seriesEntries;
    while (left > 0)
        take(size);
    return sizes;
}

ordered_json OrvaneImportService::convertToTxplayerFormat(const ordered_json &history, const Identity &identity)
{
    if (!isOrvaneFormat(history))
        throw OrvaneFormatError(QStringLiteral("Not an Orvane history"));
    const ordered_json &athlete = history.at("athlete");
    if (!athlete.is_object())
        throw OrvaneFormatError(QStringLiteral("\"athlete\" is not an object"));
    const ordered_json &competitions = history.at("competitions");
    if (!competitions.is_array())
        throw OrvaneFormatError(QStringLiteral("\"competitions\" is not a list"));
    // One text serves all the "now" stamps of the document, so they agree exactly.
    const QString nowText = isoLocalText(identity.now);

    // The primary event (the most frequent known code, the first counted winning a tie) and the
    // gender (the first code ending in "W" or "M").
    QList<EventType> countedOrder;
    // A QHash has no dependable order, so `countedOrder` remembers which event was met first and
    // the tie rule gives the same answer on each run.
    QHash<int, int> counts;
    std::optional<bool> female;
    for (const ordered_json &competition : competitions) {
        for (const ordered_json &event : eventsOf(competition)) {
            const QString code = codeOf(event);
            // Asked before the code is looked up, so an unknown code ending in "W" or "M" also
            // settles the gender. A code such as "AP" leaves it open.
            if (!female && code.endsWith(u'W'))
                female = true;
            else if (!female && code.endsWith(u'M'))
                female = false;
            if (const std::optional<EventType> type = eventForCode(code)) {
                // Must come before the increment, which itself inserts the key.
                if (!counts.contains(int(*type)))
                    countedOrder.append(*type);
                ++counts[int(*type)];
            }
        }
    }
    // Stands when no code is known. Events without shots were counted too, so the primary event
    // may be one that gets no session.
    EventType primary = EventType::airPistol10m;
    int best = 0;
    for (EventType type : std::as_const(countedOrder)) {
        // Strictly greater, so with two events counted twice each the one met first stays.
        if (counts.value(int(type)) > best) {
            best = counts.value(int(type));
            primary = type;
        }
    }

    ordered_json sessions = ordered_json::array();
    QList<EventType> sessionOrder;
    QHash<int, int> sessionCounts;
    // Best qualification total for an event, in tenths; finals and other subevents do not enter
    // it.
    QHash<int, qint64> bestTenths;
    for (const ordered_json &competition : competitions) {
        const std::optional<QDateTime> competitionDate = timeOf(competition, "date");
        for (const ordered_json &event : eventsOf(competition)) {
            const QString code = codeOf(event);
            // Missing, null and empty shots all mean an event not shot, which gets no session;
            // another kind of value is an error.
            const auto rawShots = event.find("shots");
            if (rawShots == event.end() || rawShots->is_null())
                continue;
            if (!rawShots->is_array())
                throw OrvaneFormatError(QStringLiteral("An event's \"shots\" is not a list"));
            if (rawShots->empty())
                continue;
            const std::optional<EventType> type = eventForCode(code);
            // Reached only for an event with shots, so an unknown code without them goes unlogged.
            // The shots of a skipped event are not checked.
            if (!type) {
                qCInfo(lcExchange).noquote() << QStringLiteral("OrvaneImport: Unknown event code: %1, skipping").arg(code);
                continue;
            }
            const QString subevent = optionalText(event, "subevent", QStringLiteral("Qualification"));
            // The count that decides the match mode and the rapid fire rule: "num_shots" when
            // given, otherwise the length of the list. The series are cut from the shots really
            // present.
            int shotCount = int(rawShots->size());
            if (const auto n = event.find("num_shots"); n != event.end() && !n->is_null()) {
                // The range is tested in 64 bits before the value is narrowed to int. A real such
                // as 60.0 is refused as well.
                if (!n->is_number_integer() || n->get<std::int64_t>() < 0 || n->get<std::int64_t>() > INT_MAX)
                    throw OrvaneFormatError(QStringLiteral("An event's \"num_shots\" is not a whole number in range"));
                shotCount = int(n->get<std::int64_t>());
            }
            int seriesEntries = 0;
            // Only the number of entries is used, to derive the series length; their contents are
            // not read.
            if (const auto s = event.find("series"); s != event.end() && !s->is_null()) {
                if (!s->is_array())
                    throw OrvaneFormatError(QStringLiteral("An event's \"series\" is not a list"));
                seriesEntries = int(s->size());
            }
            // 25 m sport pistol: the second half of a 60-shot qualification is rapid fire.
            const bool rapidFireRule = *type == EventType::sportsPistol25m && subevent == u"Qualification" && shotCount == 60;
            const std::unique_ptr<TargetScorer> own = TargetScorerFactory::createScorer(*type);
            const RapidFirePistol25mScorer rapidFire;

            QList<ConvertedShot> shots;
            for (int i = 0; i < int(rawShots->size()); ++i) {
                // `i` starts at 0, so the 31st shot is the first on the rapid fire face.
                // Qualification series hold ten shots, so the change falls between the third and
                // fourth series.
                const TargetScorer &scorer = rapidFireRule && i >= 30 ? static_cast<const TargetScorer &>(rapidFire) : *own;
                shots.append(convertShot((*rawShots)[size_t(i)], scorer, i, identity.now));
            }

            const QString sessionId = newUuid();
            // The list is known to be non-empty here, so front() and back() exist. The start falls
            // back from the first shot to the competition date to now; the end falls back to the
            // start, giving a duration of 0.
            const QDateTime start = timeOf(rawShots->front(), "timestamp").value_or(competitionDate.value_or(identity.now));
            const QDateTime end = timeOf(rawShots->back(), "timestamp").value_or(start);

            ordered_json series = ordered_json::array();
            qint64 sessionTenths = 0;
            int sessionScore = 0;
            // Runs on through the series. The sizes are made from shots.size(), not `shotCount`,
            // because a larger "num_shots" would carry this index past the end of the list.
            int next = 0;
            const QList<int> sizes = seriesSizes(int(shots.size()), subevent, *type, seriesEntries);
            for (int index = 0; index < sizes.size(); ++index) {
                ordered_json seriesShots = ordered_json::array();
                qint64 tenths = 0;
                int total = 0;
                for (int k = 0; k < sizes[index]; ++k, ++next) {
                    ordered_json shot = shots[next].object;
                    // The place within the series: position 12 of a qualification becomes index 2
                    // of series 1, both counted from 0.
                    shot["index"] = k;
                    tenths += shots[next].tenths;
                    total += shots[next].score;
                    seriesShots.push_back(std::move(shot));
                }
                ordered_json one = ordered_json::object();
                one["id"] = utf8Text(newUuid());
                one["sessionId"] = utf8Text(sessionId);
                one["index"] = index;
                one["totalScore"] = total;
                // Shots of 10.3, 9.8 and 10.9 are summed as 103 + 98 + 109 = 310 and written as
                // 31.0.
                one["decimalTotalScore"] = DecimalTotal::fromTenths(tenths);
                one["isComplete"] = true;
                // Both times must be taken before `seriesShots` is moved away below. A series
                // holds at least one shot, so front() and back() exist.
                one["startTime"] = seriesShots.front()["timestamp"];
                one["endTime"] = seriesShots.back()["timestamp"];
                one["shots"] = std::move(seriesShots);
                one["sightingShots"] = ordered_json::array();
                series.push_back(std::move(one));
                sessionTenths += tenths;
                sessionScore += total;
            }

            ordered_json session = ordered_json::object();
            session["id"] = utf8Text(sessionId);
            session["playerId"] = utf8Text(identity.playerId);
            session["matchType"] = utf8Text(modeText(subevent, shotCount));
            session["targetType"] = utf8Text(targetTypeText(*type));
            session["status"] = "complete";
            // Made a double so that the file shows a real, 570.0 and not 570; the reader tells
            // numbers apart by kind.
            session["totalScore"] = double(sessionScore);
            session["totalDecimalScore"] = DecimalTotal::fromTenths(sessionTenths);
            session["startTime"] = utf8Text(isoLocalText(start));
            session["lastUpdated"] = utf8Text(isoLocalText(end));
            // Whole seconds with the fraction dropped: 90,500 ms gives 90.
            session["duration"] = qint64(start.msecsTo(end) / 1000);
            session["includedPrepTime"] = false;
            session["includedSightingTime"] = false;
            // A converted session is over, so the phase, the remaining counts and the pause flag
            // are fixed values and not taken from the history.
            session["currentPhase"] = "MatchPhase.complete";
            session["remainingTime"] = 0;
            session["shotsRemaining"] = 0;
            session["isPaused"] = false;
            session["series"] = std::move(series);
            // The event the session was shot in, so that it is not filed under the player's primary.
            session["eventType"] = utf8Text(valueName(*type));
            sessions.push_back(std::move(session));

            if (!sessionCounts.contains(int(*type)))
                sessionOrder.append(*type);
            ++sessionCounts[int(*type)];
            // An event without a "subevent" counts here too, since it was read as "Qualification"
            // above.
            if (subevent == u"Qualification" && sessionTenths > bestTenths.value(int(*type), 0))
                bestTenths[int(*type)] = sessionTenths;
        }
    }

    ordered_json events = ordered_json::array();
    for (EventType type : std::as_const(sessionOrder)) {
        ordered_json entry = ordered_json::object();
        entry["eventType"] = utf8Text(valueName(type));
        // False throughout when the primary event had no session of its own.
        entry["isPrimary"] = type == primary;
        entry["bestScore"] = DecimalTotal::fromTenths(bestTenths.value(int(type), 0));
        entry["avgScore"] = 0.0;
        entry["totalSessions"] = sessionCounts.value(int(type));
        entry["lastUsedAt"] = utf8Text(nowText);
        events.push_back(std::move(entry));
    }

    // Every field of the player file, empty unless the history gives it a value.
    ordered_json player = ordered_json::object();
    // Must run before the assignments below, which replace these nulls in place; run later it
    // would wipe them.
    for (const QString &key : Player::mapKeys())
        player[utf8Text(key)] = nullptr;
    player["id"] = utf8Text(identity.playerId);
    player["name"] = utf8Text(optionalText(athlete, "name", QStringLiteral("Unknown")));
    player["age"] = 0;
    player["isAirPistol"] = primary == EventType::airPistol10m ? 1 : 0;
    player["eventType"] = utf8Text(valueName(primary));
    // Male when no code ended in "W" or "M".
    player["gender"] = female.value_or(false) ? "female" : "male";
    player["lastActive"] = utf8Text(nowText);
    player["createdAt"] = utf8Text(nowText);
    player["updatedAt"] = utf8Text(nowText);
    // Read before `sessions` is moved into the document at the end.
    player["totalSessions"] = int(sessions.size());
    player["bestScore"] = 0.0;
    player["averageScore"] = 0.0;
    player["totalTrainingTime"] = 0;
    // Goes in as four plain digits, one of the two forms the import accepts.
    player["pin"] = utf8Text(identity.pin);
    player["category"] = "";
    player["country"] = utf8Text(optionalText(athlete, "nation", QString()));
    player["profileVersion"] = 29;
    player["undo_system_enabled"] = 0;

    ordered_json document = ordered_json::object();
    document["exportVersion"] = "2.0";
    document["exportDate"] = utf8Text(nowText);
    document["player"] = std::move(player);
    document["playerEvents"] = std::move(events);
    document["sessions"] = std::move(sessions);
    return document;
}
