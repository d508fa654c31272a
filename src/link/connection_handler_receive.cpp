// The receive path of ConnectionHandler: framing of the byte stream and routing of each message.
#include "link/connection_handler.h"

#include "core/app_logger.h"
#include "link/device_detection_service.h"
#include "link/firmware_protocol_25m.h"
#include "link/hit_scoring.h"
#include "link/link_text.h"
#include "link/link_transport.h"

#include <nlohmann/json.hpp>

#include <QElapsedTimer>

#include <climits>
#include <stdexcept>
#include <utility>

using Json = nlohmann::ordered_json;
using LinkText::member;

namespace {

// Empty text counts as blank, since the loop finds nothing to object to.
bool isBlank(const QString &text)
{
    for (QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

// The text as one JSON object, or nullopt with the reason.
std::optional<Json> decodeObject(const QString &text, QString *error)
{
    // This test reads only the raw text, so an object nested too deeply is turned away before the
    // parser builds anything from it.
    if (LinkText::nestsDeeperThan(text, ConnectionHandler::kMaxNesting)) {
        *error = QStringLiteral("nesting deeper than %1 levels").arg(ConnectionHandler::kMaxNesting);
        return std::nullopt;
    }
    try {
        Json value = LinkText::parseJson(text);
        // An array, a number or a bare string can be valid JSON too, but routing looks values up
        // by key, so only an object gets through.
        if (!value.is_object()) {
            *error = QStringLiteral("not a JSON object");
            return std::nullopt;
        }
        return value;
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

// Only the presence of a key counts: {"OTA_READY":null} matches as well.
bool hasAny(const Json &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        if (object.contains(key))
            return true;
    return false;
}

// Accepts a null pointer and values of other types, answering false for both, so callers can pass
// the result of member() unchecked.
bool isText(const Json *value, const char *text)
{
    return value && value->is_string() && value->get_ref<const std::string &>() == text;
}

// A relay message of the relay's own types as the relay's protocol has it: "lane" a whole number
// (or absent), "data" an object (or absent), "msgId" a short text or a whole number (or absent),
// "timestamp" a number (or absent).
bool isWellFormedRelay(const Json &map)
{
    // For the fields tested with this, an explicit JSON null means the same as a missing key.
    const auto absent = [](const Json *v) { return !v || v->is_null(); };
    const Json *lane = member(map, "lane");
    const Json *data = member(map, "data");
    const Json *msgId = member(map, "msgId");
    const Json *timestamp = member(map, "timestamp");
    // The lane must be stored as an integer (1.0 is refused) from 0 to 2147483647. An unsigned
    // value too large for qint64 turns negative in the conversion, 18446744073709551615 becoming
    // -1, and then fails the lower bound.
    if (!absent(lane) && !(lane->is_number_integer() && lane->get<qint64>() >= 0 && lane->get<qint64>() <= INT_MAX))
        return false;
    if (data && !data->is_object())
        return false;
    // The length is that of the UTF-8 bytes, not of the characters: 64 bytes pass, 65 do not. The
    // limit matters because sendRelayAck() copies the id into its answer.
    if (!absent(msgId) && !msgId->is_number_integer()
        && !(msgId->is_string()
             && msgId->get_ref<const std::string &>().size() <= size_t(ConnectionHandler::kMaxRelayIdLength)))
        return false;
    return !timestamp || timestamp->is_number();
}

QString nameOrNull(const std::optional<QString> &name)
{
    return name ? *name : QStringLiteral("null");
}

} // namespace

// Tries the text as one complete object first and leaves everything else to the framer. Whichever
// way a message takes, it must not overtake those in the backlog, so arrival order is kept.
void ConnectionHandler::handleSocketData(const QString &text)
{
    if (isBlank(text)) {
        // Blank text between messages is nothing; inside an unfinished object it belongs to it.
        if (!m_framer.isEmpty())
            m_framer.append(text);
        return;
    }
    try {
        // Both patterns are matched as exact text, so "type": "status" with a space after the
        // colon is still logged.
        if (!text.contains(QLatin1String("\"KEEP_ALIVE\"")) && !text.contains(QLatin1String("\"type\":\"status\"")))
            logData(QStringLiteral("RECEIVED"), text);

        // routePiece() repeats this repair on each framed piece, because a piece may be joined
        // from several reads that were repaired separately here.
        const QString repaired = LinkText::repairSeparators(text);
        QString error;
        // The usual case: one read holds exactly one message. While an object is unfinished, a
        // read that is a whole object on its own continues it only where the unfinished one
        // waits for a value (it is a nested object then); anywhere else the unfinished object was
        // cut short and is dropped, so it cannot swallow the message that follows.
        if (m_framer.isEmpty() || !m_framer.expectsValue()) {
            // Example: after an unfinished {"NAME": the text {"a":1} is appended as the missing
            // value. After an unfinished {"x":1 no value is awaited, so the same text is a new
            // message and the old fragment is dropped. A failed decode is not reported here, since
            // the text may simply be part of an object or several at once.
            if (const std::optional<Json> whole = decodeObject(repaired, &error)) {
                if (!m_framer.isEmpty()) {
                    reportDroppedFragment(m_framer.pending());
                    m_framer.clear();
                }
                // The object decoded above is discarded in this case; routePiece() decodes the
                // queued text again when its turn comes.
                if (!m_backlog.empty()) {
                    // Behind the messages that wait for their turn.
                    m_backlog.push_back(repaired);
                    drainBacklog();
                    return;
                }
                // Caught here so that one bad message costs only a diagnostic line; the outer
                // handler would also report a connection error.
                try {
                    routeMessage(*whole, repaired);
                } catch (const std::exception &e) {
                    diagnostic(QStringLiteral("Error processing JSON message: ") + QString::fromUtf8(e.what()));
                }
                return;
            }
        }
        processBufferedData(repaired);
    } catch (const std::exception &e) {
        const QString line = QStringLiteral("Error processing data: ") + QString::fromUtf8(e.what());
        diagnostic(line);
        onConnectionError(line);
    }
}

void ConnectionHandler::processBufferedData(const QString &text)
{
    QStringList dropped;
    const QStringList pieces = m_framer.append(text, &dropped);
    for (const QString &fragment : dropped)
        reportDroppedFragment(fragment);
    // The limit applies to what the framer still holds. The complete pieces are already copied
    // out, so they are queued even when the remainder is discarded.
    checkBufferOverflow();
    m_backlog.insert(m_backlog.end(), pieces.begin(), pieces.end());
    drainBacklog();
}

void ConnectionHandler::openReceiveSlice()
{
    if (m_sliceOpen)
        return;
    // The transport may hand on many reads in one turn (all that its buffer holds); each is
    // routed here, so the slice is the turn's, not each read's, and closes with the turn.
    m_sliceOpen = true;
    m_slice.start();
    m_sliceShots = 0;
    // Queued with this object as context, so the call is dropped if the handler is destroyed
    // first. It is posted before drainBacklog() can post its own continuation, so the slice is
    // closed by the time that runs and the continuation gets a fresh one.
    QMetaObject::invokeMethod(this, [this] { m_sliceOpen = false; }, Qt::QueuedConnection);
}

// The budget is checked between messages, so a slow message is always finished and only the next
// one waits. With 40 shots queued, the shot limit alone spreads them over at least three turns:
// 16, 16 and 8.
void ConnectionHandler::drainBacklog()
{
    openReceiveSlice();
    // Remembered because routing a message can end the link, for example when an ECHO reply shows
    // an incompatible target. The number then changes, and neither this loop nor a queued
    // continuation may go on for the old link.
    const quint64 link = m_linkGeneration;
    while (!m_backlog.empty()) {
        // A fresh slice always routes one message at least, so every turn moves the backlog on.
        if (m_slice.nsecsElapsed() < qint64(kReceiveSliceMs) * 1000000 && m_sliceShots < kShotsPerSlice) {
            // Taken out of the queue before it is routed, because routing can end the link and
            // empty the backlog; a reference to the front element would not survive that.
            const QString raw = std::move(m_backlog.front());
            m_backlog.pop_front();
            routePiece(raw);
            if (link != m_linkGeneration)
                return; // the link went down while routing: what waited went with it
            continue;
        }
        // The rest in a later turn of the event loop; the transport holds back what comes meanwhile.
        if (!m_receivingStopped && m_transport) {
            // The flag makes sure the transport is paused once, however many turns the backlog
            // needs, and records that it must be resumed at the end.
            m_receivingStopped = true;
            m_transport->setReceiving(false);
        }
        // At most one continuation is queued at a time; further reads in the same turn only add to
        // the backlog.
        if (!m_drainScheduled) {
            m_drainScheduled = true;
            QMetaObject::invokeMethod(
                this,
                [this, link] {
                    // Cleared before draining, so that drainBacklog() can queue the next turn if
                    // this slice is not enough either.
                    m_drainScheduled = false;
                    if (link == m_linkGeneration)
                        drainBacklog();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    // Reached only with an empty backlog. The exchange resets the flag even when the transport is
    // gone, and does nothing more if reading was never paused.
    if (std::exchange(m_receivingStopped, false) && m_transport) {
        // The silence counts from here: until now the link held what the target had sent.
        markHeard();
        m_transport->setReceiving(true);
    }
}

// Decoding and routing errors both end here as a diagnostic line, so the loop in drainBacklog()
// carries on with the next message.
void ConnectionHandler::routePiece(const QString &raw)
{
    const QString piece = LinkText::repairSeparators(raw);
    QString error;
    const std::optional<Json> object = decodeObject(piece, &error);
    if (!object) {
        diagnostic(QStringLiteral("Error processing JSON message: ") + error);
        return;
    }
    try {
        routeMessage(*object, piece);
    } catch (const std::exception &e) {
        diagnostic(QStringLiteral("Error processing JSON message: ") + QString::fromUtf8(e.what()));
    }
}

void ConnectionHandler::reportDroppedFragment(const QString &fragment)
{
    constexpr qsizetype kShown = 200;
    // The size given is that of the whole fragment, even when only its first 200 characters
    // follow. The fragment is inserted last, so a "%1" or "%2" inside it is not taken for a
    // placeholder.
    diagnostic(QStringLiteral("Dropped a damaged message (%1 characters): %2")
                   .arg(fragment.size())
                   .arg(fragment.size() > kShown ? fragment.left(kShown) + QStringLiteral("...") : fragment));
}

void ConnectionHandler::checkBufferOverflow()
{
    const qsizetype size = m_framer.size();
    // Exactly 8192 is still accepted; from 8193 on the unfinished data is discarded and framing
    // starts afresh with the next read.
    if (size <= kBufferLimit)
        return;
    AppLogger::log(QStringLiteral("Buffer overflow: %1 bytes exceeded %2 limit. Data discarded.").arg(size).arg(kBufferLimit),
                   {.tag = QStringLiteral("CONNECTION"), .level = LogLevel::error});
    message(QStringLiteral("WARNING: Buffer overflow (%1 bytes) - some data may have been lost").arg(size));
    m_framer.clear();
}

// The order of the tests decides where a message with several known keys goes. Most branches end
// the routing, but an unlisted relay type, a training message and a name let it continue.
// Ill-typed content throws, and the callers turn that into a diagnostic line.
void ConnectionHandler::routeMessage(const Json &map, const QString &text)
{
    const Json *ack = member(map, "ACK");
    if (isText(ack, "KEEP_ALIVE"))
        return;

    const Json *type = member(map, "type");
    if (type && hasReceiver(&ConnectionHandler::relayMessage)) {
        // Stays empty for a null "type", which is in neither list, so such a message is shown to
        // the relay and routed on.
        QString t;
        if (type->is_string())
            t = QString::fromStdString(type->get_ref<const std::string &>());
        else if (!type->is_null())
            throw std::invalid_argument("relay message \"type\" is not a text");
        // Each of these must also be in the handled list, since the acknowledgement is sent only
        // from that branch. SHOT, SESSION_CONFIG, DISPLAY_PONG and STATE_RESPONSE are taken
        // without an answer.
        static const QStringList acked = {QStringLiteral("SESSION_START"), QStringLiteral("PHASE_CHANGE"),
                                          QStringLiteral("TIMER_PAUSE"), QStringLiteral("TIMER_RESUME"),
                                          QStringLiteral("SESSION_STOP")};
        static const QStringList handled = {QStringLiteral("SHOT"),          QStringLiteral("SESSION_CONFIG"),
                                            QStringLiteral("SESSION_START"), QStringLiteral("PHASE_CHANGE"),
                                            QStringLiteral("TIMER_PAUSE"),   QStringLiteral("TIMER_RESUME"),
                                            QStringLiteral("SESSION_STOP"),  QStringLiteral("DISPLAY_PONG"),
                                            QStringLiteral("STATE_RESPONSE")};
        if (!handled.contains(t)) {
            // Any other message with a "type" is shown to the relay and routed on.
            emit relayMessage(map);
        } else if (!isWellFormedRelay(map)) {
            // Neither taken nor acknowledged: an answer would echo whatever the sender put there.
            diagnostic(QStringLiteral("Ignored a malformed relay message: ")
                       + LinkText::safeForLog(LinkText::compactJson(map)).left(200));
            return;
        } else {
            emit relayMessage(map);
            if (acked.contains(t))
                sendRelayAck(map);
            return;
        }
    }

    if (m_lastEventType && is25mEvent(*m_lastEventType) && hasReceiver(&ConnectionHandler::message25m)
        && FirmwareProtocol25m::is25mProtocol(map)) {
        diagnostic(QStringLiteral(">> 25m PROTOCOL MESSAGE DETECTED"));
        // Not const, because scoreMessage25m() works on this object before it is emitted;
        // receivers get the scored message.
        FirmwareProtocol25m::Message25m decoded = FirmwareProtocol25m::decodeMessage(map, text);
        scoreMessage25m(decoded, hitFace25m());
        emit message25m(decoded);
        return;
    }

    if (hasAny(map, {"OTA_READY", "OTA_ACK", "OTA_COMPLETE", "OTA_ERROR"})) {
        diagnostic(QStringLiteral(">> OTA RESPONSE DETECTED"));
        emit otaResponse(map);
        return;
    }

    // Does not return: {"TABATA_ON":1} is emitted here and, having no other known key, also
    // appears as a PARSED line at the end.
    if (hasAny(map, {"TABATA_OFF", "TABATA_ON", "STAMINA_HOLDING", "STAMINA_BLINK", "TABATA_WARN", "TABATA_STARTING"}))
        emit trainingMessage(map);

    // Once the link has a name, later NAME values are ignored here, though an ECHO reply can still
    // change it. Routing continues, so a name sent along with a shot or an ECHO does not hide it.
    if (const Json *name = member(map, "NAME"); name && !m_targetNameOnLink)
        handleName(*name);

    // Tested before the legacy "shot" form, so a message with both takes this way. On an
    // incompatible target the shot is not scored and falls through to the later tests.
    if (!m_incompatible && map.contains("x") && map.contains("y")) {
        processShot(map);
        return;
    }
    // Not tied to m_incompatible, unlike the shot, version and status branches around it.
    if (map.contains("ECHO")) {
        handleEchoResponse(map);
        return;
    }
    if (map.contains("MOTOR_SPEED"))
        return;
    if (!m_incompatible && map.contains("VERSION")) {
        handleVersionResponse(map);
        return;
    }
    if (!m_incompatible && map.contains("STATUS")) {
        handleStatusResponse(map);
        return;
    }
    if (!m_incompatible && map.contains("shot")) {
        processLegacyShot(map);
        return;
    }
    // Messages with any ACK, or with the type "status", end silently; everything else nobody
    // claimed is shown in the log.
    if (!ack && !isText(type, "status"))
        message(QStringLiteral(">> PARSED: ") + LinkText::safeForLog(LinkText::compactJson(map)));
}

void ConnectionHandler::handleName(const Json &value)
{
    std::optional<QString> name;
    // A null clears the name and is shown as the word null. Any other non-text value throws before
    // the state is touched.
    if (value.is_string())
        name = QString::fromStdString(value.get_ref<const std::string &>());
    else if (!value.is_null())
        throw std::invalid_argument("\"NAME\" is not a text");
    setTargetName(name);
    diagnostic(QStringLiteral(">> TARGET NAME DETECTED: ") + nameOrNull(name));
    // message() needs the text made fit for the log here, while diagnostic() masks and escapes its
    // line itself.
    message(QStringLiteral(">> TARGET NAME: ") + LinkText::safeForLog(nameOrNull(name)));
    updateStatus(QStringLiteral("Connected to ") + nameOrNull(name));
}

// Stores what the target reports about itself, then checks it against the remembered event. A
// target that does not support the event is disconnected.
void ConnectionHandler::handleEchoResponse(const Json &map)
{
    message(QStringLiteral("Echo response received: ") + LinkText::safeForLog(LinkText::valueText(map.at("ECHO"))));
    try {
        const DeviceInfo info = detection().parseEchoResponse(map, m_lastIp);
        setDeviceInfo(info);
        // Set only after parsing has succeeded; a reply that throws leaves it unchanged.
        m_echoReceived = true;

        const QString model = TargetModelExtension::displayName(info.targetModel());
        if (!info.modelNumber)
            diagnostic(QStringLiteral("[ConnectionHandler] Legacy device detected (no MODEL field)"));
        else
            diagnostic(QStringLiteral("[ConnectionHandler] ESP32-S3 detected: Model=%1, Version=%2, Network=%3")
                           .arg(model, info.formattedVersion(), NetworkModeExtension::displayName(info.networkMode())));
        // These settings are only written to the diagnostics; nothing here acts on them.
        for (const char *key : {"LED_BRIGHT", "PAPER_TIME", "STEP_TIME", "STEP_COUNT", "FOLLOW_THROUGH", "PAPER_ECO"})
            if (const Json *v = member(map, key))
                diagnostic(QStringLiteral("[ECHO] Hardware %1: %2").arg(QLatin1String(key), LinkText::valueText(*v)));
        if (const Json *locked = member(map, "CTRL_LOCKED")) {
            const Json *pool = member(map, "CTRL_OWNER_POOL");
            diagnostic(QStringLiteral("[ECHO] CTRL_LOCKED: ") + LinkText::valueText(*locked));
            diagnostic(QStringLiteral("[ECHO] CTRL_OWNER_POOL: ") + (pool ? LinkText::valueText(*pool) : QStringLiteral("null")));
        }
        if (const Json *mac = member(map, "MAC"))
            diagnostic(QStringLiteral("[ECHO] MAC: %1 (Competition firmware V1.0.9+)").arg(LinkText::valueText(*mac)));

        // A missing or empty name leaves the one already known in place.
        if (info.name && !info.name->isEmpty())
            setTargetName(info.name);

        if (!m_lastEventType)
            return;
        // A copy, like the local info, so both can still be handed to incompatibleDevice() after
        // the disconnect has cleared the stored device information.
        const EventType event = *m_lastEventType;
        if (TargetModelExtension::supportsEvent(info.targetModel(), event)) {
            diagnostic(QStringLiteral("[ConnectionHandler] ✅ Device compatible: %1 supports %2").arg(model, valueName(event)));
            return;
        }
        QStringList supported;
        for (EventType e : TargetModelExtension::supportedEvents(info.targetModel()))
            supported << valueName(e);
        diagnostic(QStringLiteral("[ConnectionHandler] ⚠️ INCOMPATIBLE DEVICE DETECTED!"));
        diagnostic(QStringLiteral("[ConnectionHandler] Model: %1 does NOT support event: %2").arg(model, valueName(event)));
        diagnostic(QStringLiteral("[ConnectionHandler] Supported events: ") + supported.join(QStringLiteral(", ")));
        m_incompatible = true;
        message(QStringLiteral("⚠️ INCOMPATIBLE TARGET: %1 does not support %2. Disconnecting.").arg(model, valueName(event)));
        // The link is taken down before the signal goes out, so its receivers find the handler
        // already disconnected. Back in drainBacklog(), the changed link number stops the routing
        // of whatever was still waiting.
        disconnectFromTarget();
        emit incompatibleDevice(info, event);
    } catch (const std::exception &e) {
        diagnostic(QStringLiteral("[ConnectionHandler] Error parsing ECHO device info: ") + QString::fromUtf8(e.what()));
    }
}

void ConnectionHandler::handleVersionResponse(const Json &map)
{
    const QString version = LinkText::safeForLog(LinkText::valueText(map.at("VERSION")));
    message(QStringLiteral("Target firmware version: ") + version);
    // Any VERSION value confirms the version; its content is only displayed.
    m_versionConfirmed = true;
    updateStatus(QStringLiteral("Connected to target version ") + version);
}

void ConnectionHandler::handleStatusResponse(const Json &map)
{
    message(QStringLiteral("Status update: ") + LinkText::safeForLog(LinkText::valueText(map.at("STATUS"))));
}

// Example: type TIMER_PAUSE, lane 3 and msgId "a7" give type DISPLAY_ACK, lane 3 and data with
// ackedMsgId "a7" and ackedType TIMER_PAUSE. Without lane and msgId the answer carries 0 and an
// empty text. The message must have a "type", which routeMessage() has checked before calling.
void ConnectionHandler::sendRelayAck(const Json &map)
{
    Json ack = Json::object();
    ack["type"] = "DISPLAY_ACK";
    const Json *lane = member(map, "lane");
    ack["lane"] = (lane && !lane->is_null()) ? *lane : Json(0);
    const Json *msgId = member(map, "msgId");
    Json data = Json::object();
    // The id is copied as a JSON value, so a numeric id goes back as a number and not as text.
    data["ackedMsgId"] = (msgId && !msgId->is_null()) ? *msgId : Json("");
    data["ackedType"] = map.at("type");
    ack["data"] = std::move(data);
    ack["timestamp"] = Clock::instance().nowMs();
    sendRelayCommand(ack);
}
