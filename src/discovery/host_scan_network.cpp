/*
 * Gives the scanner its view of the real host: the IPv4 addresses it holds, and a UDP socket
 * behind the DiscoverySocket interface. The socket must be opened before it can receive replies;
 * each datagram is then passed on with its sender as text. Failures to open or send are returned
 * as false, while a failed interface listing is thrown.
 */
#include "discovery/host_scan_network.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

#include <stdexcept>

namespace {

class UdpDiscoverySocket final : public DiscoverySocket
{
public:
    explicit UdpDiscoverySocket(QObject *parent) : DiscoverySocket(parent), m_socket(new QUdpSocket(this))
    {
        connect(m_socket, &QUdpSocket::readyRead, this, &UdpDiscoverySocket::readPending);
        connect(m_socket, &QUdpSocket::errorOccurred, this,
                [this] { emit errorOccurred(m_socket->errorString()); });
    }

    bool open(QString *error) override
    {
        // Port 0 lets the system pick a free port; replies come back to that port.
        if (!m_socket->bind(QHostAddress::AnyIPv4, 0)) {
            *error = m_socket->errorString();
            return false;
        }
        return true;
    }

    bool send(const QByteArray &payload, const QString &address, quint16 port) override
    {
        QHostAddress host;
        if (!host.setAddress(address) || host.protocol() != QAbstractSocket::IPv4Protocol)
            return false;
        // writeDatagram() gives -1 on failure, so a failed or short write both count as not sent.
        return m_socket->writeDatagram(payload, host, port) == payload.size();
    }

    void close() override { m_socket->close(); }

private:
    void readPending()
    {
        // Drained in a loop, since one readyRead() may stand for several waiting datagrams.
        while (m_socket->hasPendingDatagrams()) {
            const QNetworkDatagram datagram = m_socket->receiveDatagram();
            QHostAddress sender = datagram.senderAddress();
            bool isV4 = false;
            const quint32 v4 = sender.toIPv4Address(&isV4);
            emit datagramReceived(datagram.data(), isV4 ? QHostAddress(v4).toString() : sender.toString());
        }
    }

    QUdpSocket *m_socket;
};

} // namespace

QStringList HostScanNetwork::localAddresses()
{
    if (!m_givenAddresses.isEmpty())
        return m_givenAddresses;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    if (interfaces.isEmpty())
        throw std::runtime_error("no network interfaces could be listed");
    QStringList addresses;
    for (const QNetworkInterface &interface : interfaces) {
        if (interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            // Link-local addresses (169.254.x.x) are left out too.
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()
                && !address.isLinkLocal())
                addresses << address.toString();
        }
    }
    return addresses;
}

DiscoverySocket *HostScanNetwork::createDiscoverySocket(QObject *parent)
{
    return new UdpDiscoverySocket(parent);
}
