#pragma once

#include "link/link_transport.h"

#include <QPointer>

class QTcpSocket;

// The link over TCP: the application's transport.
class TcpLinkTransport final : public LinkTransport
{
    Q_OBJECT

public:
    // Bytes taken from the socket per read, so one huge burst is handed on in bounded pieces.
    static constexpr qint64 kReadChunkBytes = 16 * 1024;
    // What the socket takes from the system ahead of the reads; beyond it the target waits.
    static constexpr qint64 kReadBufferBytes = 256 * 1024;

    explicit TcpLinkTransport(QObject *parent = nullptr);
    ~TcpLinkTransport() override;

    void connectToHost(const QString &address, quint16 port) override;
    bool write(const QByteArray &bytes) override;
    void close() override;
    bool isConnected() const override;
    QString errorString() const override;
    void setReceiving(bool receiving) override;

private:
    void readAvailable();
    void onStateChanged(int state);
    void onSocketError(int error);

    QTcpSocket *m_socket = nullptr;
    bool m_wasConnected = false;
    bool m_closed = false;
    bool m_receiving = true;
    // The stream ended while receiving was stopped: reported once what came first is handed on.
    bool m_endPending = false;
};

class TcpLinkTransportFactory final : public LinkTransportFactory
{
public:
    LinkTransport *createTransport(QObject *parent) override { return new TcpLinkTransport(parent); }
};
