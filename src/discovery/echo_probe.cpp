/*
 * Asks one address over TCP whether it is a target, and turns whatever happens into a single
 * Result. start() arms the connect timer and opens the transport; a connection sends the ECHO
 * request and swaps in the reply timer; incoming chunks are joined in m_reply until one JSON
 * object is complete. Timeouts, closes, errors and replies meet in finish(), where m_finished lets
 * only the first ending through. connectEnded() goes out before finished(), so an owner that
 * limits parallel connects gets the slot back first.
 */
#include "discovery/echo_probe.h"

#include "core/clock.h"
#include "data/bounded_json.h"
#include "discovery/log_category.h"
#include "link/json_framer.h"
#include "link/link_transport.h"

#include <QStringDecoder>

#include <nlohmann/json.hpp>

namespace {

void probeLogLine(const QString &line)
{
    qCDebug(lcDiscovery).noquote() << QStringLiteral("[NetworkScan] ") + line;
}

} // namespace

EchoProbe::EchoProbe(LinkTransportFactory &transports, Clock &clock, QString ip, quint16 port, Settings settings,
                     QObject *parent)
    : QObject(parent), m_clock(clock), m_ip(std::move(ip)), m_port(port), m_settings(settings),
      m_transport(transports.createTransport(this))
{
    connect(m_transport, &LinkTransport::connected, this, &EchoProbe::onConnected);
    connect(m_transport, &LinkTransport::bytesReceived, this, &EchoProbe::onBytes);
    connect(m_transport, &LinkTransport::disconnected, this, &EchoProbe::onClosed);
    connect(m_transport, &LinkTransport::errorOccurred, this, &EchoProbe::onError);
}

EchoProbe::~EchoProbe()
{
    if (m_transport) {
        // Signals are cut before close(), so a disconnected() raised by closing cannot reach a
        // slot of an object that is being destroyed.
        m_transport->disconnect(this);
        m_transport->close();
    }
}

void EchoProbe::start()
{
    // Armed before connecting: if the transport fails at once, finish() finds this timer and drops
    // it.
    m_timer = m_clock.singleShot(m_settings.connectMs, [this] {
        probeLogLine(QStringLiteral("Probe connect to %1 timed out").arg(m_ip));
        finish({});
    });
    m_transport->connectToHost(m_ip, m_port);
}

void EchoProbe::endConnect()
{
    if (!m_connecting)
        return;
    // Cleared before the signal, so connectEnded() goes out once even if a slot leads back here.
    m_connecting = false;
    emit connectEnded();
}

void EchoProbe::onConnected()
{
    if (m_finished)
        return;
    m_connected = true;
    endConnect();
    // The same handle held the connect timeout, which this replaces with the reply wait.
    m_timer = m_clock.singleShot(m_settings.replyWaitMs, [this] { finish(silentResult("timeout")); });
    if (!m_transport->write(QByteArrayLiteral(R"({"ECHO":1})")))
        onError(m_transport->errorString());
}

void EchoProbe::onBytes(const QByteArray &bytes)
{
    if (m_finished)
        return;
    m_reply += bytes;
    if (m_reply.size() > m_settings.maxReplyBytes) {
        finish({Outcome::rejected, std::nullopt,
                QStringLiteral("reply longer than %1 bytes").arg(m_settings.maxReplyBytes)});
        return;
    }
    // The whole buffer is decoded anew for each chunk, because a chunk may end in the middle of a
    // multi-byte character.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(m_reply);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    // A reply is one JSON object; text before it is no reply at all.
    if (trimmed.front() != QLatin1Char('{')) {
        finish({Outcome::rejected, std::nullopt, QStringLiteral("reply is not a JSON object")});
        return;
    }
    JsonFramer framer;
    const QStringList objects = framer.append(trimmed);
    if (objects.isEmpty())
        return; // the object goes on in a later chunk
    if (decoder.hasError()) {
        finish({Outcome::rejected, std::nullopt, QStringLiteral("reply is not UTF-8 text")});
        return;
    }
    const auto reply = BoundedJson::parseOrDiscarded<nlohmann::ordered_json>(objects.first().toStdString());
    if (reply.is_discarded() || !reply.is_object()) {
        finish({Outcome::rejected, std::nullopt, QStringLiteral("reply is not a JSON object")});
        return;
    }
    const DiscoveryReply::EchoResult echo = DiscoveryReply::parseEcho(reply, m_ip, m_clock.now());
    if (!echo.device) {
        finish({Outcome::rejected, std::nullopt, echo.error});
        return;
    }
    finish({Outcome::answered, echo.device->copyWith(m_port), QString()});
}

void EchoProbe::onClosed()
{
    if (m_finished)
        return;
    endConnect();
    // A close after connecting counts as silence even when part of a reply had come; a close
    // before it gives no entry.
    finish(m_connected ? silentResult("closed") : Result{});
}

void EchoProbe::onError(const QString &error)
{
    if (m_finished)
        return;
    probeLogLine(QStringLiteral("Probe socket error for %1: %2").arg(m_ip, error));
    endConnect();
    finish({});
}

EchoProbe::Result EchoProbe::silentResult(const char *why) const
{
    if (!m_settings.basicEntryWhenSilent)
        return {};
    probeLogLine(QStringLiteral("TCP probe %1: %2, adding basic entry").arg(m_ip, QLatin1String(why)));
    return {Outcome::basic, DiscoveredDevice::basicEntry(m_ip, m_clock.now()).copyWith(m_port), QString()};
}

void EchoProbe::finish(Result result)
{
    if (m_finished)
        return;
    // Set before the signal and the close below, either of which may lead back into this class.
    m_finished = true;
    m_timer.reset();
    endConnect();
    if (m_transport) {
        m_transport->disconnect(this);
        m_transport->close();
        m_transport->deleteLater();
    }
    // Sent last, when the timer and transport are already released.
    emit finished(result);
}
