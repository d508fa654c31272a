/*
 * Reads a battery's charge and charging state from small text files, one folder per power supply.
 * Each reading looks the battery folder up again, so it follows supplies that come and go. A timer
 * started at construction compares the state with the last one seen and signals a difference.
 */
#include "platform/host_battery.h"

#include "core/clock.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int kStateWatchMs = 5000;

// Gives nullopt only when the file cannot be opened; an empty file gives an empty string. Trimming
// removes the trailing newline, which would otherwise defeat the exact comparisons made by
// callers.
std::optional<QString> readLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // The attributes are one short line; a larger file is not a power-supply attribute.
    const QByteArray bytes = file.read(256);
    return QString::fromLatin1(bytes).trimmed();
}

} // namespace

LinuxHostBattery::LinuxHostBattery(QString root, QObject *parent)
    : HostBattery(parent)
    , m_root(std::move(root))
{
    // A host with no battery at this moment gets no timer, so poll() does not run for it.
    if (!present())
        return;
    // Taken as the baseline, so the first poll signals only a real change.
    m_lastState = state();
    m_watch = Clock::instance().periodic(kStateWatchMs, [this] { poll(); });
}

// Defined here because the header only forward-declares TimerHandle, and unique_ptr needs the
// complete type to delete it.
LinuxHostBattery::~LinuxHostBattery() = default;

// Name order makes the choice stable: BAT0 wins over BAT1. A supply with no readable type is
// skipped, while one with no "present" file counts as present.
QString LinuxHostBattery::batteryFolder() const
{
    const QDir root(m_root);
    const QStringList supplies = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : supplies) {
        const QString folder = root.filePath(name);
        if (readLine(folder + QStringLiteral("/type")).value_or(QString()) != QLatin1String("Battery"))
            continue;
        // A removable battery slot without its battery says present = 0.
        if (readLine(folder + QStringLiteral("/present")).value_or(QStringLiteral("1")) == QLatin1String("0"))
            continue;
        return folder;
    }
    return {};
}

bool LinuxHostBattery::present() const
{
    return !batteryFolder().isEmpty();
}

std::optional<int> LinuxHostBattery::level()
{
    const QString folder = batteryFolder();
    if (folder.isEmpty())
        return std::nullopt;
    const auto text = readLine(folder + QStringLiteral("/capacity"));
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->toInt(&ok);
    // "87" gives 87; "101", "-1" and an empty text give no reading.
    if (!ok || value < 0 || value > 100)
        return std::nullopt;
    return value;
}

std::optional<BatteryState> LinuxHostBattery::state()
{
    const QString folder = batteryFolder();
    if (folder.isEmpty())
        return std::nullopt;
    const auto text = readLine(folder + QStringLiteral("/status"));
    if (!text)
        return std::nullopt;
    return parseStatus(*text);
}

BatteryState LinuxHostBattery::parseStatus(const QString &status)
{
    if (status == QLatin1String("Charging"))
        return BatteryState::charging;
    if (status == QLatin1String("Discharging"))
        return BatteryState::discharging;
    if (status == QLatin1String("Full"))
        return BatteryState::full;
    if (status == QLatin1String("Not charging"))
        return BatteryState::notCharging;
    return BatteryState::unknown;
}

void LinuxHostBattery::poll()
{
    const auto now = state();
    // A failed reading leaves the last state alone, so charging, failure, charging signals
    // nothing.
    if (!now || now == m_lastState)
        return;
    m_lastState = now;
    emit stateChanged(*now);
}
