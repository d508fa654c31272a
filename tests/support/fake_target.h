#pragma once

#include "wait.h"

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include "link/json_framer.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TimerHandle;

// How the fake target plays the firmware update: it answers {"OTA_START":..} with {"OTA_READY":1},
// each {"OTA_CHUNK":n,..} with {"OTA_ACK":n} and {"OTA_END":1} with {"OTA_COMPLETE":1}, and keeps
// the decoded image. Each field scripts one fault.
struct FakeOtaScript
{
    bool silentOnStart = false;
    bool silentOnEnd = false;
    int silentAtChunk = 0;             // no reply to this chunk
    int silentFromChunk = 0;           // no replies from this chunk on (a test answers itself)
    int errorAtChunk = 0;              // {"OTA_ERROR":errorText} in place of this chunk's ACK
    QByteArray errorText = QByteArrayLiteral("\"Flash write failed\"");
    int wrongAckAtChunk = 0;           // {"OTA_ACK":n-1} in place of this chunk's ACK
    int closeAtChunk = 0;              // drops the connection when this chunk arrives
};

// The optional members of a shot message the fake target writes.
struct FakeShotFields
{
    std::optional<int> score;
    std::optional<double> decimalScore;
    std::optional<bool> isInnerTen;
    std::optional<int> miss;
    bool error = false;
};

// Test equipment: a TCP server that plays the target. It accepts clients, answers what they send
// with scripted replies, sends what a test tells it to, records everything it received with a
// time stamp, and closes or refuses connections on demand.
//
// Inside the test namespace it serves the target's default address 192.168.109.109:10901;
// anywhere it can also serve 127.0.0.1 on any free port.
class FakeTarget : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 kDefaultPort = 10901;
    static inline const char *kDefaultAddress = "192.168.109.109";

    struct Received
    {
        QDateTime time;
        QByteArray data;
    };

    explicit FakeTarget(QObject *parent = nullptr);
    ~FakeTarget() override;

    // Starts listening; port 0 picks a free port. False when the address cannot be bound.
    bool listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);
    // Stops accepting new connections (existing ones stay) - a refusing target.
    void stopListening();
    quint16 port() const;
    QHostAddress address() const;

    // When a client's data contains `trigger`, the target answers with `reply`.
    void replyTo(const QByteArray &trigger, const QByteArray &reply);
    // Full control: called with each chunk received; what it returns is sent back (may be empty).
    void setResponder(std::function<QByteArray(const QByteArray &)> responder);
    void clearReplies();

    // --- The target's wire protocol -------------------------------------------------------------
    // Answers {"ECHO":1} with {"ECHO":1,<echoFields>} and {"GET_NAME":0} with {"NAME":"<name>"}.
    // `echoFields` are JSON members without braces, such as "MODEL":2,"NAME":"Lane 1"; empty
    // fields give a bare {"ECHO":1} (a legacy target). Off until called.
    void answerIdentification(const QByteArray &echoFields = QByteArrayLiteral(R"("MODEL":2,"NAME":"Lane 1")"),
                              const QByteArray &name = QByteArrayLiteral("Lane 1"));
    void stopAnsweringIdentification();
    // The ECHO reply goes out `delayMs` after each request on the process clock (a test's virtual
    // clock), to the connection that asked while it is still connected: a target slow to say which
    // it is. 0 (the default) answers at once.
    void setEchoDelay(int delayMs) { m_echoDelayMs = delayMs; }
    // Plays the firmware update as `script` says (see FakeOtaScript). Off until called.
    void answerFirmwareUpdate(const FakeOtaScript &script = {});
    // The image the firmware update has written so far (the decoded DATA of each chunk, in order).
    const QByteArray &firmwareImage() const { return m_firmwareImage; }
    // The training-cycle messages the target writes: {"TABATA_OFF":1} and the like.
    static QByteArray trainingMessage(const QByteArray &key, int value = 1);
    // Answers the scanner's UDP discovery request ("TX_DISCOVER_V2" to port 10902, broadcast) with
    // `line`, sent from this target's own address, as a target on the range does. Several fake
    // targets can answer at once: each shares the discovery port. Call after listen(); false when
    // the port cannot be shared.
    bool answerDiscovery(const QByteArray &line, quint16 discoveryPort = 10902);
    // The standard reply line of a target named `name` on the WiFi at `staIp`.
    static QByteArray discoveryLine(const QByteArray &name, const QByteArray &staIp, quint16 port = kDefaultPort,
                                    const QByteArray &version = QByteArrayLiteral("1.0.9"));
    // Replies go out late and in two halves, `delayMs` apart (a slow target on a busy network).
    // 0 (the default) answers at once, in one write.
    void setReplyDelay(int delayMs) { m_replyDelayMs = delayMs; }
    // How many discovery requests reached this target.
    int discoveryRequests() const { return m_discoveryRequests; }

    // Accepted connections are closed at once (a target that refuses its clients); while false
    // clients stay. stopListening() refuses at the TCP level instead.
    void setCloseOnAccept(bool close) { m_closeOnAccept = close; }
    // Written to each client as soon as its connection is accepted, before any reply (a target
    // that fires a shot before it answers the link's ECHO); empty (the default) writes nothing.
    void setGreeting(const QByteArray &message) { m_greeting = message; }

    // The target's messages, as it writes them.
    using ShotFields = FakeShotFields;
    static QByteArray shotMessage(double x, double y, const ShotFields &fields = {});
    // {"shot":{"x":..,"y":..[,"type":"sighter"]}}.
    static QByteArray legacyShotMessage(double x, double y, bool sighter = false);
    static QByteArray nameMessage(const QByteArray &name);
    static QByteArray versionMessage(const QByteArray &version);
    static QByteArray statusMessage(const QByteArray &status);
    static QByteArray keepAliveMessage();
    // A relay message as the competition controller sends it through the target.
    static QByteArray relayMessage(const QByteArray &type, std::optional<int> lane = std::nullopt,
                                   const QByteArray &msgId = QByteArray());
    // A 25 m hit {"S":n,"X":x,"Y":y,"T":t} and a 25 m state {"STATE":"..","SERIES":n}.
    static QByteArray shot25mMessage(int shotNumber, double x, double y, int target = 1);
    static QByteArray state25mMessage(const QByteArray &state, int series = 1);

    void sendShot(double x, double y, const ShotFields &fields = {}) { send(shotMessage(x, y, fields)); }

    // --- The 25 m target ------------------------------------------------------------------------
    // Plays a 25 m target on the process clock (a test's virtual clock): START_SERIES and
    // START_SIGHTING run a series - {"STATE":"READY"} with the series number, 1 s later the red
    // light {"STATE":"RED","C":7}, 7 s later the green light {"STATE":"GREEN","C":g}, the queued
    // hits spread over the green time, and at its end {"STATE":"COMPLETE"} with the series, the
    // shot count and the sighting flag (a sighting series carries no series number), followed 500 ms later by {"STATE":"MATCH_COMPLETE"} after
    // the last series of the MATCH30 or MATCH60 format the EVENT command named. LOAD answers
    // {"STATE":"LOAD","C":60}; STAGE_CHANGE {"STATE":"STAGE_COMPLETE","STAGE":s}; COURSE_CHANGE
    // {"COURSE":c}; STOP ends the running series with {"STATE":"STOPPED"} and reports
    // {"STATE":"IDLE"} 2 s later. Off until called.
    void play25mTarget();
    // The hits of the next series or sighting series, in millimetres as the 25 m target writes
    // them ({"S":n,"X":x,"Y":y,"T":shot time}; in the rapid-fire form
    // {"S":n,"X":x,"Y":y,"shot":n,"T":turning target,"time":shot time}).
    void queue25mHits(const QList<QPointF> &hits) { m_queued25mHits.append(hits); }
    void setRapidFireHitForm(bool on) { m_rapidFireHitForm = on; }
    // The series time of the series that is running or last ran (GREEN_TIME or TIME).
    int greenTime25m() const { return m_greenTime25m; }
    // Several messages glued into one write.
    void sendGlued(const QList<QByteArray> &messages);

    // Writes `data` to every connected client, in one write.
    void send(const QByteArray &data);
    // Writes `data` to every client in pieces of the given sizes, flushing between them.
    void sendSplit(const QByteArray &data, const QList<int> &pieceSizes);
    // Closes every client connection from the target's side.
    void closeClients();

    int clientCount() const;
    // Waits (processing events) until a client is connected.
    bool waitForClient(int timeoutMs = kPatienceMs);
    // Waits until the received data as a whole contains `needle`.
    bool waitForReceived(const QByteArray &needle, int timeoutMs = kPatienceMs);

    const QList<Received> &received() const { return m_received; }
    // Each whole JSON object received, cut from the stream, stamped with the process clock's time
    // (Clock::instance(): a test's virtual clock while it has one installed).
    const QList<Received> &receivedMessages() const { return m_messages; }
    // Waits until at least `count` whole objects have been received.
    bool waitForMessages(qsizetype count, int timeoutMs = kPatienceMs);
    QByteArray receivedBytes() const;
    void clearReceived()
    {
        m_received.clear();
        m_messages.clear();
    }

