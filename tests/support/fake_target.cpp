#include "fake_target.h"

#include "wait.h"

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
    m_replies.clear();
    m_responder = nullptr;
}

void FakeTarget::send(const QByteArray &data)
{
    for (const auto &client : std::as_const(m_clients)) {
        if (client) {
            client->write(data);
            client->flush();
        }
    }
}

void FakeTarget::sendSplit(const QByteArray &data, const QList<int> &pieceSizes)
{
    qsizetype offset = 0;
    for (int size : pieceSizes) {
        if (offset >= data.size())
            break;
        send(data.mid(offset, size));
        offset += size;
        waitUntil([] { return false; }, 5); // let each piece arrive as its own chunk
    }
    if (offset < data.size())
        send(data.mid(offset));
}

void FakeTarget::closeClients()
{
    for (const auto &client : std::as_const(m_clients)) {
        if (client) {
            client->disconnectFromHost();
            client->deleteLater();
        }
    }
    m_clients.clear();
}

int FakeTarget::clientCount() const
{
    int count = 0;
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
    for (const Received &r : m_received)
        all += r.data;
    return all;
}

void FakeTarget::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_clients.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        emit clientConnected();
    }
}

void FakeTarget::onReadyRead(QTcpSocket *socket)
{
    const QByteArray data = socket->readAll();
    m_received.append({QDateTime::currentDateTime(), data});
    emit dataReceived(data);
    QByteArray reply;
    if (m_responder)
        reply += m_responder(data);
    for (const auto &[trigger, answer] : std::as_const(m_replies))
        if (data.contains(trigger))
            reply += answer;
    if (!reply.isEmpty()) {
        socket->write(reply);
        socket->flush();
    }
}
