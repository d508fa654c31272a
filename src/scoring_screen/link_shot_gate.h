#pragma once

#include "data/shot.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The one way the link's shots reach the match: a shot is handed on only from a link whose target
// the screen has accepted for this session. Each link starts out waiting for its target's
// identification (LinkIdentification says when it ends and how); the shots that come meanwhile
// wait with it, however long that takes, also while the screen holds the link. The
// target accepted, the waiting shots go on in their order and every later shot of the link at
// once, also one read before the link ended. The target refused, or the link ended before it was
// accepted, the waiting shots and every later one of that link are dropped with a line in the
// message log. So a probe of a wrong target, a link held at a refused target's address and a
// refused target never file, show or count a shot, whenever their identification comes.
//
// At most kMaxWaitingShots shots wait for one link; the ones beyond are dropped as they come, with
// a line in the message log, so a flood from a target that does not identify itself takes no more
// memory than that.
class LinkShotGate : public QObject
{
    Q_OBJECT

public:
    // Well beyond a session's shots with a long sighting (a target has replayed 20,000 sighting
    // shots in one write as its link came up, before its ECHO reply): such a burst waits whole for
    // the reply, and a flood still takes a few MiB at most.
    static constexpr qsizetype kMaxWaitingShots = 100000;

    explicit LinkShotGate(QObject *parent = nullptr);
    ~LinkShotGate() override;

    // Link `link` came up: its shots wait for its target's identification.
    void linkUp(quint64 link);
    // The current link's target is accepted: the waiting shots go on, later ones at once.
    void accept();
    // The current link's target is refused: its shots are dropped, now and later.
    void refuse();
    // The current link ended: the shots still waiting are dropped.
    void linkEnded();
    bool isWaiting() const { return m_state == State::waiting; }
    // How many shots wait for the current link's target.
    qsizetype waitingCount() const { return m_waiting.size(); }
    // Shots the link read on link `link`.
    void offer(const QList<Shot> &shots, quint64 link);

signals:
    // Shots of an accepted target, in arrival order.
    void shotsAccepted(const QList<Shot> &shots);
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
};
