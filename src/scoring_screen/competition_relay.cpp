/*
 * Follows a competition controller over the link and applies its orders to the competition state
 * and the match clock. A locked controller makes the state active and sends a ping; the answering
 * DISPLAY_PONG starts the periodic state requests. Relay messages count only while the state is
 * active, and their fields pass through typed readers that throw Refused on a wrong type.
 * Unlocking or losing the link resets the state and stops the requests, so the next lock starts
 * the exchange from the beginning.
 */
#include "scoring_screen/competition_relay.h"

#include "scoring_screen/link_supervision.h"
#include "core/clock.h"
#include "link/connection_handler.h"
#include "link/device_info.h"
#include "link/link_text.h"
#include "match/match_flow.h"
#include "scoring_screen/log_category.h"

#include <QRegularExpression>

namespace {

using Json = CompetitionRelay::Message;

// Why a relay message cannot be acted on.
struct Refused
{
    QString reason;
};

// Returns a pointer into `object`, null when the key is absent. A JSON null is still found, so the
// readers below test is_null() as well.
const Json *member(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A text field: none when absent or null, refused when of another type.
std::optional<QString> text(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_string())
        throw Refused{QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key))};
    return QString::fromStdString(value->get<std::string>());
}

// A shown text: cut to a sane length and kept plain.
std::optional<QString> shownText(const Json &object, const char *key)
{
    std::optional<QString> value = text(object, key);
    if (value && value->size() > CompetitionRelay::kMaxTextLength)
        value = value->left(CompetitionRelay::kMaxTextLength);
    return value;
}

std::optional<int> integer(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    // A number written as 3.0 is a floating-point value in JSON for Modern C++ and is refused too.
    if (!value->is_number_integer())
        throw Refused{QStringLiteral("\"%1\" is not an integer").arg(QLatin1String(key))};
    // Read as long long first, so that 3000000000 is refused instead of being squeezed into an
    // int.
    const auto number = value->get<long long>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw Refused{QStringLiteral("\"%1\" is out of range").arg(QLatin1String(key))};
    return int(number);
}

std::optional<bool> flag(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_boolean())
        throw Refused{QStringLiteral("\"%1\" is not true or false").arg(QLatin1String(key))};
    return value->get<bool>();
}

// A nested object: an empty one when absent, refused when of another type.
const Json &object(const Json &parent, const char *key)
{
    // Static because a reference to it is returned. With it a missing "shooter" reads as one whose
    // fields are all absent, and the stored texts stay.
    static const Json empty = Json::object();
    const Json *value = member(parent, key);
    if (!value || value->is_null())
        return empty;
    if (!value->is_object())
        throw Refused{QStringLiteral("\"%1\" is not an object").arg(QLatin1String(key))};
    return *value;
}

QString orNull(const std::optional<QString> &value)
{
    return value ? LinkText::safeForLog(*value) : QStringLiteral("null");
}

} // namespace

CompetitionRelay::CompetitionRelay(LinkSupervision &link, MatchFlow &match, QObject *parent)
    : QObject(parent), m_link(link), m_match(match)
{
}

CompetitionRelay::~CompetitionRelay() = default;

