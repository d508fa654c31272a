// Shot intake of ConnectionHandler: from the target's shot messages to scored Shot records (the
// scoring itself, shared with the 25 m hits, is link/hit_scoring.h).
#include "link/connection_handler.h"

#include "core/guarded_zone.h"
#include "core/queued_call.h"
#include "core/text_format.h"
#include "link/hit_scoring.h"
#include "link/link_text.h"
#include "rules/shot_intake.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>
#include <stdexcept>

using Json = nlohmann::ordered_json;
using LinkText::member;

namespace {

// A number member as a real; absent or not a number reads as 0.
double numberOrZero(const Json *value)
{
    return value && value->is_number() ? value->get<double>() : 0.0;
}

// Keeps "no number there" apart from a genuine 0, which numberOrZero merges. The position check
// needs the difference, as a text or absent x would otherwise pass for the centre line.
std::optional<double> numberOf(const Json *value)
{
    if (value && value->is_number())
        return value->get<double>();
    return std::nullopt;
}

// The values come from the target, so their text goes through safeForLog before it reaches a log
// or the message list. A null pointer prints as "null".
QString shownValue(const Json *value)
{
    return value ? LinkText::safeForLog(LinkText::valueText(*value)) : QStringLiteral("null");
}

// The distance comes from the caller, worked out from the raw coordinates, and is shown with two
// decimals: x=3, y=4 gives 5.00. The star after the score marks an inner ten. The y shown is the
// record's, so for a shot built in processShot its sign is opposite to the y in the PROCESSING
// SHOT line.
QString detectedLine(const Shot &shot, double distance)
{
    return QStringLiteral(">> SHOT DETECTED: Score=%1%2 | x=%3, y=%4 | distance=%5")
        .arg(fixedText(shot.decimalScore, 1), shot.isInnerTen ? QStringLiteral("*") : QString(), realText(shot.x),
             realText(shot.y), fixedText(distance, 2));
}

// The record's y points down; the target's points up. A centre line stays +0.
double downward(double yUp)
{
    const double y = -yUp;
    // Negating 0.0 gives -0.0, which compares equal to 0.0, so this test catches it and returns
    // the positive zero. Other values pass through, 2.5 as -2.5.
    return y == 0.0 ? 0.0 : y;
}

} // namespace

// True means the caller must drop the shot; the reason has then been reported already. Only 25 m
// and 50 m events are checked: they need a known device whose model supports the event. The legacy
// flag changes the wording and leaves out the waiting hint, not the decision.
bool ConnectionHandler::shotBlocked(bool legacy)
{
    // With no event known yet, or one at another distance, shots pass even before the device has
    // identified itself.
    if (!m_lastEventType || !is25mOr50mEvent(*m_lastEventType))
        return false;
    const QString event = valueName(*m_lastEventType);
    const QString tag = legacy ? QStringLiteral("[LEGACY SHOT BLOCKED] ") : QStringLiteral("[SHOT BLOCKED] ");
    const std::optional<DeviceInfo> &info = m_deviceInfo;
    // An unknown device blocks the shot instead of letting it through, since nothing yet shows
    // that its model supports the event.
    if (!info) {
        diagnostic(tag + QStringLiteral("No device info for %1 event").arg(event));
        message(QStringLiteral(">> SHOT BLOCKED: Device compatibility not confirmed for ") + event);
        if (!legacy)
            message(QStringLiteral(">> Waiting for device info... Ensure target sends ECHO response"));
        return true;
    }
    const TargetModel model = info->targetModel();
    if (!TargetModelExtension::supportsEvent(model, *m_lastEventType)) {
        const QString label = TargetModelExtension::displayName(model);
        diagnostic(tag + QStringLiteral("%1 does not support %2").arg(label, event));
        message(QStringLiteral(">> SHOT BLOCKED: %1 target does not support %2").arg(label, event));
        return true;
    }
    return false;
}

