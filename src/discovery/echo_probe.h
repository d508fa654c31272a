#pragma once

#include "discovery/discovered_device.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class Clock;
class LinkTransport;
class LinkTransportFactory;
class TimerHandle;

// One TCP probe of an address: connects to the link port, sends {"ECHO":1} and reads the reply
// object from the chunks as they come, joined. It ends once, in finished(), and stops its
// transport then; what arrives after that is ignored.
class EchoProbe final : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        int connectMs = 500;
        int replyWaitMs = 2'000;
        int maxReplyBytes = 16 * 1024;
        // A range probe lists a target that accepted the connection but gave no reply (closed, or
        // silent for the reply wait) as a basic entry; a known probe gives nothing then.
        bool basicEntryWhenSilent = true;
    };

    enum class Outcome {
        answered, // `device` is the ECHO find
        basic,    // `device` is a basic entry
        none,     // no connection, an error, or silence where no basic entry is made
        rejected, // the reply could not be read; `error` says why
    };
    struct Result
    {
        Outcome outcome = Outcome::none;
        std::optional<DiscoveredDevice> device;
        QString error;
    };

    EchoProbe(LinkTransportFactory &transports, Clock &clock, QString ip, quint16 port, Settings settings,
              QObject *parent = nullptr);
    ~EchoProbe() override;

    void start();
    const QString &ip() const { return m_ip; }
    bool isFinished() const { return m_finished; }

signals:
    // The connect attempt ended, whether it succeeded or not (a range probe's slot is then free).
    void connectEnded();
    void finished(const EchoProbe::Result &result);

private:
    void onConnected();
    void onBytes(const QByteArray &bytes);
    void onClosed();
    void onError(const QString &error);
    void endConnect();
    void finish(Result result);
    Result silentResult(const char *why) const;

    Clock &m_clock;
    QString m_ip;
    quint16 m_port;
    Settings m_settings;
    QPointer<LinkTransport> m_transport;
    std::unique_ptr<TimerHandle> m_timer;
    QByteArray m_reply;
    bool m_connecting = true;
    bool m_connected = false;
    bool m_finished = false;
};
