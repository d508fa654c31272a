/*
 * Takes a player's PIN from the question to the counted outcome in one coroutine. It looks up
 * whether a PIN is set, asks the dialog, consults the limiter, has the directory check the text
 * and records the result. The screen may go away during any of these waits, so `shown` is tested
 * after each one. Only a completed check can change the count; cancelling, a running wait and
 * errors leave it as it was.
 */
#include "players/pin_step.h"

#include "core/guarded_zone.h"
#include "core/timeout.h"
#include "data/pin_hasher.h"
#include "data/write_fault.h"
#include "players/log_category.h"
#include "players/pin_attempt_limiter.h"
#include "players/pin_dialog_state.h"
#include "players/player_directory.h"

namespace {

// The task itself carries no value, so the outcome goes through `result`. Sharing it gives a check
// that outlasts the step a valid place to write.
QCoro::Task<> checkPinInto(PlayerDirectory &directory, QString id, QString entered, std::shared_ptr<bool> result)
{
    auto pending = directory.verifyPlayerPin(std::move(id), std::move(entered));
    *result = co_await std::move(pending);
}

// The stored player has no PIN (none, a placeholder or a damaged value). A failed look-up counts
// as a PIN: the dialog then only keeps its usual title.
QCoro::Task<bool> hasNoPin(PlayerDirectory &directory, QString id)
{
    try {
        auto reading = directory.getPlayerById(std::move(id));
        const std::optional<Player> player = co_await std::move(reading);
        // An unknown player also gives false, and so keeps the usual title.
        co_return player && PinHasher::storedKind(player->pin) == PinHasher::StoredKind::notSet;
    } catch (...) {
        co_return false;
    }
}

} // namespace

// Sets the flag without testing `shown`, so the caller must have done that just before.
BusyScope::BusyScope(std::function<void(bool)> set, std::shared_ptr<bool> shown) : m_set(std::move(set)), m_shown(std::move(shown))
{
    m_set(true);
}

BusyScope::~BusyScope()
{
    // The setter may belong to a screen that is gone by now.
    if (*m_shown)
        m_set(false);
}

QCoro::Task<bool> PinStep::run(std::shared_ptr<bool> shown, QString playerId, QString playerName) const
{
    // The step's parts are copied: the caller's PinStep may be a temporary.
    const PinStep step = *this;
    try {
        if (!*shown)
            co_return false;
        // A player without a PIN is asked for a new one: the first four-digit PIN entered becomes
        // his PIN (the directory's check stores it).
        QString title = step.title;
        QString fieldLabel = step.fieldLabel;
        auto lookingUp = hasNoPin(step.directory, playerId);
        const bool noPin = co_await std::move(lookingUp);
        if (noPin) {
            title = QStringLiteral("Set a PIN for ") + playerName;
            fieldLabel = QStringLiteral("New 4-digit PIN");
        }
        if (!*shown)
            co_return false;
        auto asked = step.dialog.ask(playerId, playerName, title, fieldLabel);
        const std::optional<QString> answer = co_await std::move(asked);
        if (!*shown)
            co_return false;
        if (!answer || answer->isEmpty()) {
            qCInfo(lcPlayers).noquote() << QStringLiteral("PIN verification cancelled or empty");
            co_return false;
        }
        // Asks the limiter directly, whatever the dialog showed: an answer given during a wait is
        // neither checked nor counted.
        if (const qint64 wait = step.limiter.remainingWaitMs(playerId); wait > 0) {
            step.notice(PinDialogState::waitTextFor(wait), true);
            co_return false;
        }

        bool matches = false;
        try {
            // Lives only inside this try block, so the flag is cleared before an error or the
            // outcome is reported.
            BusyScope busy(step.setBusy, shown);
            auto result = std::make_shared<bool>(false);
            auto check = withTimeout(checkPinInto(step.directory, playerId, *answer, result), kCheckTimeoutMs,
                                     QStringLiteral("PIN verification timeout"), step.clock);
            co_await std::move(check);
            matches = *result;
        } catch (...) {
            // A check that did not finish says nothing about the PIN, so no failure is recorded.
            const QString error = GuardedZone::errorText(std::current_exception());
            qCInfo(lcPlayers).noquote() << QStringLiteral("PIN database verification error: ") + error;
            if (*shown)
                step.notice(QStringLiteral("PIN verification error: ") + plainErrorText(std::current_exception()), true);
            co_return false;
        }
        if (!*shown)
            co_return false;
        if (matches) {
            step.limiter.recordSuccess(playerId);
            co_return true;
        }
        const qint64 wait = step.limiter.recordFailure(playerId);
        // With no earlier failures, the first four wrong PINs show wrongPinText; the fifth starts
        // a wait of 30,000 ms and reads "Incorrect PIN. Too many wrong PINs. Try again in 30 s."
        step.notice(wait > 0 ? QStringLiteral("Incorrect PIN. ") + PinDialogState::waitTextFor(wait) : step.wrongPinText, true);
        co_return false;
    } catch (...) {
        // Catches what is raised outside the check, for instance by the dialog or the limiter, so
        // that the caller gets false and not an exception.
        const QString error = GuardedZone::errorText(std::current_exception());
        qCInfo(lcPlayers).noquote() << QStringLiteral("PIN verification dialog error: ") + error;
        if (*shown)
            step.notice(QStringLiteral("PIN verification failed: ") + plainErrorText(std::current_exception()), true);
        co_return false;
    }
}
