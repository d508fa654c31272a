#pragma once

#include "data/enums.h"
#include "data/shot.h"
#include "link/device_info.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class LinkShotGate;
class LinkSupervision;
class RefusedTargets;
class TimerHandle;

// Which target each link of the scoring screen is on, and whether the session takes it.
//
// A link's identification opens as the link comes up: the link asks at once for its target's ECHO
// reply (and again after 5 s), and the shots that come meanwhile wait in the shot gate
// (LinkShotGate), however long the reply takes. The reply closes it:
// - a target that can run the session's event (any target, when the session names none) is
//   accepted: the waiting shots go on in their order, later ones at once, and deviceIdentified()
//   follows (the player's settings, the competition check), and the target is saved;
// - a target that cannot is refused (RefusedTargets: the operator is asked once per target): its
//   shots are dropped, now and later, each batch with a line in the message log, and the link
//   lets it go.
// A link that ends before the reply drops the shots that wait. A target that has sent no reply
// kUnansweredMs after its link came up is taken to send none and, away from a refused target's
// address (below), to be the session's target as it is: its shots are filed from then on, the
// waiting ones first. A reply that still comes later
// refuses a target that cannot run the event and drops its shots from then on.
//
// The screen takes a link (shows it connected, starts the clock, runs the handshake) as soon as it
// is up, except at the address where a refused target was met last: there it holds the link until
// the target shows that it is not the refused one, and silence never admits its shots. The link is
// taken (takeLink()) on an ECHO reply of a target that can run the event, or on a name (the reply
// to the link's GET_NAME) that none of the targets refused there has. It is let go with its shots,
// never having been shown, on the ECHO reply of a target that cannot, on the name of a refused
// target (or any name, where the refused one had none), and when kUnansweredMs pass without
// either; a prompt about the refused target stays as it is. The link's end ends the hold too.
class LinkIdentification : public QObject
{
    Q_OBJECT

public:
    // How long after its link came up a target without an ECHO reply is taken to send none (and,
    // at a refused target's address, having said no name either, is let go): as long as the
    // screen waits for a target's first answer before it says that the target does not respond
    // (LinkSupervision::kNoResponseMs), the link having asked twice.
    static constexpr int kUnansweredMs = 40000;

    // `link` and `refusals` must outlive this object.
    LinkIdentification(LinkSupervision &link, RefusedTargets &refusals, QObject *parent = nullptr);
    ~LinkIdentification() override;

    // The link came up at `address`: its identification opens. True when the screen is to hold
    // the link until its target has identified itself (a refused target was met there last).
    bool linkUp(const QString &address);
    // The link ended: the shots still waiting are dropped.
    void linkEnded();
    // The screen holds the current link for its target's identification.
    bool holdsLink() const { return m_held; }
    // Where the link's shots wait for the identification.
    LinkShotGate *shotGate() const { return m_shots; }

signals:
    // The link's shots from a target accepted for this session, in arrival order: the one way
    // they reach the match.
    void shotsAccepted(const QList<Shot> &shots);
    // The target identified itself while the screen has its link and can run the session's event
    // (or the session names none). A refused target gets no such signal.
    void deviceIdentified(const DeviceInfo &info);
    // The held link is to be taken: its target was accepted, or it is taken to send no reply.
    void takeLink();

private:
    void onDeviceInfoChanged();
    void onIncompatibleDevice(const DeviceInfo &info, EventType event);
    // The held link is held no more: true when it was.
    bool releaseHold();
    // kUnansweredMs after the link came up without a reply.
    void onUnanswered();
    // The link's target reported its name (its GET_NAME reply): judged a turn later.
    void onNameReported();
    // A held link's target named: taken when no target refused at the address has that name, let
    // go when one has.
    void judgeName();
    // The held link's target is not taken: its shots are dropped, `line` logged, the link ended.
    void letGo(const QString &line);

    LinkSupervision &m_link;
    RefusedTargets &m_refusals;
    LinkShotGate *m_shots;
    bool m_held = false;
    std::unique_ptr<TimerHandle> m_unansweredTimer;
};
