/*
 * Mirrors one stored setting as a switch for QML. The constructor starts an asynchronous read, and
 * toggles are ignored until it finishes. After that, each toggle changes the switch first and then
 * writes it. Both coroutines hold a shared flag that the destructor clears, and they test it after
 * waiting, before touching the object again.
 */
#include "players/security_settings_state.h"

#include "core/guarded_zone.h"
#include "data/settings_keys.h"
#include "data/write_fault.h"
#include "players/log_category.h"
#include "ui/shell_settings.h"

namespace {

QString requirePinKey()
{
    return QString::fromLatin1(SettingsKeys::requirePlayerPin.name);
}

} // namespace

SecuritySettingsState::SecuritySettingsState(ShellSettings *settings, QObject *parent)
    : QObject(parent), m_settings(settings)
{
    // The lambda captures nothing: its arguments are copied into the coroutine, which may outlive
    // both the lambda and this object.
    GuardedZone::spawn([](SecuritySettingsState *self, std::shared_ptr<bool> shown) -> QCoro::Task<> {
        // A missing store, an unset value or a failed read all leave the PIN required.
        bool value = true;
        try {
            if (self->m_settings) {
                auto pending = self->m_settings->readBool(requirePinKey());
                value = (co_await std::move(pending)).value_or(true);
            }
        } catch (...) {
            qCInfo(lcPlayers).noquote() << QStringLiteral("Error reading the PIN setting: ") +
                                              GuardedZone::errorText(std::current_exception());
        }
        if (!*shown)
            co_return;
        // The value is set before loading ends, so listeners to isLoadingChanged already see the
        // final switch.
        self->setRequirePin(value);
        self->m_isLoading = false;
        emit self->isLoadingChanged();
    }(this, m_shown));
}

SecuritySettingsState::~SecuritySettingsState()
{
    *m_shown = false;
}

void SecuritySettingsState::setRequirePin(bool value)
{
    if (value == m_requirePin)
        return;
    m_requirePin = value;
    emit requirePinChanged();
}

void SecuritySettingsState::toggleRequirePin(bool value)
{
    if (m_isLoading)
        return;
    // Taken before the switch moves, as the value to restore on failure.
    const bool previous = m_requirePin;
    setRequirePin(value);
    const int serial = ++m_writeSerial;
    GuardedZone::spawn([](SecuritySettingsState *self, std::shared_ptr<bool> shown, bool value, bool previous,
                          int serial) -> QCoro::Task<> {
        try {
            if (!self->m_settings)
                throw std::runtime_error("no settings store");
            auto pending = self->m_settings->write(requirePinKey(), value);
            co_await std::move(pending);
        } catch (...) {
            const QString error = GuardedZone::errorText(std::current_exception());
            qCInfo(lcPlayers).noquote() << QStringLiteral("Error saving the PIN setting: ") + error;
            // A newer toggle has raised m_writeSerial, so an older failure must not undo it.
            if (!*shown || serial != self->m_writeSerial)
                co_return;
            self->setRequirePin(previous);
            emit self->notice(QStringLiteral("Could not save the PIN setting: ") + plainErrorText(std::current_exception()), true);
        }
    }(this, m_shown, value, previous, serial));
}
