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
    static constexpr qint64 kReadChunkBytes = 64 * 1024;

    explicit TcpLinkTransport(QObject *parent = nullptr);
    ~TcpLinkTransport() override;

    void connectToHost(const QString &address, quint16 port) override;
    bool write(const QByteArray &bytes) override;
    void close() override;
    bool isConnected() const override;
    QString errorString() const override;

private:
    void readAvailable();
    void onStateChanged(int state);
    void onSocketError(int error);

    QTcpSocket *m_socket = nullptr;
    bool m_wasConnected = false;
    bool m_closed = false;
};

class TcpLinkTransportFactory final : public LinkTransportFactory
{
public:
    LinkTransport *createTransport(QObject *parent) override { return new TcpLinkTransport(parent); }
};
