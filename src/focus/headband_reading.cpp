/*
 * Converts between a HeadbandReading and the five-byte payload, in which percentages travel as
 * whole tenths.
 */
#include "focus/headband_reading.h"

#include <QtEndian>

#include <cmath>

namespace {

constexpr int kLength = 5;
constexpr quint16 kFullScale = 1000;

quint16 tenths(double percent)
{
    // Clamping comes before scaling, so the result stays within 0 to 1000, which the decoder
    // accepts. Rounding keeps the nearest tenth: 45.67 becomes 456.7 and is written as 457, which
    // decodes to 45.7; 120 is written as 1000.
    return quint16(std::lround(std::clamp(percent, 0.0, 100.0) * 10.0));
}

} // namespace

std::optional<HeadbandReading> decodeHeadbandReading(const QByteArray &payload)
{
    if (payload.size() < kLength)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uchar *>(payload.constData());
    const quint16 focus = qFromLittleEndian<quint16>(bytes);
    const quint16 distraction = qFromLittleEndian<quint16>(bytes + 2);
    if (focus > kFullScale || distraction > kFullScale)
        return std::nullopt;
    return HeadbandReading{.focus = focus / 10.0, .distraction = distraction / 10.0, .blink = (bytes[4] & 0x01) != 0};
}

QByteArray encodeHeadbandReading(const HeadbandReading &reading)
{
    QByteArray payload(kLength, '\0');
    auto *bytes = reinterpret_cast<uchar *>(payload.data());
    qToLittleEndian<quint16>(tenths(reading.focus), bytes);
    qToLittleEndian<quint16>(tenths(reading.distraction), bytes + 2);
    bytes[4] = reading.blink ? 0x01 : 0x00;
    return payload;
}
