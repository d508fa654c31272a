/*
 * Holds the brightness behind the slider and sends it on request. Dragging goes through
 * setBrightness, which changes only the held value and its display; release and setPreset pass the
 * rounded value to sendBrightness, which writes to the link, logs and saves. The value is kept as
 * a fraction so that the slider moves smoothly, and is rounded wherever it is shown, compared or
 * sent.
 */
#include "maintenance/led/led_controls_state.h"

#include "maintenance/operator_link.h"

#include <algorithm>
#include <cmath>

using Json = nlohmann::ordered_json;

namespace {

struct LedPreset
{
    const char *name;
    int value;
};
constexpr LedPreset kLedPresets[] = {{"Low", 25}, {"Mid", 50}, {"High", 75}, {"Max", 99}};

// Halves round away from zero, so 49.5 gives 50 and 49.4 gives 49.
int nearestMillimetre(double value)
{
    return int(std::lround(value));
}

} // namespace

LedControlsState::LedControlsState(bool isConnected, int initialBrightness, OperatorLink &link,
                                   std::function<void(int)> save, QObject *parent)
    : QObject(parent),
      m_isConnected(isConnected),
      m_brightness(std::clamp(initialBrightness, 0, kMaxBrightness)),
      m_link(link),
      m_save(std::move(save))
{
}

void LedControlsState::setBrightness(double value)
{
    value = std::clamp(value, 0.0, double(kMaxBrightness));
    // Compared after clamping, so pushing past the end of the range sends no further change
    // signals.
    if (value == m_brightness)
        return;
    m_brightness = value;
    emit brightnessChanged();
}

QString LedControlsState::brightnessText() const
{
    return QString::number(nearestMillimetre(m_brightness)) + QLatin1Char('%');
}

QVariantList LedControlsState::presets() const
{
    QVariantList list;
    for (const LedPreset &preset : kLedPresets)
        list << QVariantMap{{QStringLiteral("name"), QString::fromLatin1(preset.name)},
                            {QStringLiteral("value"), preset.value},
                            {QStringLiteral("selected"), preset.value == nearestMillimetre(m_brightness)}};
    return list;
}

void LedControlsState::release()
{
    if (m_isConnected)
        sendBrightness(nearestMillimetre(m_brightness));
}

void LedControlsState::setPreset(int value)
{
    // Checked before the value moves, so a tap without a connection leaves the slider where it
    // was.
    if (!m_isConnected)
        return;
    setBrightness(value);
    // Sends the held value rather than the argument, which keeps the range: 120 would be sent as
    // 99.
    sendBrightness(nearestMillimetre(m_brightness));
}

void LedControlsState::sendBrightness(int value)
{
    Json command = Json::object();
    command["LED_BRIGHT"] = value;
    m_link.sendSettings(command);
    m_link.log(QStringLiteral(">> LED_BRIGHT:") + QString::number(value));
    // The save function may be empty, and calling an empty std::function throws.
    if (m_save)
        m_save(value);
}
