/*
 * Plays a target over TCP and UDP for the application under test. A chunk read from a client is
 * recorded with a time stamp and cut into JSON objects, which drive the firmware and 25 m play;
 * the responder, the identification answers and the trigger list look at the raw chunk instead.
 * What they return is joined into one reply and handed to writeReply, which may delay and halve
 * it. Messages a test sends itself go straight to the connected clients. Everything runs from the
 * event loop, so a test must process events, as the wait methods do.
 */
#include "fake_target.h"

#include "wait.h"

#include "core/clock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkDatagram>
#include <QTimer>

FakeTarget::FakeTarget(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeTarget::onNewConnection);
}

FakeTarget::~FakeTarget()
{
    closeClients();
}

bool FakeTarget::listen(const QHostAddress &address, quint16 port)
{
    return m_server.listen(address, port);
}

void FakeTarget::stopListening()
{
    m_server.close();
}

quint16 FakeTarget::port() const
{
    // Qt reports port 0 while the server is not listening, so a test that wants to listen again on
    // the same port must read it before stopListening().
    return m_server.serverPort();
}

QHostAddress FakeTarget::address() const
{
    return m_server.serverAddress();
}

void FakeTarget::replyTo(const QByteArray &trigger, const QByteArray &reply)
{
    m_replies.append({trigger, reply});
}

void FakeTarget::setResponder(std::function<QByteArray(const QByteArray &)> responder)
{
    m_responder = std::move(responder);
}

void FakeTarget::clearReplies()
{
    // Only the trigger list and the responder go; identification, firmware and 25 m play stay as
    // they were set.
    m_replies.clear();
    m_responder = nullptr;
}