// True means refused and reported to both outputs. False does not promise finite coordinates, so
// callers must still run checkShotPosition before they use x and y.
bool ConnectionHandler::refuseShotPosition(const Json *xValue, const Json *yValue, bool legacy)
{
    // The values go in as optionals, so a coordinate that is text is reported as not a number
    // instead of being judged as 0.
    const ShotPositionFault fault = shotPositionFault(numberOf(xValue), numberOf(yValue));
    QString reason;
    if (fault == ShotPositionFault::notNumbers)
        reason = QStringLiteral("x/y coordinates are not numbers");
    else if (fault == ShotPositionFault::beyondFaces)
        reason = QStringLiteral("position beyond every target face");
    else
        return false; // a usable position, or a non-finite one for the corruption report
    const QString line = QStringLiteral(">> ERROR: Invalid %1shot data: %2 (x=%3, y=%4) - shot refused")
                             .arg(legacy ? QStringLiteral("legacy ") : QString(), reason, shownValue(xValue),
                                  shownValue(yValue));
    diagnostic(line);
    message(line);
    return true;
}

// Settles two separate questions: whether the shot is a miss, and whether its coordinates can be
// used. A miss with usable coordinates is still recorded, with score 0, while an invalid shot is
// dropped by both callers, miss or not. The legacy flag only alters the messages.
ConnectionHandler::ShotPositionCheck ConnectionHandler::checkShotPosition(const Json &shot, double x, double y, bool legacy)
{
    const QString form = legacy ? QStringLiteral("LEGACY ") : QString();
    ShotPositionCheck check;
    const MissKey missKey = shotMissKey(shot);
    check.miss = missKey != MissKey::none;
    if (check.miss) {
        // Named by the key that made the shot a miss.
        const char *key = missKey == MissKey::miss ? "miss" : "Miss";
        const QString shown = shownValue(member(shot, key));
        message(QStringLiteral(">> %1MISS SHOT DETECTED: %2=%3 -> Score=0").arg(form, QLatin1String(key), shown));
        diagnostic(QStringLiteral("CRITICAL FIX: %1 shot detected (%2=%3), forcing score to 0")
                       .arg(legacy ? QStringLiteral("Legacy miss") : QStringLiteral("Miss"), QLatin1String(key), shown));
    }

    // Tested before the (0,0) case and regardless of the miss flag, so a miss with a NaN or
    // infinite coordinate also counts as corruption and leaves no record.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        message(QStringLiteral(">> CRITICAL: Invalid coordinate values detected (x=%1, y=%2)").arg(realText(x), realText(y)));
        handleFirmwareCorruption(x, y);
        check.valid = false;
    } else if (x == 0.0 && y == 0.0) {
        // At exactly (0,0) the order of the tests decides. A miss stays valid even if the message
        // also has an "error" key; without a miss that key makes the shot invalid; with neither it
        // is a true centre shot.
        if (check.miss) {
            message(QStringLiteral(">> %1MISS SHOT: (0,0) coordinates due to miss condition").arg(form));
        } else if (shot.contains("error")) {
            // Only the presence of the key counts, whatever value it holds.
            message(QStringLiteral(">> WARNING: (0,0) coordinates with explicit error flag"));
            check.valid = false;
        } else {
            message(QStringLiteral(">> NOTE: Valid %1center shot detected (0,0)").arg(form.toLower()));
        }
    }
    return check;
}

