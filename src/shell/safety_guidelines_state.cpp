/*
 * Gates one screen in three steps: onScroll unlocks the box, setAccepted unlocks CONTINUE, and
 * continuePressed starts the coroutine that stores the answer and asks for the next screen. The
 * two later steps return early until the flag set by the step before is true, so calls out of
 * order change nothing.
 */
#include "shell/safety_guidelines_state.h"

#include "core/guarded_zone.h"
#include "shell/log_category.h"
#include "ui/shell_settings.h"

#include <QPointer>

SafetyGuidelinesState::SafetyGuidelinesState(ShellSettings *settings, QObject *parent)
    : QObject(parent), m_settings(settings)
{
}

void SafetyGuidelinesState::onScroll(double offset, double maxExtent)
{
    // Once set, the flag stays set when the user scrolls back up. With an extent of 1000 it is set
    // from offset 900 on, with an extent of 0 at offset 0.
    if (m_hasScrolledToEnd)
        return;
    // A card whose rules fit without scrolling has nothing left to read.
    if (offset >= 0.9 * std::max(0.0, maxExtent)) {
        m_hasScrolledToEnd = true;
        emit hasScrolledToEndChanged();
    }
}

void SafetyGuidelinesState::setAccepted(bool accepted)
{
    if (!m_hasScrolledToEnd || accepted == m_accepted)
        return;
    m_accepted = accepted;
    emit acceptedChanged();
}

void SafetyGuidelinesState::continuePressed()
{
    if (!m_accepted || m_continuing)
        return;
    m_continuing = true;
    GuardedZone::spawn(storeAndContinue(this, m_settings));
}

QCoro::Task<> SafetyGuidelinesState::storeAndContinue(SafetyGuidelinesState *state, ShellSettings *settings)
{
    // Taken before the first await, because the screen may be gone when the write ends; `settings`
    // has no such guard and must outlive the write.
    QPointer<SafetyGuidelinesState> self(state);
    // Without a settings store there is no write to fail, so storeFailed is not emitted.
    bool stored = settings == nullptr;
    if (settings) {
        try {
            co_await settings->write(QString::fromLatin1(ShellSettingKeys::safetyGuidelinesAccepted), true);
            stored = true;
        } catch (...) {
            qCInfo(lcShell).noquote() << QStringLiteral("Failed to store safety guidelines acceptance: ") +
                                         GuardedZone::errorText(std::current_exception());
        }
    }
    if (!self)
        co_return;
    // The user still reaches the player list, told that the guidelines show again next time.
    if (!stored)
        emit self->storeFailed(QString::fromLatin1(kStoreFailedText));
    emit self->replaceWithPlayerList();
}