namespace {

QByteArray number(double value)
{
    // The shortest text that reads back as the same double, with a point whatever the locale: 0.1
    // is written as 0.1, not as a long row of digits.
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

QByteArray quoted(const QByteArray &text)
{
    QByteArray out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

void FakeTarget::answerIdentification(const QByteArray &echoFields, const QByteArray &name)
{
    m_echoReply = echoFields.isEmpty() ? QByteArrayLiteral(R"({"ECHO":1})") : "{\"ECHO\":1," + echoFields + "}";
    m_nameReply = nameMessage(name);
}

void FakeTarget::stopAnsweringIdentification()
{
    m_echoReply.reset();
    m_nameReply.reset();
}

QByteArray FakeTarget::shotMessage(double x, double y, const ShotFields &fields)
{
    // A field that is not set leaves its key out altogether, rather than writing null or 0. For
    // (1.5, -2) with a score of 9 the result is {"x":1.5,"y":-2,"score":9}.
    QByteArray out = "{\"x\":" + number(x) + ",\"y\":" + number(y);
    if (fields.score)
        out += ",\"score\":" + QByteArray::number(*fields.score);
    if (fields.decimalScore)
        out += ",\"decimalScore\":" + number(*fields.decimalScore);
    if (fields.isInnerTen)
        out += QByteArray(",\"isInnerTen\":") + (*fields.isInnerTen ? "true" : "false");
    if (fields.miss)
        out += ",\"miss\":" + QByteArray::number(*fields.miss);
    if (fields.error)
        out += ",\"error\":1";
    return out + "}";
}

QByteArray FakeTarget::legacyShotMessage(double x, double y, bool sighter)
{
    QByteArray out = "{\"shot\":{\"x\":" + number(x) + ",\"y\":" + number(y);
    if (sighter)
        out += ",\"type\":\"sighter\"";
    return out + "}}";
}

QByteArray FakeTarget::nameMessage(const QByteArray &name)
{
    return "{\"NAME\":" + quoted(name) + "}";
}

QByteArray FakeTarget::versionMessage(const QByteArray &version)
{
    return "{\"VERSION\":" + quoted(version) + "}";
}

QByteArray FakeTarget::statusMessage(const QByteArray &status)
{
    return "{\"STATUS\":" + quoted(status) + "}";
}

QByteArray FakeTarget::keepAliveMessage()
{
    return QByteArrayLiteral(R"({"ACK":"KEEP_ALIVE"})");
}

QByteArray FakeTarget::relayMessage(const QByteArray &type, std::optional<int> lane, const QByteArray &msgId)
{
    QByteArray out = "{\"type\":" + quoted(type);
    if (lane)
        out += ",\"lane\":" + QByteArray::number(*lane);
    if (!msgId.isEmpty())
        out += ",\"msgId\":" + quoted(msgId);
    return out + ",\"data\":{}}";
}

QByteArray FakeTarget::shot25mMessage(int shotNumber, double x, double y, int target)
{
    return "{\"S\":" + QByteArray::number(shotNumber) + ",\"X\":" + number(x) + ",\"Y\":" + number(y)
           + ",\"T\":" + QByteArray::number(target) + "}";
}

QByteArray FakeTarget::state25mMessage(const QByteArray &state, int series)
{
    return "{\"STATE\":" + quoted(state) + ",\"SERIES\":" + QByteArray::number(series) + "}";
}

void FakeTarget::sendGlued(const QList<QByteArray> &messages)
{
    QByteArray all;
    for (const QByteArray &m : messages)
        all += m;
    send(all);
}

void FakeTarget::send(const QByteArray &data)
{
    // An entry turns null once its socket has been deleted after a disconnect, and it stays in the
    // list until closeClients(), hence the check here and in the other loops.
    for (const auto &client : std::as_const(m_clients)) {
        if (client) {
            client->write(data);
            client->flush();
        }
    }
}

void FakeTarget::sendSplit(const QByteArray &data, const QList<int> &pieceSizes)
{
    // Sizes that run past the data are cut short or ignored, and what they leave over goes out as
    // a last piece: 10 bytes with sizes 3 and 4 are written as 3, 4 and 3.
    qsizetype offset = 0;
    for (int size : pieceSizes) {
        if (offset >= data.size())
            break;
        send(data.mid(offset, size));
        offset += size;
        handleEvents(); // the reader takes each piece as a chunk of its own before the next is written
    }
    if (offset < data.size())
        send(data.mid(offset));
}

void FakeTarget::closeClients()
{
    for (const auto &client : std::as_const(m_clients)) {
        if (client) {
            // Qt sends what is still buffered before it closes. Deletion is deferred to the event
            // loop, so no socket disappears during this loop.
            client->disconnectFromHost();
            client->deleteLater();
        }
    }
    m_clients.clear();
}

int FakeTarget::clientCount() const
{
    int count = 0;
    // A socket that is closing, or closed but not yet deleted, is still in the list and must not
    // count as a client.
    for (const auto &client : m_clients)
        if (client && client->state() == QAbstractSocket::ConnectedState)
            ++count;
    return count;
}

bool FakeTarget::waitForClient(int timeoutMs)
{
    return waitUntil([this] { return clientCount() > 0; }, timeoutMs);
}

bool FakeTarget::waitForReceived(const QByteArray &needle, int timeoutMs)
{
    return waitUntil([&] { return receivedBytes().contains(needle); }, timeoutMs);
}

QByteArray FakeTarget::receivedBytes() const
{
    QByteArray all;
    // Joining the chunks lets waitForReceived find a needle that TCP delivered in two reads.
    for (const Received &r : m_received)
        all += r.data;
    return all;
}

void FakeTarget::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // The server owns the socket at first; from here on it belongs to this object and is
        // deleted when it disconnects.
        socket->setParent(this);
        // Each message goes out as it is written, as a target sends it: held back for the
        // application's acknowledgement, a line would reach it seconds late on a virtual clock that
        // runs faster than real time.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_clients.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A refused client gets no greeting and raises no clientConnected, though it has already
        // been added to m_clients.
        if (m_closeOnAccept) {
            socket->disconnectFromHost();
            continue;
        }
        if (!m_greeting.isEmpty()) {
            socket->write(m_greeting);
            socket->flush();
        }
        emit clientConnected();
    }
}

void FakeTarget::onReadyRead(QTcpSocket *socket)
{
    const QByteArray data = socket->readAll();
    const QDateTime now = Clock::instance().now();
    // The chunk and the objects completed by it share one stamp. An object that spans several
    // reads carries the time of the read that ended it.
    m_received.append({now, data});
    QByteArray reply;
    for (const QString &object : m_framer.append(QString::fromUtf8(data))) {
        const QByteArray bytes = object.toUtf8();
        m_messages.append({now, bytes});
        if (m_ota)
            reply += firmwareReply(socket, bytes);
        if (m_play25m)
            handle25mCommand(bytes);
    }
    // Emitted before the responder and the triggers are consulted, so a directly connected slot
    // can still change the answer to this very chunk.
    emit dataReceived(data);
    if (m_responder)
        reply += m_responder(data);
    if (m_echoReply && data.contains(R"({"ECHO":1})")) {
        if (m_echoDelayMs > 0) {
            // The reply is copied when the request arrives, so a later
            // stopAnsweringIdentification() does not cancel it. This delay runs on the process
            // clock, whereas the one writeReply may add runs on a QTimer.
            m_echoTimers.push_back(Clock::instance().singleShot(
                m_echoDelayMs, [this, asked = QPointer<QTcpSocket>(socket), echo = *m_echoReply] {
                    if (asked && asked->state() == QAbstractSocket::ConnectedState)
                        writeReply(asked, echo);
                }));
        } else {
            reply += *m_echoReply;
        }
    }
    if (m_nameReply && data.contains(R"({"GET_NAME":0})"))
        reply += *m_nameReply;
    // Each matching entry answers, in the order added, so one chunk can draw several replies; a
    // trigger found twice in the chunk still answers once.
    for (const auto &[trigger, answer] : std::as_const(m_replies))
        if (data.contains(trigger))
            reply += answer;
    if (!reply.isEmpty())
        writeReply(socket, reply);
}

void FakeTarget::writeReply(QTcpSocket *socket, const QByteArray &reply)
{
    if (m_replyDelayMs <= 0) {
        socket->write(reply);
        socket->flush();
        return;
    }
    QPointer<QTcpSocket> target(socket);
    // With a delay of 100 ms, a 15-byte reply goes out as 7 bytes after 100 ms and 8 bytes after
    // 200 ms. The guarded pointer drops a half whose socket has been deleted meanwhile.
    const qsizetype half = reply.size() / 2;
    auto writePart = [target](const QByteArray &part) {
        if (target) {
            target->write(part);
            target->flush();
        }
    };
    QTimer::singleShot(m_replyDelayMs, this, [writePart, part = reply.left(half)] { writePart(part); });
    QTimer::singleShot(2 * m_replyDelayMs, this, [writePart, part = reply.mid(half)] { writePart(part); });
}

bool FakeTarget::answerDiscovery(const QByteArray &line, quint16 discoveryPort)
{
    // A further call replaces the line but keeps the sockets, so its discoveryPort has no effect.
    m_discoveryLine = line;
    if (m_discoveryListener)
        return true;
    m_discoveryListener = new QUdpSocket(this);
    m_discoveryReplier = new QUdpSocket(this);
    // Broadcasts reach every socket bound to the shared port; replies leave from our own address.
    if (!m_discoveryListener->bind(QHostAddress::AnyIPv4, discoveryPort,
                                   QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)
        || !m_discoveryReplier->bind(m_server.serverAddress(), 0))
        return false;
    connect(m_discoveryListener, &QUdpSocket::readyRead, this, &FakeTarget::onDiscoveryRequest);
    return true;
}

QByteArray FakeTarget::discoveryLine(const QByteArray &name, const QByteArray &staIp, quint16 port,
                                     const QByteArray &version)
{
    // The parts are joined as they are, so a comma in the name or version would shift the fields
    // after it.
    return name + ',' + staIp + ",0.0.0.0," + QByteArray::number(port) + ',' + version + ",12,ON,OFF";
}

void FakeTarget::onDiscoveryRequest()
{
    // Qt does not signal readyRead again while a datagram is left unread, so the queue is emptied
    // here and foreign datagrams are read before they are skipped.
    while (m_discoveryListener->hasPendingDatagrams()) {
        const QNetworkDatagram request = m_discoveryListener->receiveDatagram();
        if (request.data() != "TX_DISCOVER_V2")
            continue;
        ++m_discoveryRequests;
        const QHostAddress to = request.senderAddress();
        const quint16 port = quint16(request.senderPort());
        if (m_replyDelayMs <= 0) {
            m_discoveryReplier->writeDatagram(m_discoveryLine, to, port);
            continue;
        }
        // The datagram goes out whole after a single delay, and carries the line in force when the
        // timer fires.
        QTimer::singleShot(m_replyDelayMs, this, [this, to, port] { m_discoveryReplier->writeDatagram(m_discoveryLine, to, port); });
    }
}

void FakeTarget::answerFirmwareUpdate(const FakeOtaScript &script)
{
    m_ota = script;
    m_firmwareImage.clear();
}

QByteArray FakeTarget::firmwareReply(QTcpSocket *socket, const QByteArray &object)
{
    const QJsonObject map = QJsonDocument::fromJson(object).object();
    const FakeOtaScript &script = *m_ota;
    if (map.contains(QLatin1String("OTA_START"))) {
        // Each start empties the image, so a repeated update does not append to the previous one.
        m_firmwareImage.clear();
        return script.silentOnStart ? QByteArray() : QByteArrayLiteral(R"({"OTA_READY":1})");
    }
    if (map.contains(QLatin1String("OTA_END")))
        return script.silentOnEnd ? QByteArray() : QByteArrayLiteral(R"({"OTA_COMPLETE":1})");
    if (!map.contains(QLatin1String("OTA_CHUNK")))
        return {};
    // Chunks must count from 1: 0 means "unset" in the script, and a chunk 0 would match the
    // default closeAtChunk and drop the connection.
    const int chunk = map.value(QLatin1String("OTA_CHUNK")).toInt();
    if (chunk == script.closeAtChunk) {
        socket->disconnectFromHost();
        return {};
    }
    // Without the check for a value above 0, the default silentFromChunk would silence every
    // chunk.
    if (chunk == script.silentAtChunk || (script.silentFromChunk > 0 && chunk >= script.silentFromChunk))
        return {};
    // errorText is inserted as it stands, so it must be a complete JSON value, with its own quotes
    // if it is a string.
    if (chunk == script.errorAtChunk)
        return QByteArrayLiteral(R"({"OTA_ERROR":)") + script.errorText + '}';
    // Chunks that met a close, silence or error above never get here and are missing from the
    // image. One with a wrong acknowledgement is stored: with wrongAckAtChunk 5, chunk 5 is kept
    // but answered with 4.
    m_firmwareImage += QByteArray::fromBase64(map.value(QLatin1String("DATA")).toString().toLatin1());
    const int acknowledged = chunk == script.wrongAckAtChunk ? chunk - 1 : chunk;
    return QByteArrayLiteral(R"({"OTA_ACK":)") + QByteArray::number(acknowledged) + '}';
}

QByteArray FakeTarget::trainingMessage(const QByteArray &key, int value)
{
    return "{\"" + key + "\":" + QByteArray::number(value) + '}';
}

bool FakeTarget::waitForMessages(qsizetype count, int timeoutMs)
{
    // At least, not exactly: a single read can complete several objects and step past the count.
    return waitUntil([&] { return m_messages.size() >= count; }, timeoutMs);
}