// Runs the shot through a row of gates (event and device, presence of x and y, position,
// corruption), then settles the score and hands the record to handOff. Each early return reports
// why and leaves no record. Exceptions derived from std::exception end in the catch below, so one
// malformed message costs only that shot.
void ConnectionHandler::processShot(const Json &map)
{
    try {
        const QString compact = LinkText::safeForLog(LinkText::compactJson(map));
        diagnostic(QStringLiteral("Processing shot data: ") + compact);
        message(QStringLiteral(">> SHOT JSON: ") + compact);
        const Json *xValue = member(map, "x");
        const Json *yValue = member(map, "y");
        message(QStringLiteral(">> PROCESSING SHOT: x=%1, y=%2").arg(shownValue(xValue), shownValue(yValue)));

        // This gate comes before the coordinates are looked at, so a blocked shot reports only the
        // block and adds nothing to the corruption count.
        if (shotBlocked(false))
            return;
        if (!xValue || !yValue) {
            message(QStringLiteral(">> ERROR: Invalid shot data: missing x/y coordinates"));
            return;
        }
        if (refuseShotPosition(xValue, yValue, false))
            return;
        const double x = numberOrZero(xValue);
        const double y = numberOrZero(yValue);

        const auto [miss, valid] = checkShotPosition(map, x, y, false);

        // The target's own scores.
        const Json *scoreValue = member(map, "score");
        const Json *decimalValue = member(map, "decimalScore");
        // The fraction is cut, not rounded: 9.7 becomes 9. The value stays a double until
        // targetScoreUse has judged it.
        const double sentScore = std::trunc(numberOrZero(scoreValue));
        const double sentDecimal = numberOrZero(decimalValue);
        bool innerTen = false;
        // Absent and null both leave the flag false. Another non-boolean, such as 1 or "true",
        // throws into the catch below, and the shot is reported as failed instead of being
        // recorded.
        if (const Json *inner = member(map, "isInnerTen"); inner && !inner->is_null()) {
            if (!inner->is_boolean())
                throw std::invalid_argument("\"isInnerTen\" is neither a boolean nor null");
            innerTen = inner->get<bool>();
        }
        // Used for the log lines only; scoring works from x and y itself.
        const double distance = std::sqrt(x * x + y * y);

        int score = 0;
        double decimal = 0.0;
        // A miss outranks whatever the target sent: score and decimal keep their initial 0 and the
        // inner ten flag is cleared, even if the message claims a 9.
        if (miss) {
            diagnostic(QStringLiteral("CRITICAL FIX: Miss shot - forced score to 0 (was potentially %1 distance)").arg(realText(distance)));
            innerTen = false;
        } else if (valid) {
            // On accept, the target's score, decimal and inner ten flag are all kept. On any other
            // answer all three are replaced together from the position, so the record does not mix
            // the two sources. An out-of-range score differs only by the extra warning.
            const TargetScoreUse use = targetScoreUse(sentScore, sentDecimal);
            if (use == TargetScoreUse::rescoreOutOfRange) {
                // A score no target can give (a corrupt reading) must not reach the totals.
                message(QStringLiteral(">> WARNING: Target score out of range (score=%1, decimal=%2) - rescored from position")
                            .arg(shownValue(scoreValue), shownValue(decimalValue)));
            }
            if (use == TargetScoreUse::accept) {
                // The cast is made only once the score has been accepted, because converting a
                // double beyond the range of int is undefined in C++.
                score = int(sentScore);
                decimal = sentDecimal;
            } else {
                // Scoring gets the raw y, which points up; the flip is applied only when the
                // record is filled in.
                const ScoredDistance scored =
                    scoreShotPosition({.event = m_lastEventType, .targetType = m_lastTargetType}, x, y);
                score = scored.score;
                decimal = scored.decimalScore;
                innerTen = scored.isInnerTen;
            }
        }

        if (!valid) {
            message(QStringLiteral(">> FILTERED: Invalid shot data detected with invalid coordinates"));
            return;
        }

        Shot shot;
        shot.x = x;
        shot.y = downward(y);
        shot.score = score;
        shot.decimalScore = decimal;
        shot.isInnerTen = innerTen;
        // The time is that of processing here; no time is read from the message.
        shot.timestamp = Clock::instance().now();
        shot.type = ShotType::match;
        shot.miss = miss;
        diagnostic(QStringLiteral("Created shot: x=%1, y=%2, score=%3, decimal=%4, distance=%5")
                       .arg(realText(shot.x), realText(shot.y), QString::number(score), realText(decimal), realText(distance)));
        message(detectedLine(shot, distance));
        handOff(shot);
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        diagnostic(QStringLiteral("Error processing shot: ") + error);
        message(QStringLiteral(">> ERROR: Processing shot failed: ") + error);
    }
}

