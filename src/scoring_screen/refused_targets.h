#pragma once

#include "data/enums.h"
#include "link/device_info.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class LinkSupervision;
class TimerHandle;

// The targets the scoring screen refused because they cannot run the session's event, and the
// wait for the right target at the address where a refused one answers.
//
// A refusal is kept per target (its model, name and serial number), never per address: the
// operator is asked once per target, and the same target is let go quietly wherever it is met
// again, while any other target is taken. At the address where a refused target was met last, a
// link is taken only once its target has shown that it is not a refused one: by an ECHO reply it
// is accepted at, or by a name none of the targets refused there has (LinkIdentification). A
// target that stays silent there is let go after LinkIdentification::kUnansweredMs, its shots
// with it, the link never taken.
//
// Once a refused target has been let go, the screen waits for the right target at its address:
// recovery and its poll stay away from it, and every kProbeIntervalMs the address is connected
// to once. A probe's link sends the target the link's ECHO request (again 5 s on without a reply)
// and, 10 s on without a name, its GET_NAME request, nothing else (the player's settings go only
// to a target that was taken). The wait ends when a probe finds another target there, which is
// then taken; when a probe finds nothing listening, after which recovery looks for the target as
// after any drop; and when the operator asks for a connect, which forgets every refusal.
class RefusedTargets : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isWaiting READ isWaiting NOTIFY waitingChanged)

public:
    static constexpr int kProbeIntervalMs = 15000;

    explicit RefusedTargets(LinkSupervision &link, QObject *parent = nullptr);
    ~RefusedTargets() override;

    // The target as a refusal remembers it: its model, name and serial number.
    static QString identity(const DeviceInfo &info);
    bool isRefused(const DeviceInfo &info) const;

    // A refused target was met at `address` last: a link there waits for its target to identify
    // itself before the screen takes it.
    bool wasMetAt(const QString &address) const;
    // A target named `name` at `address` is none of the targets refused there: each of those
    // said its name, and none said this one.
    bool nameShowsAnotherTarget(const QString &address, const QString &name) const;
    // The identified target at `address` cannot run `event`: it is remembered (targetRefused()
    // the first time) and the wait at the address begins. False when it was refused before.
    bool refuse(const DeviceInfo &info, EventType event, const QString &address, int port);
    // The screen took a link at `address`: no refused target is there any more, and the wait ends.
    void linkTaken(const QString &address);
    // A connect the operator asked for: every refusal and the wait are forgotten.
    void forget();

    bool isWaiting() const { return m_waiting.has_value(); }
    // Where the screen waits, and the refused target met there ("Range 3", else its model's
    // label); empty while not waiting.
    QString waitingAddress() const { return m_waiting ? m_waiting->address : QString(); }
    QString waitingTargetName() const { return m_waiting ? m_waiting->targetName : QString(); }
    // The identity of the refused target met there (identity()); empty while not waiting.
    QString waitingIdentity() const { return m_waiting ? m_waiting->identity : QString(); }

signals:
    // The wait began or ended, or another refused target is met at its address.
    void waitingChanged();
    // A target was refused for the first time: the operator is told once.
    void targetRefused(const DeviceInfo &info, EventType event);

private:
    struct Waiting
    {
        QString address;
        int port = 0;
        QString targetName;
        QString identity;
    };
    void startWaiting(Waiting waiting);
    void stopWaiting();
    QCoro::Task<> probe();

    LinkSupervision &m_link;
    // Each refused target's identity, with the address it was met at last (empty once another
    // target was taken there).
    QHash<QString, QString> m_refused;
    std::optional<Waiting> m_waiting;
    std::unique_ptr<TimerHandle> m_probeTimer;
    bool m_probing = false;
};
