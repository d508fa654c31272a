// The fake target as a 25 m target: it runs the series the 25 m commands start on the process
// clock and reports its phases and hits in the 25 m message forms.

#include "fake_target.h"

#include "core/clock.h"

#include <nlohmann/json.hpp>

namespace {

// Twelve significant digits in 'g' form drop trailing zeros, so 1.666 is sent as 1.666 and 2.0 as
// 2.
QByteArray number25m(double value)
{
    return QByteArray::number(value, 'g', 12);
}

// `members` is bare JSON text without braces or an outer comma: RED with "C":7 becomes
// {"STATE":"RED","C":7}.
QByteArray stateMessage(const QByteArray &state, const QByteArray &members = {})
{
    return "{\"STATE\":\"" + state + "\"" + (members.isEmpty() ? QByteArray() : "," + members) + "}";
}

} // namespace

void FakeTarget::play25mTarget()
{
    m_play25m = true;
}

// Keeps what the clock returns in m_25mTimers, the list that a new series and STOP empty before
// they schedule steps of their own.
void FakeTarget::after25m(qint64 ms, std::function<void()> step)
{
    m_25mTimers.push_back(Clock::instance().singleShot(int(ms), std::move(step)));
}

void FakeTarget::handle25mCommand(const QByteArray &object)
{
    // Malformed text gives a discarded value instead of an exception, and the object check below
    // drops it without a reply.
    const nlohmann::json command = nlohmann::json::parse(object.toStdString(), nullptr, false);
    if (!command.is_object())
        return;
    if (command.contains("EVENT")) {
        const std::string mode = command.value("MODE", std::string());
        // The series number from which the match is reported complete; 0, for any other mode,
        // means it never is.
        m_matchSeries25m = mode == "MATCH60" ? 12 : mode == "MATCH30" ? 6 : 0;
    } else if (command.contains("START_SERIES")) {
        run25mSeries(command.value("SERIES_NUM", 1), command.value("GREEN_TIME", 0), false);
    } else if (command.contains("START_SIGHTING")) {
        // Series 0 keeps a sighting run out of the match-end test, which asks for a number above
        // 0.
        run25mSeries(0, command.value("TIME", 0), true);
    } else if (command.contains("LOAD")) {
        send(stateMessage("LOAD", "\"C\":" + QByteArray::number(command.value("LOAD", 0))));
    } else if (command.contains("STAGE_CHANGE")) {
        send(stateMessage("STAGE_COMPLETE",
                          "\"STAGE\":\"" + QByteArray::fromStdString(command.value("STAGE_CHANGE", std::string())) + "\""));
    } else if (command.contains("COURSE_CHANGE")) {
        send("{\"COURSE\":\"" + QByteArray::fromStdString(command.value("COURSE_CHANGE", std::string())) + "\"}");
    } else if (command.contains("STOP")) {
        // The list must be emptied before IDLE is scheduled, or IDLE would go with it.
        m_25mTimers.clear();
        send(stateMessage("STOPPED"));
        after25m(2000, [this] { send(stateMessage("IDLE")); });
    }
}

void FakeTarget::run25mSeries(int series, int greenSeconds, bool sighting)
{
    m_25mTimers.clear();
    m_greenTime25m = greenSeconds;
    // Each run, sighting included, uses up one queued list; with none left the series runs without
    // hits.
    const QList<QPointF> hits = m_queued25mHits.isEmpty() ? QList<QPointF>() : m_queued25mHits.takeFirst();
    // A sighting series has no series number of the match.
    const QByteArray seriesMembers = sighting ? QByteArray() : "\"SERIES\":" + QByteArray::number(series) + ",";
    const QByteArray sightingMember = QByteArray("\"SIGHTING\":") + (sighting ? "true" : "false");
    send(stateMessage("READY", seriesMembers + "\"SHOTS\":0," + sightingMember));
    const qint64 red = 1000;
    const qint64 green = red + 7000;
    // The cast comes first so that the multiplication runs in 64 bits.
    const qint64 greenMs = qint64(greenSeconds) * 1000;
    after25m(red, [this] { send(stateMessage("RED", "\"C\":7")); });
    after25m(green, [this, greenSeconds] { send(stateMessage("GREEN", "\"C\":" + QByteArray::number(greenSeconds))); });
    // With 10 s of green and 5 hits, the hits fall 1666, 3333, 5000, 6666 and 8333 ms after green
    // starts.
    for (int i = 0; i < hits.size(); ++i) {
        // Spread over the green time, the last one before its end.
        const qint64 at = greenMs * (i + 1) / (hits.size() + 1);
        const QPointF hit = hits[i];
        const int shotNumber = i + 1;
        after25m(green + at, [this, hit, shotNumber, at] {
            const QByteArray position = "{\"S\":" + QByteArray::number(shotNumber) + ",\"X\":" + number25m(hit.x())
                                        + ",\"Y\":" + number25m(hit.y());
            const QByteArray time = number25m(double(at) / 1000.0);
            // In the rapid-fire form T cycles from 1 to 5, so shot 6 carries T 1, and the seconds
            // since green go into "time"; in the other form T itself holds the seconds.
            if (m_rapidFireHitForm)
                send(position + ",\"shot\":" + QByteArray::number(shotNumber) + ",\"T\":"
                     + QByteArray::number((shotNumber - 1) % 5 + 1) + ",\"time\":" + time + "}");
            else
                send(position + ",\"T\":" + time + "}");
        });
    }
    const int shots = int(hits.size());
    after25m(green + greenMs, [this, series, shots, seriesMembers, sightingMember] {
        send(stateMessage("COMPLETE", seriesMembers + "\"SHOTS\":" + QByteArray::number(shots) + "," + sightingMember));
        // After MATCH30, series 6 brings MATCH_COMPLETE half a second after its COMPLETE.
        if (series > 0 && m_matchSeries25m > 0 && series >= m_matchSeries25m)
            after25m(500, [this] { send(stateMessage("MATCH_COMPLETE")); });
    });
}