// The legacy form wraps the shot in a "shot" member, so the fields are read from that inner
// object. The gates match those of processShot, but an invalid shot is dropped before any scoring,
// and a shot that is not a miss is built by Shot::fromJson instead of going through targetScoreUse
// here.
void ConnectionHandler::processLegacyShot(const Json &map)
{
    try {
        const Json *inner = member(map, "shot");
        diagnostic(QStringLiteral("Processing legacy shot data: ") + LinkText::safeForLog(LinkText::compactJson(map)));
        message(QStringLiteral(">> PROCESSING LEGACY SHOT: ")
                + (inner ? LinkText::safeForLog(LinkText::compactJson(*inner)) : QStringLiteral("null")));

        if (shotBlocked(true))
            return;
        if (!inner) {
            message(QStringLiteral(">> ERROR: Missing shot data in legacy format"));
            return;
        }
        // Members are looked up only once this is known to be an object; a number or an array
        // under "shot" ends here.
        if (!inner->is_object()) {
            message(QStringLiteral(">> ERROR: Invalid legacy shot data format"));
            return;
        }
        const Json *xValue = member(*inner, "x");
        const Json *yValue = member(*inner, "y");
        if (!xValue || !yValue) {
            message(QStringLiteral(">> ERROR: Invalid legacy shot data: missing x/y coordinates"));
            return;
        }
        if (refuseShotPosition(xValue, yValue, true))
            return;
        const double x = numberOrZero(xValue);
        const double y = numberOrZero(yValue);

        const auto [miss, valid] = checkShotPosition(*inner, x, y, true);
        if (!valid) {
            message(QStringLiteral(">> FILTERED: Invalid legacy shot data detected with invalid coordinates"));
            return;
        }

        Shot shot;
        // Nothing is read from the sent score, so the score fields keep the defaults of a new
        // Shot.
        if (miss) {
            shot.x = x;
            shot.y = downward(y);
            shot.timestamp = Clock::instance().now();
            shot.type = ShotType::match;
            shot.miss = true;
            diagnostic(QStringLiteral("CRITICAL FIX: Legacy miss shot - forced score to 0 (coordinates: x=%1, y=%2)")
                           .arg(realText(x), realText(y)));
        } else {
            // The kind of shot is derived from the last known target type, not from the message.
            shot = Shot::fromJson(*inner, legacyKindForTarget(m_lastTargetType));
        }
        diagnostic(QStringLiteral("Created legacy shot: x=%1, y=%2, score=%3, decimal=%4")
                       .arg(realText(shot.x), realText(shot.y), QString::number(shot.score), realText(shot.decimalScore)));
        message(detectedLine(shot, std::sqrt(x * x + y * y)));
        handOff(shot);
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        diagnostic(QStringLiteral("Error processing legacy shot: ") + error);
        message(QStringLiteral(">> ERROR: Processing legacy shot failed: ") + error);
    }
}

// Queues the shot instead of emitting it at once, so shots processed before the microtask runs
// leave as one batch.
void ConnectionHandler::handOff(const Shot &shot)
{
    ++m_sliceShots;
    // Whether calibration is listening, and which link is up, are noted now, since both can change
    // before handOnShots runs.
    m_shotsToHandOn.append({shot, hasReceiver(&ConnectionHandler::calibrationShot), m_linkGeneration});
    // The exchange returns the old flag, so only the first shot since the last run schedules a
    // microtask; later ones join the waiting list.
    if (!std::exchange(m_handOnScheduled, true))
        queueMicrotask(this, [this] { handOnShots(); });
}

void ConnectionHandler::handOnShots()
{
    // The flag is cleared and the list emptied before anything is emitted. A receiver that causes
    // another handOff then schedules a fresh run and cannot alter the list being walked here.
    m_handOnScheduled = false;
    const QList<ShotToHandOn> taken = std::exchange(m_shotsToHandOn, {});
    QList<Shot> shots;
    shots.reserve(taken.size());
    // The shots go on together, one batch for each link they came on (two when a link ended and
    // the next one came up between the reads).
    for (qsizetype i = 0; i < taken.size(); ++i) {
        const ShotToHandOn &entry = taken[i];
        // The calibration wizard gets a shot only when it listened both then and now.
        if (entry.toCalibration && hasReceiver(&ConnectionHandler::calibrationShot))
            GuardedZone::guarded([&] { emit calibrationShot(entry.shot); });
        shots.append(entry.shot);
        // A batch closes at the last entry or where the next has another link. Links 4, 4, 5 give
        // a batch of two for 4, then one for 5. The end test must come first, as it keeps taken[i
        // + 1] within the list.
        if (i + 1 == taken.size() || taken[i + 1].link != entry.link) {
            GuardedZone::guarded([&] { emit shotsReceived(shots, entry.link); });
            shots.clear();
        }
    }
}