int CompetitionRelay::extractLaneNumber(const std::optional<QString> &name)
{
    if (!name)
        return 0;
    // "Lane12-B" gives 12, while "lane 7" gives 0 because the digits must follow directly.
    static const QRegularExpression lane(QStringLiteral("lane([0-9]+)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch found = lane.match(*name);
    if (!found.hasMatch())
        return 0;
    bool ok = false;
    const int number = found.captured(1).toInt(&ok);
    // toInt() fails on a number too large for an int, such as "lane99999999999", and that counts
    // as no lane.
    return ok ? number : 0;
}

void CompetitionRelay::checkCompetitionMode(const DeviceInfo &info)
{
    // Acts only when the lock changes: repeated information from a locked controller sends no
    // second ping and keeps the lane first found.
    if (info.ctrlLocked && !m_state.isActive()) {
        const int lane = extractLaneNumber(info.name);
        // The state must be active before the ping goes out, because handleRelayMessage() drops
        // everything, the answer included, while it is inactive.
        setState(CompetitionState::active(lane));
        m_link.log(QStringLiteral(">> COMPETITION MODE — Lane %1 (Controller locked)").arg(lane));
        send("DISPLAY_PING", lane);
    } else if (!info.ctrlLocked && m_state.isActive()) {
        setState(CompetitionState());
        setStateRequestTimer(nullptr);
        m_link.log(QStringLiteral(">> Competition Mode ended — Controller unlocked"));
    }
}

void CompetitionRelay::handleRelayMessage(const Message &message)
{
    if (!m_state.isActive() || !message.is_object())
        return;
    try {
        // These three are read before the lane and kind are looked at, so a wrong type in one
        // refuses the message even if it is for another lane.
        const std::optional<QString> type = text(message, "type");
        const int lane = integer(message, "lane").value_or(0);
        const Json &data = object(message, "data");
        // Lane 0, also assumed when the field is missing, addresses every lane. On lane 4,
        // messages for 0 and 4 pass and one for 5 is dropped.
        if (lane != 0 && lane != m_state.lane())
            return;
        const QString kind = type.value_or(QString());

        if (kind == QLatin1String("SESSION_CONFIG")) {
            const Json &shooter = object(data, "shooter");
            const Json &event = object(data, "event");
            const Json &session = object(data, "session");
            const std::optional<QString> name = shownText(shooter, "name");
            const std::optional<QString> eventName = shownText(event, "name");
            const std::optional<QString> sessionName = shownText(session, "name");
            // The arguments are read before setState() runs, so a field of the wrong type leaves
            // the state as it was. The event and session names go only to the log; the state keeps
            // their types.
            setState(m_state.copyWith({.shooterName = name,
                                       .shooterClub = shownText(shooter, "club"),
                                       .eventTypeName = shownText(event, "type"),
                                       .sessionTypeName = shownText(session, "type")}));
            // All three texts go into one arg() call, so a "%2" inside a name is not taken for a
            // placeholder.
            m_link.log(QStringLiteral(">> Competition Config: %1 | %2 | %3")
                           .arg(orNull(name), orNull(eventName), orNull(sessionName)));
        } else if (kind == QLatin1String("SESSION_START")) {
            const QString phase = shownText(data, "phase").value_or(QStringLiteral("SIGHTING"));
            setState(m_state.copyWith({.isSessionActive = true, .isPaused = false, .currentPhase = phase}));
            m_match.clock()->setPaused(false);
            m_link.log(QStringLiteral(">> Competition Session Started — Phase: ") + LinkText::safeForLog(phase));
        } else if (kind == QLatin1String("PHASE_CHANGE")) {
            const QString phase = shownText(data, "phase").value_or(QStringLiteral("MATCH"));
            setState(m_state.copyWith({.currentPhase = phase}));
            m_link.log(QStringLiteral(">> Competition Phase Change: ") + LinkText::safeForLog(phase));
        } else if (kind == QLatin1String("TIMER_PAUSE")) {
            // The elapsed time goes to the state and the log only; the match clock is paused where
            // it stands.
            const int elapsed = integer(data, "elapsed").value_or(0);
            setState(m_state.copyWith({.isPaused = true, .elapsedSeconds = elapsed}));
            m_match.clock()->setPaused(true);
            m_link.log(QStringLiteral(">> Competition PAUSED at %1s").arg(elapsed));
        } else if (kind == QLatin1String("TIMER_RESUME")) {
            setState(m_state.copyWith({.isPaused = false}));
            m_match.clock()->setPaused(false);
            m_link.log(QStringLiteral(">> Competition RESUMED"));
        } else if (kind == QLatin1String("SESSION_STOP")) {
            const QString reason = shownText(data, "reason").value_or(QStringLiteral("COMPLETED"));
            setState(m_state.copyWith({.isSessionActive = false, .isPaused = false}));
            m_match.clock()->setPaused(true); // the session is over: the clock stops
            m_link.log(QStringLiteral(">> Competition Session Ended — Reason: ") + LinkText::safeForLog(reason));
        } else if (kind == QLatin1String("DISPLAY_PONG")) {
            handleControllerVerified();
        } else if (kind == QLatin1String("STATE_RESPONSE")) {
            const bool paused = flag(data, "isPaused").value_or(false);
            const bool sessionActive = flag(data, "isSessionActive").value_or(false);
            const int elapsed = integer(data, "elapsed").value_or(0);
            // A missing phase keeps the stored one, whereas missing flags count as false and a
            // missing time as 0.
            setState(m_state.copyWith({.isSessionActive = sessionActive,
                                       .isPaused = paused,
                                       .elapsedSeconds = elapsed,
                                       .currentPhase = shownText(data, "phase")}));
            m_match.clock()->setPaused(paused);
        }
    } catch (const Refused &refused) {
        // Refused does not derive from std::exception, so it needs its own handler.
        qCWarning(lcScoringScreen).noquote() << QStringLiteral("Skipped a relay message: ") + refused.reason;
    } catch (const std::exception &e) {
        qCWarning(lcScoringScreen).noquote() << QStringLiteral("Skipped a relay message: ") + QString::fromUtf8(e.what());
    }
}

void CompetitionRelay::handleControllerVerified()
{
    setState(m_state.copyWith({.controllerVerified = true}));
    m_link.log(QStringLiteral(">> Controller verified — starting state sync"));
    // A further DISPLAY_PONG replaces the running timer, so there is at most one and its period
    // starts again.
    setStateRequestTimer(Clock::instance().periodic(kStateRequestMs, [this] { sendStateRequest(); }));
}

void CompetitionRelay::sendStateRequest()
{
    // Checked on each tick: while the link is down the request is skipped, but the timer keeps
    // running.
    if (m_state.isActive() && m_link.isConnected())
        send("STATE_REQUEST", m_state.lane());
}

void CompetitionRelay::send(const char *type, int lane)
{
    Message message;
    // Message is an ordered JSON type, so the fields are sent in the order they are set here.
    message["type"] = type;
    message["lane"] = lane;
    message["data"] = Json::object();
    message["timestamp"] = Clock::instance().now().toMSecsSinceEpoch();
    m_link.connectionHandler()->sendRelayCommand(message);
}

void CompetitionRelay::linkLost()
{
    // Without this reset checkCompetitionMode() would still find the state active after a
    // reconnection and send no new ping.
    setState(CompetitionState());
    setStateRequestTimer(nullptr);
}

void CompetitionRelay::dispose()
{
    // Unlike linkLost(), this leaves the competition state as it is.
    setStateRequestTimer(nullptr);
}

void CompetitionRelay::setState(const CompetitionState &state)
{
    // An equal state is dropped, so a STATE_RESPONSE that brings nothing new causes no signal.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void CompetitionRelay::setStateRequestTimer(std::unique_ptr<TimerHandle> timer)
{
    const bool was = m_stateRequestTimer != nullptr;
    m_stateRequestTimer = std::move(timer);
    // Signals only when running turns to stopped or back; swapping one timer for another stays
    // silent.
    if (was != (m_stateRequestTimer != nullptr))
        emit stateRequestsRunningChanged();
}
