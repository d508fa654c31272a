/*
 * Converts the announcer's settings between structs, variant maps and compact JSON, and words them
 * for display. Reading runs from JSON text to a map and from there field by field into a struct,
 * with the nested voice map going through its own reader. An absent field takes its own default,
 * while a field that makes a reader throw costs the whole block being read, which is then replaced
 * by the shared default instance. The voice has its own guard, so a defect there leaves the
 * player's other settings intact.
 */
#include "data/announcement_preferences.h"

#include "core/text_format.h"
#include "data/json_variant.h"
#include "data/log_category.h"
#include "data/map_values.h"

#include <QHash>

#include <nlohmann/json.hpp>

#include <cmath>

using namespace mapvalues;
using nlohmann::ordered_json;

namespace {

// Only an absent key takes the fallback. A value that isBool rejects throws, and
// AnnouncementPreferences::fromMap answers that with the complete default block.
bool flagOr(const QVariantMap &m, const QString &key, bool fallback)
{
    if (isAbsent(m, key))
        return fallback;
    const QVariant v = m.value(key);
    if (!isBool(v))
        throw RecordFormatError(QStringLiteral("\"%1\" is not a boolean").arg(key).toStdString());
    return v.toBool();
}

// Shared by both toJson methods, so a voice has the same form alone and nested.
ordered_json voiceJson(const VoicePreferences &v)
{
    ordered_json j = ordered_json::object();
    j["gender"] = v.gender.toStdString();
    j["accent"] = v.accent.toStdString();
    return j;
}

ordered_json announcementJson(const AnnouncementPreferences &a)
{
    ordered_json j = ordered_json::object();
    j["isEnabled"] = a.isEnabled;
    j["announceScores"] = a.announceScores;
    j["announceClockPosition"] = a.announceClockPosition;
    j["announceStages"] = a.announceStages;
    // Volume and rate must stay doubles here: the library writes the double 1.0 as "1.0", but an
    // integer 1 as "1".
    j["volume"] = a.volume;
    j["rate"] = a.rate;
    j["voicePreferences"] = voiceJson(a.voicePreferences);
    return j;
}

QString percentText(double value)
{
    // Rounding comes before the cast because the product can fall just short: 0.29 * 100.0 is
    // 28.999999999999996, which the cast alone would cut to 28.
    return QString::number(qint64(std::round(value * 100.0)));
}

} // namespace

const VoicePreferences &VoicePreferences::defaultPreferences()
{
    // Built on the first call from the member initialisers and kept until the program ends, so
    // callers may hold the reference.
    static const VoicePreferences instance;
    return instance;
}

VoicePreferences VoicePreferences::fromMap(const QVariantMap &map)
{
    try {
        VoicePreferences v;
        // These fallbacks repeat the member initialisers in the header. Change both together, or a
        // map without the key and a map that fails to read would give different voices.
        v.gender = optionalText(map, QStringLiteral("gender")).value_or(QStringLiteral("male"));
        v.accent = optionalText(map, QStringLiteral("accent")).value_or(QStringLiteral("indian"));
        return v;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error parsing VoicePreferences: ") + QString::fromUtf8(e.what());
        // Both fields fall back together, even if the gender had already been read when the accent
        // failed.
        return defaultPreferences();
    }
}

QVariantMap VoicePreferences::toMap() const
{
    return {{QStringLiteral("gender"), gender}, {QStringLiteral("accent"), accent}};
}

QString VoicePreferences::toJson() const
{
    return QString::fromStdString(voiceJson(*this).dump());
}

QString VoicePreferences::displayName() const
{
    QString accentWord;
    // The match is case-sensitive; an accent outside the three is shown in capitals, so "au"
    // becomes "AU".
    if (accent == u"indian")
        accentWord = QStringLiteral("Indian");
    else if (accent == u"us")
        accentWord = QStringLiteral("US");
    else if (accent == u"uk")
        accentWord = QStringLiteral("UK");
    else
        accentWord = accent.toUpper();
    const QString genderWord = gender == u"male" ? QStringLiteral("Male") : QStringLiteral("Female");
    return accentWord + u' ' + genderWord;
}

QString VoicePreferences::toString() const
{
    return QStringLiteral("VoicePreferences(gender: ") + gender + QStringLiteral(", accent: ") + accent + u')';
}

const AnnouncementPreferences &AnnouncementPreferences::defaultPreferences()
{
    static const AnnouncementPreferences instance;
    return instance;
}