signals:
    void clientConnected();
    void dataReceived(const QByteArray &data);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void onDiscoveryRequest();
    void writeReply(QTcpSocket *socket, const QByteArray &reply);
    QByteArray firmwareReply(QTcpSocket *socket, const QByteArray &object);
    void handle25mCommand(const QByteArray &object);
    void run25mSeries(int series, int greenSeconds, bool sighting);
    void after25m(qint64 ms, std::function<void()> step);

    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_clients;
    QList<std::pair<QByteArray, QByteArray>> m_replies;
    std::function<QByteArray(const QByteArray &)> m_responder;
    QList<Received> m_received;
    QList<Received> m_messages;
    JsonFramer m_framer;
    std::optional<FakeOtaScript> m_ota;
    QByteArray m_firmwareImage;
    std::optional<QByteArray> m_echoReply;
    std::optional<QByteArray> m_nameReply;
    bool m_closeOnAccept = false;
    QByteArray m_greeting;
    QUdpSocket *m_discoveryListener = nullptr;
    QUdpSocket *m_discoveryReplier = nullptr;
    QByteArray m_discoveryLine;
    int m_discoveryRequests = 0;
    int m_replyDelayMs = 0;
    bool m_play25m = false;
    bool m_rapidFireHitForm = false;
    int m_matchSeries25m = 0; // series of the format the EVENT command named (0 in practice)
    int m_greenTime25m = 0;
    QList<QList<QPointF>> m_queued25mHits;
    std::vector<std::unique_ptr<TimerHandle>> m_25mTimers;
    int m_echoDelayMs = 0;
    std::vector<std::unique_ptr<TimerHandle>> m_echoTimers;
};
