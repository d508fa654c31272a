/*
 * Joins a transport and a target object within one process, with method calls and signals in place
 * of a socket. Calls from the target to the link are queued on the transport, whereas write()
 * hands its bytes to the target synchronously. The ends point at each other through m_client and
 * m_target: answer() sets both, close() and end() clear them. Queued calls check m_connected or
 * m_closed when they run, so one that arrives after close() does nothing.
 */
#include "link/in_process_link.h"

#include "core/queued_call.h"

void InProcessTarget::send(const QByteArray &bytes)
{
    if (InProcessLinkTransport *client = m_client)
        queueMicrotask(client, [client, bytes] { client->deliver(bytes); });
}

void InProcessTarget::closeClient()
{
    // Clearing m_client right away means a later send() finds no client and a second closeClient()
    // does nothing.
    if (InProcessLinkTransport *client = std::exchange(m_client, nullptr))
        queueMicrotask(client, [client] { client->end(); });
}

void InProcessTarget::failClient(const QString &error)
{
    if (InProcessLinkTransport *client = m_client)
        queueMicrotask(client, [client, error] { client->fail(error); });
}

InProcessLinkNetwork::InProcessLinkNetwork() = default;
InProcessLinkNetwork::~InProcessLinkNetwork() = default;

InProcessTarget &InProcessLinkNetwork::listen(const QString &address, quint16 port)
{
    // A new key gets an empty pointer here, filled below; listening again on the same address
    // returns the existing target with its state.
    auto &target = m_targets[{address, port}];
    if (!target)
        target = std::make_unique<InProcessTarget>();
    return *target;
}

void InProcessLinkNetwork::stopListening(const QString &address, quint16 port)
{
    const auto it = m_targets.find({address, port});
    if (it == m_targets.end())
        return;
    // A link still open to it sees the stream end, as it would when a target is switched off.
    it->second->closeClient();
    // Deletion waits for the event loop, as the target may be emitting a signal right now.
    // release() must come before the erase, or the map would delete the target at once.
    it->second.release()->deleteLater();
    m_targets.erase(it);
}

InProcessTarget *InProcessLinkNetwork::targetAt(const QString &address, quint16 port) const
{
    const auto it = m_targets.find({address, port});
    return it == m_targets.end() ? nullptr : it->second.get();
}

LinkTransport *InProcessLinkNetwork::createTransport(QObject *parent)
{
    return new InProcessLinkTransport(*this, parent);
}

InProcessLinkTransport::InProcessLinkTransport(InProcessLinkNetwork &network, QObject *parent)
    : LinkTransport(parent), m_network(network)
{
}

InProcessLinkTransport::~InProcessLinkTransport()
{
    close();
}

void InProcessLinkTransport::connectToHost(const QString &address, quint16 port)
{
    // Answered in a later event, as a socket's connect is.
    queueMicrotask(this, [this, address, port] { answer(address, port); });
}

void InProcessLinkTransport::answer(const QString &address, quint16 port)
{
    // close() may have run between connectToHost() and this queued call.
    if (m_closed)
        return;
    InProcessTarget *target = m_network.targetAt(address, port);
    if (!target) {
        m_error = QStringLiteral("Connection refused");
        emit errorOccurred(m_error);
        // A listener of errorOccurred() may have called close(), after which no signal may follow.
        if (!m_closed)
            emit disconnected();
        return;
    }
    if (!target->isAnswering())
        return;
    // The older link ends in a later event. By then m_client is this transport, so the older one's
    // end() leaves it in place.
    if (InProcessLinkTransport *older = target->m_client; older && older != this)
        queueMicrotask(older, [older] { older->end(); });
    target->m_client = this;
    m_target = target;
    m_connected = true;
    emit connected();
    // A listener of connected() may have closed the link, which clears m_target.
    if (m_target)
        emit m_target->clientConnected();
}

bool InProcessLinkTransport::write(const QByteArray &bytes)
{
    if (!m_connected || !m_target) {
        m_error = QStringLiteral("The connection is closed");
        return false;
    }
    // Stored before the signal, so a listener that reads receivedBytes() finds these bytes
    // included.
    m_target->m_received += bytes;
    emit m_target->received(bytes);
    return true;
}

void InProcessLinkTransport::close()
{
    // Nothing resets this flag, so a closed transport cannot be opened again.
    m_closed = true;
    m_connected = false;
    if (m_target && m_target->m_client == this)
        m_target->m_client = nullptr;
    m_target = nullptr;
}

void InProcessLinkTransport::deliver(const QByteArray &bytes)
{
    if (m_connected)
        emit bytesReceived(bytes);
}

void InProcessLinkTransport::end()
{
    if (!m_connected)
        return;
    // The state is cleared before the signal, so listeners see isConnected() as false and a second
    // queued end() returns early.
    m_connected = false;
    if (m_target && m_target->m_client == this)
        m_target->m_client = nullptr;
    m_target = nullptr;
    emit disconnected();
}

void InProcessLinkTransport::fail(const QString &error)
{
    if (!m_connected)
        return;
    // Only the error is reported here; the stream stays up until end() or close().
    m_error = error;
    emit errorOccurred(error);
}
