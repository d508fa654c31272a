/*
 * Sorts voices into six accent-and-gender lists by keywords in their locale and name, then picks
 * one voice from those lists. categorizeVoices builds a key such as "uk_female" from detectAccent
 * and detectGender, and findBestVoice builds the same kind of key from the caller's wish, so both
 * must spell it as bucketNames does. Nothing but constant tables is kept between calls.
 */
#include "announce/voice_selection.h"

namespace VoiceSelection {

namespace {

// Case-sensitive substring test, so callers lower-case the text first and the word lists stay in
// lower case. An empty list gives false.
bool containsAny(const QString &text, const QStringList &words)
{
    for (const QString &word : words) {
        if (text.contains(word))
            return true;
    }
    return false;
}

int bucketIndex(const QString &name)
{
    const auto &names = bucketNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

const std::array<QString, 6> &bucketNames()
{
    // A name's position is also its index in Buckets::lists and its rank in findBestVoice's last
    // search, so reordering changes which voice wins there.
    static const std::array<QString, 6> names{QStringLiteral("indian_male"), QStringLiteral("indian_female"),
                                              QStringLiteral("us_male"),     QStringLiteral("us_female"),
                                              QStringLiteral("uk_male"),     QStringLiteral("uk_female")};
    return names;
}

const QList<SpeechVoice> &Buckets::bucket(const QString &name) const
{
    // Static, so the reference returned for an unknown name outlives the call; a known name gives
    // a reference into this Buckets.
    static const QList<SpeechVoice> empty;
    const int index = bucketIndex(name);
    return index < 0 ? empty : lists[static_cast<size_t>(index)];
}

QString detectAccent(const QString &locale, const QString &name)
{
    const QString loc = locale.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    const QString lowerName = name.toLower();
    static const QStringList indianLocales{QStringLiteral("en-in"), QStringLiteral("india")};
    static const QStringList indianNames{QStringLiteral("indian"), QStringLiteral("priya"), QStringLiteral("raveena"),
                                         QStringLiteral("aditi"),  QStringLiteral("arjun"), QStringLiteral("ravi"),
                                         QStringLiteral("lekha"),  QStringLiteral("veena")};
    static const QStringList ukLocales{QStringLiteral("en-gb"), QStringLiteral("en-au"), QStringLiteral("en-nz"),
                                       QStringLiteral("en-ie"), QStringLiteral("britain")};
    static const QStringList ukNames{QStringLiteral("british"), QStringLiteral("daniel"), QStringLiteral("serena"),
                                     QStringLiteral("hazel"),   QStringLiteral("moira"),  QStringLiteral("fiona"),
                                     QStringLiteral("kate")};
    // The Indian test comes first and either hit is enough, so a name can outweigh the locale:
    // "en-GB" with "Veena" gives "indian", not "uk".
    if (containsAny(loc, indianLocales) || containsAny(lowerName, indianNames))
        return QStringLiteral("indian");
    if (containsAny(loc, ukLocales) || containsAny(lowerName, ukNames))
        return QStringLiteral("uk");
    return QStringLiteral("us");
}

QString detectGender(const QString &name)
{
    static const QStringList femaleWords{
        QStringLiteral("samantha"), QStringLiteral("karen"),   QStringLiteral("victoria"), QStringLiteral("serena"),
        QStringLiteral("susan"),    QStringLiteral("allison"), QStringLiteral("ava"),      QStringLiteral("zoe"),
        QStringLiteral("hazel"),    QStringLiteral("moira"),   QStringLiteral("tessa"),    QStringLiteral("fiona"),
        QStringLiteral("kate"),     QStringLiteral("priya"),   QStringLiteral("raveena"),  QStringLiteral("aditi"),
        QStringLiteral("lekha"),    QStringLiteral("veena"),   QStringLiteral("zira"),     QStringLiteral("eva"),
        QStringLiteral("helena"),   QStringLiteral("sabina"),  QStringLiteral("hortense"), QStringLiteral("elsa"),
        QStringLiteral("hedda"),    QStringLiteral("female")};
    // The search is for "female" words because "male" is a substring of "female" and would match
    // both.
    return containsAny(name.toLower(), femaleWords) ? QStringLiteral("female") : QStringLiteral("male");
}

Buckets categorizeVoices(const QList<SpeechVoice> &voices)
{
    Buckets buckets;
    for (const SpeechVoice &voice : voices) {
        const QString name = voice.name.toLower();
        const QString locale = voice.locale.toLower();
        // Must precede detectAccent, which answers "us" for a locale it does not know: "fr-FR"
        // could otherwise land in a us bucket.
        if (!locale.startsWith(QLatin1String("en")))
            continue;
        // "en_GB" with "Daniel" gives "uk_male", index 4.
        const QString key = detectAccent(locale, name) + QLatin1Char('_') + detectGender(name);
        const int index = bucketIndex(key);
        if (index >= 0)
            buckets.lists[static_cast<size_t>(index)].append(voice);
    }
    return buckets;
}

std::optional<Pick> findBestVoice(const Buckets &buckets, const QString &gender, const QString &accent)
{
    const QList<SpeechVoice> &exact = buckets.bucket(accent + QLatin1Char('_') + gender);
    if (!exact.isEmpty())
        return Pick{exact.first(), Pick::Rule::exact};
    const QString otherGender = gender == QLatin1String("male") ? QStringLiteral("female") : QStringLiteral("male");
    const QList<SpeechVoice> &sameAccent = buckets.bucket(accent + QLatin1Char('_') + otherGender);
    if (!sameAccent.isEmpty())
        return Pick{sameAccent.first(), Pick::Rule::sameAccent};
    // indian_male is also the first list of the loop below, which would pick the same voice; this
    // step changes only the rule reported.
    const QList<SpeechVoice> &indianMale = buckets.bucket(QStringLiteral("indian_male"));
    if (!indianMale.isEmpty())
        return Pick{indianMale.first(), Pick::Rule::indianMale};
    // Asked for uk and female with only us_male and indian_female filled, the steps above find
    // nothing and indian_female wins, index 1 before 2.
    for (const QList<SpeechVoice> &list : buckets.lists) {
        if (!list.isEmpty())
            return Pick{list.first(), Pick::Rule::ultimate};
    }
    return std::nullopt;
}

} // namespace VoiceSelection
