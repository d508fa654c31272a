#pragma once

#include <QByteArray>

#include <optional>

// One reading of the headband: focus and distraction in percent, and whether the eyes blinked.
struct HeadbandReading
{
    double focus = 0.0;
    double distraction = 0.0;
    bool blink = false;
};

// PROVISIONAL: the headband's notification layout is not published. This decoder reads the layout
// the headband's firmware is expected to send and must be checked against a real headband:
//   bytes 0-1  focus in tenths of a percent, unsigned little-endian (0..1000)
//   bytes 2-3  distraction in tenths of a percent, unsigned little-endian (0..1000)
//   byte  4    flags; bit 0 set when a blink was detected
// Longer payloads carry fields this decoder does not read. A payload that is shorter, or holds a
// percentage above 100, is not a reading (nullopt): the caller reports and skips it.
std::optional<HeadbandReading> decodeHeadbandReading(const QByteArray &payload);
// The same layout, written (for the fake headband of the tests and the benchmark).
QByteArray encodeHeadbandReading(const HeadbandReading &reading);
