#pragma once

#include "data/enums.h"
#include "data/player.h"
#include "match/programme.h"

#include <QString>

#include <memory>
#include <optional>

class MatchFlow;

// What a staged programme on the scoring screen shares (TX Spread, Rediz Id): its start, which
// opens the attempt without holding up the screen, the wait of a shot that comes before the
// attempt is open, its log lines (tag "HomeScreen") and its disposal. `name` is the programme's
// name in the log lines ("TX Spread").
class AttemptProgramme : public Programme
{
public:
    AttemptProgramme(MatchFlow &match, QString name);
    ~AttemptProgramme() override;

    // Logs "<name> mode detected" and opens the attempt (not awaited).
    void start() override;
    void dispose() override;
    // The service holds the attempt of this screen's match.
    virtual bool attemptOpen() const = 0;
    // The start is still opening the attempt.
    bool opening() const { return m_opening; }

protected:
    // Opens the attempt of `player` in `event`: loads the progress and starts the attempt.
    virtual QCoro::Task<> openAttempt(Player player, EventType event) = 0;
    // What goes when the screen goes.
    virtual void disposed() {}

    // Waits up to 3 seconds for the attempt while the start is still opening it; false when there
    // is none then (logged as `missingLine`) or the screen has gone.
    QCoro::Task<bool> waitForAttempt(QString missingLine);
    void log(const QString &line, bool error = false) const;

    MatchFlow &m_match;
    const QString m_name;
    bool m_opening = false;
    bool m_disposed = false;
    // False once the programme is destroyed; coroutines hold a copy and look at it first after
    // each wait, before any member.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

private:
    QCoro::Task<> initialize();
};
