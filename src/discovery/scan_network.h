#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// The UDP socket of one scan: bound to any IPv4 address on a port the system picks, with
// broadcast allowed. Replies arrive through datagramReceived().
class DiscoverySocket : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Binds and starts listening; false with `error` set when that fails.
    virtual bool open(QString *error) = 0;
    // Sends one datagram; false when the address does not parse or the send fails.
    virtual bool send(const QByteArray &payload, const QString &address, quint16 port) = 0;
    virtual void close() = 0;

signals:
    void datagramReceived(const QByteArray &datagram, const QString &sender);
    void errorOccurred(const QString &error);
};

// What a scan needs of the host: its IPv4 addresses and a UDP socket. The application reads the
// real interfaces; a test names the test network's own addresses.
class ScanNetwork
{
public:
    virtual ~ScanNetwork() = default;
    // The host's IPv4 addresses in dotted form, in interface order, loopback and link-local left
    // out. Throws std::runtime_error when the interfaces cannot be listed.
    virtual QStringList localAddresses() = 0;
    // A new, unopened socket owned by `parent`.
    virtual DiscoverySocket *createDiscoverySocket(QObject *parent) = 0;
};
