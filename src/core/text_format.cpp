/*
 * Turns times, numbers and names into the texts that are stored or shown, and reads stored times
 * back. Times are printed as local wall time, either through the C library, through Qt, or by
 * LocalTimeTexts with an offset cached per hour; parseIsoLocal tries the fixed stored form before
 * the general parser. spokenPoints builds on fixedText, which hands non-finite values to realText,
 * and sanitizeFileNameComponent cuts through cutToUtf8Bytes. Apart from LocalTimeTexts, which
 * keeps its last hour, and pinLocalTimeZoneSource, which sets the environment, the functions keep
 * no changing state.
 */
#include "core/text_format.h"

#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

QString dateTimePart(const std::tm &t)
{
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                             t.tm_min, t.tm_sec);
}

QString fractionPart(long long micros)
{
    // 123000 microseconds are whole milliseconds and give ".123"; 123456 gives ".123456".
    if (micros % 1000 == 0)
        return QString::asprintf(".%03lld", micros / 1000);
    return QString::asprintf(".%06lld", micros);
}

// Adds one unit in the last place to a non-negative decimal digit string such as "10.2" -> "10.3".
std::string incrementDecimal(std::string digits)
{
    // The carry runs from right to left and steps over the point: "10.9" turns its 9 into 0, then
    // raises the 0 before the point, giving "11.0".
    for (auto i = static_cast<long>(digits.size()) - 1; i >= 0; --i) {
        char &c = digits[static_cast<size_t>(i)];
        if (c == '.')
            continue;
        if (c < '9') {
            ++c;
            return digits;
        }
        c = '0';
    }
    // Reached only when every digit was a 9: "9.9" has become "0.0" by now and leaves as "10.0".
    return "1" + digits;
}

} // namespace

QString isoLocalText(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(time.time_since_epoch()).count();
    long long seconds = micros / 1'000'000;
    long long fraction = micros % 1'000'000;
    // Division truncates toward zero, so a time before 1970 can leave a negative remainder. One
    // microsecond before the epoch gives seconds 0 and fraction -1, which becomes seconds -1 and
    // fraction 999999.
    if (fraction < 0) {
        fraction += 1'000'000;
        --seconds;
    }
    const std::time_t tt = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&tt, &local);
    return dateTimePart(local) + fractionPart(fraction);
}

