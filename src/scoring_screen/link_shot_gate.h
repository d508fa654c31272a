#pragma once

#include "data/shot.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class TimerHandle;

// The one way the link's shots reach the match: a shot is handed on only from a link whose target
// the screen has accepted for this session. Each link starts out waiting for its target to
// identify itself (its ECHO reply); the shots that come meanwhile wait with it. The target
// accepted (it can run the session's event, or it sent no reply within kIdentityWaitMs and the
// screen took the link as it is), the waiting shots go on in their order and every later shot of
// the link at once, also one read before the link ended. The target refused, or the link ended
// before it was accepted, the waiting shots and every later one of that link are dropped with a
// line in the message log. So a probe of a wrong target, a link held at a refused target's
// address and a refused target never file, show or count a shot.
class LinkShotGate : public QObject
{
    Q_OBJECT

public:
    // How long a link waits for its target's ECHO reply (the link asks at once and again after
    // 5 s) before it is taken as it is.
    static constexpr int kIdentityWaitMs = 10000;

    explicit LinkShotGate(QObject *parent = nullptr);
    ~LinkShotGate() override;

    // Link `link` came up: its target is to identify itself (identityWaitOver() after
    // kIdentityWaitMs when it does not).
    void linkUp(quint64 link);
    // The current link's target is accepted: the waiting shots go on.
    void accept();
    // The current link's target is refused: its shots are dropped, now and later.
    void refuse();
    // The current link ended: the shots still waiting are dropped.
    void linkEnded();
    bool isWaiting() const { return m_state == State::waiting; }
    // Shots the link read on link `link`.
    void offer(const QList<Shot> &shots, quint64 link);

signals:
    // Shots of an accepted target, in arrival order.
    void shotsAccepted(const QList<Shot> &shots);
    // The current link's target sent no identification in time.
    void identityWaitOver();
    // A line for the message log.
    void logLine(const QString &line);

private:
    enum class State { noLink, waiting, accepted, refused };
    void drop(qsizetype count, const QString &why);

    State m_state = State::noLink;
    quint64 m_link = 0;
    // The last link whose target was accepted: its late shots still go on after it ended.
    std::optional<quint64> m_acceptedLink;
    QList<Shot> m_waiting;
    std::unique_ptr<TimerHandle> m_identityTimer;
};
