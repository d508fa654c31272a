#pragma once

#include "connection/scan_dialogs.h"
#include "scoring_screen/link_seams.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class LinkSupervision;
class LinkTransportFactory;
class TimerHandle;

// Finds a target by itself when the screen has no link. Recovery tries, in phases, the target's
// direct access point, the last target (up to three times, 5 seconds apart), the reachable saved
// default targets and last opens the automatic scan dialog; from then on, while the dialog is
// open and after it closes without a choice, a background poll probes the likely addresses every
// 5 seconds until one answers (the dialog closes by itself once the link is back). All of it only
// while auto-connect is on, and none of it while a wrong target answers at the address (the
// screen's RefusedTargets waits there for the right one; an automatic scan dialog open then
// closes); every wait is followed by a check that the screen is still there and still without a
// link.
class PhasedRecovery : public QObject, public LinkRecovery
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Recovery belongs to the scoring screen's state")
    Q_PROPERTY(int recoveryPhase READ recoveryPhase NOTIFY recoveryPhaseChanged)
    Q_PROPERTY(int recoveryAttempt READ recoveryAttempt NOTIFY recoveryAttemptChanged)
    Q_PROPERTY(bool isAutoScanPopupShowing READ isAutoScanPopupShowing NOTIFY isAutoScanPopupShowingChanged)
    Q_PROPERTY(bool isPolling READ isPolling NOTIFY isPollingChanged)
    Q_PROPERTY(bool backgroundPollRunning READ backgroundPollRunning NOTIFY backgroundPollRunningChanged)

public:
    static constexpr const char *kAccessPoint = "192.168.109.109";
    static constexpr int kAccessPointPort = 10901;
    static constexpr int kLastTargetAttempts = 3;
    static constexpr int kAttemptPauseMs = 5000;
    static constexpr int kPollIntervalMs = 5000;
    static constexpr int kProbeTimeoutMs = 2000;

    // Phases of a recovery run.
    enum Phase { idle = 0, accessPoint = 1, lastTarget = 2, defaultTargets = 3, scanDialog = 4 };

    // `dialogs` may be null (closed at once without a choice); probes go through `transports`.
    PhasedRecovery(LinkSupervision &link, LinkTransportFactory &transports, ScanDialogs *dialogs,
                   QObject *parent = nullptr);
    ~PhasedRecovery() override;

    // LinkRecovery.
    void triggerPhasedRecovery() override;
    void cancelPhasedRecovery() override;
    void stopBackgroundPoll() override;

    void startBackgroundPoll();
    // Whether a TCP connection to the address opens within 2 seconds; nothing is written.
    QCoro::Task<bool> quickTcpCheck(QString address, int port);

    int recoveryPhase() const { return m_phase; }
    int recoveryAttempt() const { return m_attempt; }
    bool isAutoScanPopupShowing() const { return m_isAutoScanPopupShowing; }
    bool isPolling() const { return m_isPolling; }
    bool backgroundPollRunning() const { return m_pollTimer != nullptr; }

signals:
    void recoveryPhaseChanged();
    void recoveryAttemptChanged();
    void isAutoScanPopupShowingChanged();
    void isPollingChanged();
    void backgroundPollRunningChanged();

private:
    QCoro::Task<> executePhasedRecovery(quint64 run);
    // The phases; each completes with whether the next phase follows at once.
    QCoro::Task<bool> tryAccessPoint(quint64 run);
    QCoro::Task<bool> tryLastTarget(quint64 run);
    QCoro::Task<bool> tryDefaultTargets(quint64 run);
    void openScanDialog();
    void recovered();
    QCoro::Task<> showAutoScanPopup(QString message);
    // Starts the poll unless it runs already.
    void keepPolling();
    QCoro::Task<> backgroundPollTick();
    bool waitsAtAWrongTarget() const;
    // False when the run is over: the screen went, a link is up, or a newer run took over.
    bool runGoesOn(quint64 run) const;
    // Schedules the next attempt of this run 5 seconds from now.
    void retryLater(quint64 run);
    // Connects to the address as the run's candidate. True when it failed and the run goes on;
    // false when the link came up (recovery is then over) or the run has ended meanwhile.
    QCoro::Task<bool> tryCandidate(quint64 run, QString address, int port);
    QCoro::Task<bool> reachable(QString address);
    void setPhase(int phase);
    void setAttempt(int attempt);
    void setAutoScanPopupShowing(bool showing);
    void setPolling(bool polling);

    LinkSupervision &m_link;
    LinkTransportFactory &m_transports;
    ScanDialogs *m_dialogs;
    int m_phase = idle;
    int m_attempt = 0;
    bool m_isAutoScanPopupShowing = false;
    bool m_isPolling = false;
    // Counts runs, so a run overtaken by a newer trigger or a cancel stops after its wait.
    quint64 m_run = 0;
    std::unique_ptr<TimerHandle> m_recoveryTimer;
    std::unique_ptr<TimerHandle> m_pollTimer;
    // Counts stops of the poll, so a tick still probing when it stopped neither connects nor
    // touches the next poll's state.
    quint64 m_pollRun = 0;
    // Addresses a probe is open to: a later tick never probes one of them a second time.
    QSet<QString> m_probing;
};
