/*
 * Sorts each batch of shots by its link number: passed on for the last accepted link, queued for
 * the current link while it waits, otherwise dropped with a log line. linkUp() opens the wait;
 * accept(), refuse() or linkEnded() closes it and empties the queue. The accepted number is kept
 * apart from the state, so it outlasts linkEnded().
 */
#include "scoring_screen/link_shot_gate.h"

#include <algorithm>
#include <utility>

LinkShotGate::LinkShotGate(QObject *parent) : QObject(parent) {}

LinkShotGate::~LinkShotGate() = default;

void LinkShotGate::linkUp(quint64 link)
{
    linkEnded();
    m_state = State::waiting;
    m_link = link;
}

void LinkShotGate::accept()
{
    if (m_state != State::waiting)
        return;
    m_state = State::accepted;
    m_acceptedLink = m_link;
    // State and queue are settled before the signal goes out, so a slot that calls back in finds
    // the queue empty and the link accepted.
    const QList<Shot> waiting = std::exchange(m_waiting, {});
    if (!waiting.isEmpty())
        emit shotsAccepted(waiting);
}

void LinkShotGate::refuse()
{
    if (m_state != State::waiting && m_state != State::accepted)
        return;
    if (m_state == State::accepted)
        m_acceptedLink.reset(); // a later identification that refuses the target
    m_state = State::refused;
    drop(std::exchange(m_waiting, {}).size(), QStringLiteral("the target cannot run this session's event"));
}

void LinkShotGate::linkEnded()
{
    if (m_state == State::waiting)
        drop(std::exchange(m_waiting, {}).size(), QStringLiteral("the link ended before the target said which it is"));
    m_state = State::noLink;
}

void LinkShotGate::offer(const QList<Shot> &shots, quint64 link)
{
    if (shots.isEmpty())
        return;
    if (m_acceptedLink == link) {
        emit shotsAccepted(shots);
        return;
    }
    if (link == m_link && m_state == State::waiting) {
        // With 99,990 waiting, a batch of 25 has room for 10: its first 10 are queued, 15 dropped.
        const qsizetype room = kMaxWaitingShots - m_waiting.size();
        m_waiting.append(shots.first(std::min(room, shots.size())));
        if (shots.size() > room)
            drop(shots.size() - room, QStringLiteral("more than %1 shots came before the target said which it is")
                                          .arg(kMaxWaitingShots));
        return;
    }
    drop(shots.size(), QStringLiteral("the session has not taken the target that sent it"));
}

void LinkShotGate::drop(qsizetype count, const QString &why)
{
    if (count > 0)
        emit logLine(QStringLiteral(">> SHOT DROPPED: %1 shot(s) not scored: %2").arg(count).arg(why));
}
