/*
 * Opens a programme's attempt in the background and lets early shots wait for it. start() raises
 * m_opening and spawns initialize(), which passes the configured player to the subclass's
 * openAttempt(); waitForAttempt() meanwhile polls attemptOpen() for as long as m_opening holds.
 * The destructor clears the shared m_alive flag, which start()'s coroutine and waitForAttempt()
 * test after they resume.
 */
#include "programmes/shared/attempt_programme.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "match/match_flow.h"

namespace {

const QString kTag = QStringLiteral("HomeScreen");
// How long a shot waits for the attempt while the screen's start is still opening it.
constexpr int kAttemptWaitMs = 100;
constexpr int kAttemptWaits = 30;

} // namespace

AttemptProgramme::AttemptProgramme(MatchFlow &match, QString name) : m_match(match), m_name(std::move(name)) {}

AttemptProgramme::~AttemptProgramme()
{
    *m_alive = false;
}

void AttemptProgramme::log(const QString &line, bool error) const
{
    AppLogger::log(line, {.tag = kTag, .level = error ? LogLevel::error : LogLevel::info});
}

void AttemptProgramme::start()
{
    log(m_name + QStringLiteral(" mode detected"));
    // Set before the spawn, because an opening that finishes without suspending may clear the flag
    // within that call.
    m_opening = true;
    // The lambda captures nothing: parameters are copied into the coroutine frame, while captures
    // would die with the temporary lambda at the first suspension.
    GuardedZone::spawn([](AttemptProgramme *self, std::shared_ptr<bool> alive) -> QCoro::Task<> {
        auto opening = self->initialize();
        co_await std::move(opening);
        if (*alive)
            self->m_opening = false;
    }(this, m_alive));
}

QCoro::Task<> AttemptProgramme::initialize()
{
    // A failed opening ends here as a log line, so the caller still goes on to clear m_opening and
    // waiting shots stop early.
    try {
        const std::optional<Player> player = m_match.config().player;
        if (!player) {
            log(QStringLiteral("Cannot initialize %1: no selected player").arg(m_name), true);
            co_return;
        }
        log(QStringLiteral("Initializing %1 for player: %2").arg(m_name, player->name));
        // The player's own event, not the configuration's.
        auto opening = openAttempt(*player, player->currentEventType());
        co_await std::move(opening);
    } catch (const std::exception &e) {
        log(QStringLiteral("CRITICAL: Failed to initialize %1 mode!\n  Error: %2").arg(m_name, QString::fromUtf8(e.what())),
            true);
    }
}

QCoro::Task<bool> AttemptProgramme::waitForAttempt(QString missingLine)
{
    const std::shared_ptr<bool> alive = m_alive;
    // At most 30 sleeps of 100 ms, 3 seconds in all; an opening that fails ends the loop at the
    // next check.
    for (int waits = 0; !attemptOpen() && m_opening && waits < kAttemptWaits; ++waits) {
        co_await Clock::instance().sleep(kAttemptWaitMs);
        if (!*alive || m_disposed)
            co_return false;
    }
    if (!attemptOpen()) {
        log(missingLine, true);
        co_return false;
    }
    co_return true;
}

void AttemptProgramme::dispose()
{
    // Raised before the hook runs, so a shot still sleeping in waitForAttempt() gives up when it
    // wakes.
    m_disposed = true;
    disposed();
}