// Only a decoding failure is handled here. Defects inside a decoded map are caught and logged by
// fromMap, so this method needs no try block.
AnnouncementPreferences AnnouncementPreferences::fromJson(const QString &text)
{
    QString error;
    const auto map = decodeJsonObject(text, &error);
    if (!map) {
        qCInfo(lcData).noquote() << QStringLiteral("Error parsing AnnouncementPreferences JSON: ") + error;
        return defaultPreferences();
    }
    return fromMap(*map);
}

AnnouncementPreferences AnnouncementPreferences::fromMap(const QVariantMap &map)
{
    try {
        AnnouncementPreferences a;
        const QString voiceKey = QStringLiteral("voicePreferences");
        // An absent voice is no defect: the member's default stays and nothing is logged.
        if (!isAbsent(map, voiceKey)) {
            const QVariant voice = map.value(voiceKey);
            // The type is tested first because toMap() on, say, a number silently gives an empty
            // map, which would be read as the default voice without a log line.
            if (voice.typeId() == QMetaType::QVariantMap)
                a.voicePreferences = VoicePreferences::fromMap(voice.toMap());
            else
                qCInfo(lcData).noquote() << QStringLiteral("Error parsing voice preferences, using defaults: \"voicePreferences\" is not an object");
        }
        a.isEnabled = flagOr(map, QStringLiteral("isEnabled"), true);
        a.announceScores = flagOr(map, QStringLiteral("announceScores"), true);
        a.announceClockPosition = flagOr(map, QStringLiteral("announceClockPosition"), true);
        a.announceStages = flagOr(map, QStringLiteral("announceStages"), true);
        a.volume = realOr(map, QStringLiteral("volume"), 1.0);
        a.rate = realOr(map, QStringLiteral("rate"), 0.5);
        return a;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error parsing AnnouncementPreferences: ") + QString::fromUtf8(e.what());
        // Values already read are dropped too: if announceStages throws, a custom voice read
        // before it is lost along with the flags.
        return defaultPreferences();
    }
}

QVariantMap AnnouncementPreferences::toMap() const
{
    // The variant map sorts its keys, so this order does not survive; toJson therefore builds its
    // own ordered object instead of starting from this map. The voice goes in as a map, the type
    // fromMap asks for.
    return {
        {QStringLiteral("isEnabled"), isEnabled},
        {QStringLiteral("announceScores"), announceScores},
        {QStringLiteral("announceClockPosition"), announceClockPosition},
        {QStringLiteral("announceStages"), announceStages},
        {QStringLiteral("volume"), volume},
        {QStringLiteral("rate"), rate},
        {QStringLiteral("voicePreferences"), voicePreferences.toMap()},
    };
}

QString AnnouncementPreferences::toJson() const
{
    return QString::fromStdString(announcementJson(*this).dump());
}

AnnouncementPreferences AnnouncementPreferences::copyWith(const VoicePreferences &newVoice) const
{
    AnnouncementPreferences copy = *this;
    copy.voicePreferences = newVoice;
    return copy;
}

QString AnnouncementPreferences::displaySummary() const
{
    if (!isEnabled)
        return QStringLiteral("Disabled");
    QStringList words;
    if (announceScores)
        words << QStringLiteral("Scores");
    if (announceStages)
        words << QStringLiteral("Stages");
    // With both flags set this gives "Scores + Stages"; with one, the word stands without a
    // separator.
    const QString what = words.isEmpty() ? QStringLiteral("Silent") : words.join(QStringLiteral(" + "));
    return what + QStringLiteral(" (") + voicePreferences.displayName() + u')';
}

QString AnnouncementPreferences::toString() const
{
    return QStringLiteral("AnnouncementPreferences(") + displaySummary() + QStringLiteral(", Vol: ") + percentText(volume)
        + QStringLiteral("%, Speed: ") + percentText(rate) + QStringLiteral("%)");
}

size_t qHash(const VoicePreferences &v, size_t seed)
{
    // Covers both fields that operator== compares, so equal voices hash alike.
    return qHash(v.gender, seed) ^ qHash(v.accent, seed);
}

size_t qHash(const AnnouncementPreferences &a, size_t seed)
{
    // Hash reals by value so that 1.0 and 1 (read as 1.0) agree; -0.0 and 0.0 compare equal too.
    const auto real = [seed](double d) { return qHash(d == 0.0 ? 0.0 : d, seed); };
    // Hash only what operator== compares: a value outside the comparison could give equal blocks
    // different hashes and break lookups.
    return qHash(a.isEnabled, seed) ^ qHash(a.announceScores, seed) ^ qHash(a.announceClockPosition, seed)
        ^ qHash(a.announceStages, seed) ^ real(a.volume) ^ real(a.rate) ^ qHash(a.voicePreferences, seed);
}
