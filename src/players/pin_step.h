#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

class Clock;
class PinAttemptLimiter;
class PinDialogState;
class PlayerDirectory;

// The PIN step in front of a per-player action, shared by the player screens: asks the PIN
// dialog, refuses unchecked while the player must wait after too many wrong PINs, checks the PIN
// against the directory (bounded in time), counts the outcome, and reports through `notice`.
// A cancelled dialog or an empty answer yields false without a notice. Never raises.
struct PinStep
{
    static constexpr int kCheckTimeoutMs = 5'000;

    PinDialogState &dialog;
    PlayerDirectory &directory;
    PinAttemptLimiter &limiter;
    Clock &clock;
    std::function<void(const QString &text, bool isError)> notice;
    std::function<void(bool busy)> setBusy;
    // The notice for a wrong PIN that starts no wait; one that does reads "Incorrect PIN. " and
    // the wait.
    QString wrongPinText = QStringLiteral("Incorrect PIN. Please try again.");
    // The dialog's title; empty for the dialog's own "Enter PIN for <name>".
    QString title;
    QString fieldLabel = QStringLiteral("PIN");

    // `shown` turns false when the screen that asked goes away: nothing is reported after that.
    QCoro::Task<bool> run(std::shared_ptr<bool> shown, QString playerId, QString playerName) const;
};

// Holds a progress flag for as long as it lives (unless the screen went away meanwhile).
class BusyScope
{
public:
    BusyScope(std::function<void(bool)> set, std::shared_ptr<bool> shown);
    ~BusyScope();
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    std::function<void(bool)> m_set;
    std::shared_ptr<bool> m_shown;
};
