#pragma once

#include "link/json_framer.h"
#include "link/link_text.h"

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

#include <chrono>
#include <utility>

// The anchor of the link's benchmarks: the same bytes as text, cut into messages and each decoded,
// as the link must at least do. Returns the messages decoded and the time taken in milliseconds.
inline std::pair<int, double> plainParse(const QByteArray &bytes)
{
    const auto started = std::chrono::steady_clock::now();
    JsonFramer framer;
    int decoded = 0;
    for (const QString &piece : framer.append(QString::fromUtf8(bytes)))
        decoded += LinkText::parseJson(piece).is_object() ? 1 : 0;
    return {decoded, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count()};
}
