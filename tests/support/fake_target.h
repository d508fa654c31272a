#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <utility>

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

    // Writes `data` to every connected client, in one write.
    void send(const QByteArray &data);
    // Writes `data` to every client in pieces of the given sizes, flushing between them.
    void sendSplit(const QByteArray &data, const QList<int> &pieceSizes);
    // Closes every client connection from the target's side.
    void closeClients();

    int clientCount() const;
    // Waits (processing events) until a client is connected.
    bool waitForClient(int timeoutMs = 5000);
    // Waits until the received data as a whole contains `needle`.
    bool waitForReceived(const QByteArray &needle, int timeoutMs = 5000);

    const QList<Received> &received() const { return m_received; }
    QByteArray receivedBytes() const;
    void clearReceived() { m_received.clear(); }

signals:
    void clientConnected();
    void dataReceived(const QByteArray &data);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);

    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_clients;
    QList<std::pair<QByteArray, QByteArray>> m_replies;
    std::function<QByteArray(const QByteArray &)> m_responder;
    QList<Received> m_received;
};
