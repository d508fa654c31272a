/*
 * Gives discovery tests a scripted scan network and scripted link transports in place of real
 * sockets. Tests fill in addresses, failure flags and per-address scripts beforehand; the code
 * under test then creates sockets and transports through the two factories, which record what was
 * sent and connected to. Datagram replies are emitted when the test calls reply(), while transport
 * events are queued and arrive after the call that caused them. Sockets and transports refer back
 * to their factory, so the factory must outlive them.
 */
#pragma once

#include "core/queued_call.h"
#include "discovery/scan_network.h"
#include "link/link_transport.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <stdexcept>
#include <utility>

// A scan network without a network: the host addresses a test names, and a UDP socket that
// records every datagram and lets the test deliver replies.
class ScriptedDiscoverySocket final : public DiscoverySocket
{
public:
    // Records into the network's own list, so the entries remain after the socket is gone.
    ScriptedDiscoverySocket(QList<std::pair<QString, quint16>> &sent, QObject *parent)
        : DiscoverySocket(parent), sent(sent)
    {
    }
    bool open(QString *error) override
    {
        if (failOpen)
            *error = QStringLiteral("Address in use");
        return !failOpen;
    }
    // Reports success and records even after close() or a failed open(), so a test must check
    // those flags itself.
    bool send(const QByteArray &payload, const QString &address, quint16 port) override
    {
        sent << std::make_pair(address, port);
        lastPayload = payload;
        return true;
    }
    void close() override { closed = true; }
    // Emits within the test's own call and does not look at `closed`, so a reply can also arrive
    // after closing.
    void reply(const QByteArray &datagram, const QString &sender) { emit datagramReceived(datagram, sender); }

    bool failOpen = false;
    bool closed = false;
    QList<std::pair<QString, quint16>> &sent;
    QByteArray lastPayload;
};

class ScriptedScanNetwork final : public ScanNetwork
{
public:
    QStringList localAddresses() override
    {
        if (failInterfaces)
            throw std::runtime_error("no interfaces");
        return addresses;
    }
    DiscoverySocket *createDiscoverySocket(QObject *parent) override
    {
        socket = new ScriptedDiscoverySocket(sent, parent);
        // The flag is copied at creation; setting it on the network later affects only the next
        // socket.
        socket->failOpen = failOpen;
        return socket;
    }

    QStringList addresses;
    bool failInterfaces = false;
    bool failOpen = false;
    // Points to the latest socket only, and turns null once that socket is destroyed.
    QPointer<ScriptedDiscoverySocket> socket;
    // Every datagram any socket sent: destination and port.
    QList<std::pair<QString, quint16>> sent;
};

// Transports whose targets a test scripts per address: every connect is recorded; an address
// without a script never answers (only the prober's own time-out ends it).
class ScriptedTransports final : public LinkTransportFactory
{
public:
    struct Script
    {
        bool accept = true;
        QList<QByteArray> replyChunks; // sent in order after the ECHO request
        bool closeAfterReply = false;
    };

    class Transport final : public LinkTransport
    {
    public:
        Transport(ScriptedTransports &owner, QObject *parent) : LinkTransport(parent), m_owner(owner) {}
        void connectToHost(const QString &address, quint16 port) override
        {
            m_owner.connects << std::make_pair(address, port);
            if (!m_owner.scripts.contains(address))
                return;
            // A copy, so editing the scripts after this call does not change a connection already
            // under way.
            const Script script = m_owner.scripts.value(address);
            // Queued so that no signal fires before connectToHost() has returned to its caller.
            queueMicrotask(this, [this, script] {
                if (!script.accept) {
                    emit errorOccurred(QStringLiteral("Connection refused"));
                    emit disconnected();
                    return;
                }
                // The state and the script are set before the signal, because a slot may write
                // straight from connected() and would otherwise be refused or get no reply.
                m_up = true;
                m_script = script;
                emit connected();
            });
        }
        bool write(const QByteArray &bytes) override
        {
            if (!m_up)
                return false;
            // Only a write that holds the whole word triggers the script; other bytes are accepted
            // without an answer.
            if (bytes.contains("ECHO")) {
                // Each chunk is queued on its own, so the receiver sees separate pieces and has to
                // join them.
                for (const QByteArray &chunk : std::as_const(m_script.replyChunks))
                    queueMicrotask(this, [this, chunk] {
                        // Checked again on delivery: a close() between two chunks drops the rest.
                        if (m_up)
                            emit bytesReceived(chunk);
                    });
                // Queued after the chunks, so the disconnect follows the last of them.
                if (m_script.closeAfterReply)
                    queueMicrotask(this, [this] {
                        if (m_up) {
                            m_up = false;
                            emit disconnected();
                        }
                    });
            }
            return true;
        }
        // Emits no disconnected(); that signal comes only from a refusal or a scripted close.
        void close() override { m_up = false; }
        bool isConnected() const override { return m_up; }
        QString errorString() const override { return QStringLiteral("closed"); }

    private:
        ScriptedTransports &m_owner;
        Script m_script;
        bool m_up = false;
    };

    LinkTransport *createTransport(QObject *parent) override { return new Transport(*this, parent); }

    QHash<QString, Script> scripts;
    QList<std::pair<QString, quint16>> connects;

    // Keeps the order of the connects and any repeats, so a test can also see retries.
    QStringList connectedAddresses() const
    {
        QStringList addresses;
        for (const auto &[address, port] : connects)
            addresses << address;
        return addresses;
    }
};