// The face comes from the installed callback when there is one and it has an answer; otherwise
// from the last event and target type, the same pair processShot scores with.
HitFace ConnectionHandler::hitFace25m() const
{
    if (m_hitFace25m) {
        if (std::optional<HitFace> face = m_hitFace25m())
            return *face;
    }
    return {.event = m_lastEventType, .targetType = m_lastTargetType};
}

// Writes the full report on each call and keeps a count across calls, so that repeated corruption
// brings up the detailed reset steps.
void ConnectionHandler::handleFirmwareCorruption(double x, double y)
{
    const QString xs = realText(x);
    const QString ys = realText(y);
    diagnostic(QStringLiteral("=== FIRMWARE CORRUPTION DETECTED ==="));
    diagnostic(QStringLiteral("Time: ") + Clock::instance().now().toString(QStringLiteral("HH:mm:ss")));
    diagnostic(QStringLiteral("Raw coordinates: x=%1, y=%2").arg(xs, ys));
    diagnostic(QStringLiteral("This indicates firmware corruption, likely caused by:"));
    diagnostic(QStringLiteral("1. Voltage fluctuations/power supply issues"));
    diagnostic(QStringLiteral("2. Poor earthing/grounding"));
    diagnostic(QStringLiteral("3. Electrical interference"));
    diagnostic(QString(37, QLatin1Char('=')));

    const QStringList report = {
        QStringLiteral(">> ⚠️  FIRMWARE CORRUPTION DETECTED! ⚠️"),
        QStringLiteral(">> Raw Data: x=%1, y=%2").arg(xs, ys),
        QStringLiteral(">> ⚡ DIAGNOSTIC: This indicates firmware corruption"),
        QStringLiteral(">> 🔧 SOLUTION: Factory reset required"),
        QStringLiteral(">> 📋 CHECKLIST:"),
        QStringLiteral(">>   1. Perform factory reset (System > Factory Reset)"),
        QStringLiteral(">>   2. Check power supply voltage stability"),
        QStringLiteral(">>   3. Verify proper earthing/grounding"),
        QStringLiteral(">>   4. Eliminate electrical interference sources"),
        QStringLiteral(">> 💡 TIP: Voltage fluctuations are the #1 cause"),
        QStringLiteral(">> 🔄 Multiple corruptions trigger detailed reset steps"),
    };
    for (const QString &line : report)
        message(line);

    // Starting from 0, the first and second calls return here; the third goes on to the detailed
    // steps and sets the count back to 0, so three more are needed to show them again.
    if (++m_corruptionCount < 3)
        return;
    // Built before the count is cleared, because its first line quotes it.
    const QStringList detailed = {
        QStringLiteral(">> ⚠️  MULTIPLE CORRUPTIONS DETECTED (%1 times)").arg(m_corruptionCount),
        QStringLiteral(">> 🚨 CRITICAL: Factory reset required immediately!"),
        QStringLiteral(">> 📋 FACTORY RESET STEPS:"),
        QStringLiteral(">>   1. Navigate to: System > Factory Reset"),
        QStringLiteral(">>   2. Enter the target's admin password when prompted"),
        QStringLiteral(">>   3. Confirm factory reset"),
        QStringLiteral(">>   4. Wait for device to restart"),
        QStringLiteral(">> ⚡ ALSO CHECK:"),
        QStringLiteral(">>   • Power supply voltage stability"),
        QStringLiteral(">>   • Proper earthing/grounding connections"),
        QStringLiteral(">>   • Remove electrical interference sources"),
        QStringLiteral(">> ⚠️  Do NOT continue using until reset is complete!"),
    };
    m_corruptionCount = 0;
    for (const QString &line : detailed)
        message(line);
}
