#pragma once

#include "link/link_transport.h"

#include <QPointer>

#include <map>
#include <memory>
#include <utility>

class InProcessLinkTransport;

// The target end of an in-process link: sees what the link writes and sends to it. It serves one
// link at a time; a newer connect takes the place of the older one.
class InProcessTarget : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool hasClient() const { return bool(m_client); }
    // What the link wrote, in order.
    QByteArray receivedBytes() const { return m_received; }
    void clearReceived() { m_received.clear(); }

    // Sends bytes to the link; they arrive in a later event, as a socket read would.
    void send(const QByteArray &bytes);
    // Ends the stream from the target's side: the link reads what was sent first, then the end.
    void closeClient();
    // A failure of the link's stream, reported to the link with `error`.
    void failClient(const QString &error);
    // False: connects are left unanswered, so only the link's own time-out ends them.
    void setAnswering(bool answering) { m_answering = answering; }
    bool isAnswering() const { return m_answering; }

signals:
    void clientConnected();
    void received(const QByteArray &bytes);

private:
    friend class InProcessLinkTransport;

    QPointer<InProcessLinkTransport> m_client;
    QByteArray m_received;
    bool m_answering = true;
};

// Targets reachable without a network, and the factory of the transports that reach them: fast
// tests give it to the connection handler in place of the TCP factory. A connect to an address
// where no target listens is refused. The network outlives the transports it made.
class InProcessLinkNetwork final : public LinkTransportFactory
{
public:
    InProcessLinkNetwork();
    ~InProcessLinkNetwork() override;

    // The target at address:port, made on first use.
    InProcessTarget &listen(const QString &address, quint16 port);
    // Takes the target at address:port away; a link open to it sees the stream end.
    void stopListening(const QString &address, quint16 port);
    InProcessTarget *targetAt(const QString &address, quint16 port) const;

    LinkTransport *createTransport(QObject *parent) override;

private:
    std::map<std::pair<QString, quint16>, std::unique_ptr<InProcessTarget>> m_targets;
};

// The link's end of an in-process stream.
class InProcessLinkTransport final : public LinkTransport
{
    Q_OBJECT

public:
    InProcessLinkTransport(InProcessLinkNetwork &network, QObject *parent);
    ~InProcessLinkTransport() override;

    void connectToHost(const QString &address, quint16 port) override;
    bool write(const QByteArray &bytes) override;
    void close() override;
    bool isConnected() const override { return m_connected; }
    QString errorString() const override { return m_error; }

private:
    friend class InProcessTarget;

    void answer(const QString &address, quint16 port);
    void deliver(const QByteArray &bytes);
    void end();
    void fail(const QString &error);

    InProcessLinkNetwork &m_network;
    QPointer<InProcessTarget> m_target;
    bool m_connected = false;
    bool m_closed = false;
    QString m_error;
};
