#pragma once

#include "platform/speech_engine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Choosing an installed English voice by accent ("indian", "us", "uk") and gender ("male",
// "female") from what the engine lists.
namespace VoiceSelection {

// The six buckets, in their fixed order: indian_male, indian_female, us_male, us_female, uk_male,
// uk_female.
const std::array<QString, 6> &bucketNames();

// Voices sorted into the buckets; each bucket keeps the engine's order.
struct Buckets
{
    std::array<QList<SpeechVoice>, 6> lists;
    const QList<SpeechVoice> &bucket(const QString &name) const;
};

// "indian", "uk" or "us" from the lower-case locale (any "_" read as "-") and name.
QString detectAccent(const QString &locale, const QString &name);
// "female" when the lower-case name contains one of the known female names or "female", else "male".
QString detectGender(const QString &name);

// Skips voices whose locale does not begin with "en" and files the rest by accent and gender.
Buckets categorizeVoices(const QList<SpeechVoice> &voices);

// The pick and how it was found, for the trace.
struct Pick
{
    SpeechVoice voice;
    enum class Rule { exact, sameAccent, indianMale, ultimate } rule;
};

// Exact bucket, then the same accent with the other gender, then indian_male, then the first
// non-empty bucket in the fixed order; nullopt when every bucket is empty.
std::optional<Pick> findBestVoice(const Buckets &buckets, const QString &gender, const QString &accent);

} // namespace VoiceSelection
