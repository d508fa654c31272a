#include "shell/safety_guidelines_state.h"

#include "core/guarded_zone.h"
#include "shell/log_category.h"
#include "ui/shell_settings.h"

namespace {

QCoro::Task<> storeAcceptance(ShellSettings *settings)
{
    if (!settings)
        co_return;
    try {
        co_await settings->write(QString::fromLatin1(ShellSettingKeys::safetyGuidelinesAccepted), true);
    } catch (...) {
        // The user still reaches the player list; the guidelines show again at the next start.
        qCInfo(lcShell).noquote() << QStringLiteral("Failed to store safety guidelines acceptance: ") +
                                     GuardedZone::errorText(std::current_exception());
    }
}

} // namespace

SafetyGuidelinesState::SafetyGuidelinesState(ShellSettings *settings, QObject *parent)
    : QObject(parent), m_settings(settings)
{
}

void SafetyGuidelinesState::onScroll(double offset, double maxExtent)
{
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
    if (!m_accepted)
        return;
    GuardedZone::spawn(storeAcceptance(m_settings));
    emit replaceWithPlayerList();
}