QString isoLocalText(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString LocalTimeTexts::text(const QDateTime &time)
{
    if (!time.isValid() || time.timeSpec() == Qt::LocalTime)
        return isoLocalText(time);
    const qint64 ms = time.toMSecsSinceEpoch();
    // 1970 to 2037: where the C library's and Qt's local times certainly agree.
    constexpr qint64 kLastMs = qint64(std::numeric_limits<std::int32_t>::max() - 3600) * 1000;
    // Refusing negative times also lets the division below round down to the start of the hour.
    if (ms < 0 || ms > kLastMs)
        return isoLocalText(time);
    const qint64 hour = ms / 3'600'000;
    if (hour != m_hour) {
        m_hour = hour;
        m_offset.reset();
        const std::time_t first = static_cast<std::time_t>(hour * 3600);
        const std::time_t last = first + 3599;
        std::tm atFirst{}, atLast{};
        if (localtime_r(&first, &atFirst) && localtime_r(&last, &atLast) && atFirst.tm_gmtoff == atLast.tm_gmtoff)
            m_offset = atFirst.tm_gmtoff;
    }
    // An hour with a change of offset, or one whose look-up failed, stays cached without an
    // offset, so each of its times takes the slower way.
    if (!m_offset)
        return isoLocalText(time);
    // The offset is added to the instant and the sum is printed as if it were UTC, which spares Qt
    // the zone look-up: at an offset of 3600, 08:00 UTC prints as 09:00.
    return QDateTime::fromMSecsSinceEpoch(ms + qint64(*m_offset) * 1000, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString isoLocalNow()
{
    return isoLocalText(std::chrono::system_clock::now());
}

void pinLocalTimeZoneSource()
{
    // A TZ that is already set wins. The leading colon tells the C library that a file name
    // follows.
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

namespace {

// The value of `count` decimal digits at `from`, or -1 when one of them is no digit.
int digitsAt(const QString &text, qsizetype from, int count)
{
    int value = 0;
    // There is no bounds check here: the caller must make sure that `from + count` lies within the
    // text.
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The form every stored time is written in, "yyyy-MM-ddTHH:mm:ss.zzz", read without the general
// parser (a history holds a time for every series); empty for any other text.
std::optional<QDateTime> parseStoredForm(const QString &text)
{
    // The length is tested first, so the fixed positions read here and below all exist.
    if (text.size() != 23 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':'
        || text[16] != u':' || text[19] != u'.')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    const int ms = digitsAt(text, 20, 3);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || ms < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, ms);
    if (!date.isValid() || !time.isValid())
        return std::nullopt; // left to the general parser (24:00, for one)
    return QDateTime(date, time);
}

} // namespace

std::optional<QDateTime> parseIsoLocal(const QString &input)
{
    // A text that misses the stored form, or gives an invalid time, is not refused yet; it goes on
    // to the general parser.
    if (auto stored = parseStoredForm(input); stored && stored->isValid())
        return stored;
    QString text = input.trimmed();
    // The shortest text accepted is a bare date of ten characters.
    if (text.size() < 10)
        return std::nullopt;
    if (text.size() > 10 && text[10] == QLatin1Char(' '))
        text[10] = QLatin1Char('T');

    // Keep at most three fractional digits: QDateTime holds milliseconds.
    const int dot = text.indexOf(QLatin1Char('.'), 19);
    // Position 19 comes right after "yyyy-MM-ddTHH:mm:ss", the only place where a fraction is
    // rewritten; a point further on is left for the parser to judge.
    if (dot == 19) {
        int end = dot + 1;
        while (end < text.size() && text[end].isDigit())
            ++end;
        const int digits = end - dot - 1;
        if (digits == 0)
            return std::nullopt;
        // Extra digits are cut, not rounded, and missing ones are filled with zeros: ".123987"
        // becomes ".123" and ".5" becomes ".500". A zone suffix after the digits is kept.
        QString fraction = text.mid(dot + 1, digits).left(3);
        while (fraction.size() < 3)
            fraction += QLatin1Char('0');
        text = text.left(dot + 1) + fraction + text.mid(end);
    }

    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A bare date that the parser did not take counts as local midnight.
    if (!parsed.isValid() && text.size() == 10)
        parsed = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    if (!parsed.isValid())
        return std::nullopt;
    // This matters for a text with "Z" or an offset; one without a zone was already read as local
    // time.
    return parsed.toLocalTime();
}

QString realText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");

    std::array<char, 400> buffer{};
    const double magnitude = std::fabs(value);
    std::to_chars_result result{};
    // to_chars without a precision writes the shortest digits that read back as the same double.
    // Zero is kept out of the small-number case so that it prints as "0.0" and not with an
    // exponent.
    if (magnitude != 0.0 && (magnitude < 1e-6 || magnitude >= 1e21))
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    else
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    // Only a bare whole number gets the suffix: "585" becomes "585.0", while "1e+21" stays as it
    // is.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return QString::fromStdString(text);
}

QString fixedText(double value, int digits)
{
    if (!std::isfinite(value))
        return realText(value);
    digits = std::clamp(digits, 0, 20);

    // The exact binary value printed far enough to see whether it lies on a tie: 60 further digits
    // are enough, since a double whose expansion continues past them is too small to have a tie digit.
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    const int exactDigits = digits + 61;
    // The first call only measures the length; the second writes the digits, with its terminating
    // null landing on the string's own.
    std::string exact(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", exactDigits, magnitude)), '\0');
    std::snprintf(exact.data(), exact.size() + 1, "%.*f", exactDigits, magnitude);

    const size_t point = exact.find('.');
    // With no decimals the cut falls before the point, so no bare point remains. For 10.25 and one
    // decimal, `kept` is "10.2" and `rest` starts with "50", which then rounds up to "10.3".
    const size_t cut = digits == 0 ? point : point + 1 + static_cast<size_t>(digits);
    std::string kept = exact.substr(0, cut);
    const std::string rest = exact.substr(point + 1 + static_cast<size_t>(digits));

    if (rest[0] >= '5') // on or past the tie: away from zero
        kept = incrementDecimal(kept);
    // A value that rounds to zero is written without a sign: -0.03 is "0", not the "-0" printf writes.
    if (negative && kept.find_first_not_of("0.") != std::string::npos)
        kept.insert(kept.begin(), '-');
    return QString::fromStdString(kept);
}

QString spokenPoints(double total)
{
    const QString text = fixedText(total, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // NaN and the infinities come back from fixedText as words without a point and are passed on
    // unchanged.
    if (point < 0)
        return text;
    const QString whole = text.left(point);
    const QString tenths = text.mid(point + 1, 1);
    if (tenths == QLatin1String("0"))
        return whole;
    return whole + QStringLiteral(" point ") + tenths;
}

QString cutToUtf8Bytes(const QString &text, int maxBytes)
{
    // A negative limit means no limit.
    if (maxBytes < 0 || text.toUtf8().size() <= maxBytes)
        return text;
    // Whole characters only, as the reader sees them: a letter keeps its accents, a surrogate
    // pair or an emoji sequence is never split.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    qsizetype start = 0;
    for (qsizetype end = boundaries.toNextBoundary(); end != -1; end = boundaries.toNextBoundary()) {
        const qsizetype size = QStringView(text).mid(start, end - start).toUtf8().size();
        // The first character that does not fit ends the loop, even if a later one is smaller, so
        // the result stays an unbroken start of the text. With a limit of 2, "aé" needs 1 + 2
        // bytes and is cut to "a".
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        kept = end;
        start = end;
    }
    return text.left(kept);
}

QString sanitizeFileNameComponent(const QString &text, int maxBytes)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c))
            out += QLatin1Char('_');
        else
            out += c;
    }
    qsizetype firstKept = 0;
    while (firstKept < out.size() && out[firstKept] == QLatin1Char('.'))
        ++firstKept;
    out = out.mid(firstKept);
    // Zero or less turns the cut off here, whereas cutToUtf8Bytes itself would keep nothing at a
    // limit of zero.
    if (maxBytes > 0)
        out = cutToUtf8Bytes(out, maxBytes);
    // Besides an empty input, this catches a text of dots alone and a first character larger than
    // the limit.
    if (out.isEmpty())
        out = QStringLiteral("_");
    return out;
}
