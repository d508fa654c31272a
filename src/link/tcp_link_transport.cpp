/*
 * Carries a byte stream over a TCP socket and turns the socket's signals into the transport's own.
 * Incoming bytes go through readAvailable, which setReceiving can pause; an end of stream met
 * while paused is kept in m_endPending and reported after the last bytes. Once close() has run,
 * the transport sends and reports nothing more.
 */
#include "link/tcp_link_transport.h"

#include <QTcpSocket>

TcpLinkTransport::TcpLinkTransport(QObject *parent) : LinkTransport(parent), m_socket(new QTcpSocket(this))
{
    QObject::connect(m_socket, &QTcpSocket::connected, this, [this] {
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_wasConnected = true;
        emit connected();
    });
    QObject::connect(m_socket, &QTcpSocket::readyRead, this, &TcpLinkTransport::readAvailable);
    QObject::connect(m_socket, &QTcpSocket::errorOccurred, this,
                     [this](QAbstractSocket::SocketError error) { onSocketError(int(error)); });
    QObject::connect(m_socket, &QTcpSocket::stateChanged, this,
                     [this](QAbstractSocket::SocketState state) { onStateChanged(int(state)); });
    QObject::connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        // Whatever the target sent before closing goes first.
        readAvailable();
        if (!m_receiving) {
            m_endPending = true;
            return;
        }
        if (!m_closed)
            emit disconnected();
    });
    // With a bounded buffer, a paused reader makes the socket stop taking data, and TCP then slows
    // the sender instead of memory growing.
    m_socket->setReadBufferSize(kReadBufferBytes);
}

TcpLinkTransport::~TcpLinkTransport()
{
    close();
}

void TcpLinkTransport::connectToHost(const QString &address, quint16 port)
{
    m_socket->connectToHost(address, port);
}

// True means the socket has taken the bytes, not that the target has them; flush sends what it can
// without blocking.
bool TcpLinkTransport::write(const QByteArray &bytes)
{
    if (m_closed || m_socket->write(bytes) < 0)
        return false;
    m_socket->flush();
    return true;
}

void TcpLinkTransport::close()
{
    if (m_closed)
        return;
    m_closed = true;
    // Cut before the abort, so a close from this side emits no disconnected().
    m_socket->disconnect(this);
    m_socket->abort();
}

bool TcpLinkTransport::isConnected() const
{
    return !m_closed && m_socket->state() == QAbstractSocket::ConnectedState;
}

QString TcpLinkTransport::errorString() const
{
    return m_closed ? QStringLiteral("The connection is closed") : m_socket->errorString();
}

void TcpLinkTransport::setReceiving(bool receiving)
{
    if (m_receiving == receiving)
        return;
    m_receiving = receiving;
    if (!receiving)
        return;
    // What waited goes on in a later event, then the end of the stream if it came meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this] {
            readAvailable();
            // A slot may have paused or closed the transport during the read, so both are tested
            // again. Clearing the flag first keeps a second queued call from reporting the same
            // end.
            if (m_receiving && m_endPending && !m_closed && m_socket->bytesAvailable() == 0) {
                m_endPending = false;
                emit disconnected();
            }
        },
        Qt::QueuedConnection);
}

void TcpLinkTransport::readAvailable()
{
    // A slot of bytesReceived may delete this object, so the guard is tested before any member.
    const QPointer<TcpLinkTransport> self(this);
    while (self && !m_closed && m_receiving && m_socket->bytesAvailable() > 0) {
        const QByteArray bytes = m_socket->read(kReadChunkBytes);
        if (bytes.isEmpty())
            break;
        emit bytesReceived(bytes);
    }
}

void TcpLinkTransport::onStateChanged(int state)
{
    // A stream that was up ends through QTcpSocket::disconnected; this is an open that failed.
    if (state == QAbstractSocket::UnconnectedState && !m_wasConnected)
        emit disconnected();
}

void TcpLinkTransport::onSocketError(int error)
{
    // The target closing a live stream is reported by disconnected(), after its last bytes.
    if (error == QAbstractSocket::RemoteHostClosedError && m_wasConnected)
        return;
    // Reached by failed opens and by errors on a live stream other than the target's close.
    emit errorOccurred(m_socket->errorString());
}
