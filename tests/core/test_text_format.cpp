/*
 * Checks the text forms of times, numbers and file names at the points where rounding, cutting or
 * a change of offset matters. Most tests compare with literal strings; the last runs once per time
 * zone, comparing two ways of writing the same moment, and changes the process-wide TZ variable,
 * which it must put back for whatever runs next.
 */
#include "core/text_format.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ctime>
#include <limits>

TEST(IsoLocalText, WritesMicrosecondsOnlyWhenNotZero)
{
    using namespace std::chrono;
    const auto base = sys_seconds(seconds(1'772'356'502)); // some moment; the local date varies by zone
    const QString whole = isoLocalText(base + microseconds(123'000));
    const QString micro = isoLocalText(base + microseconds(123'456));
    EXPECT_TRUE(whole.endsWith(QStringLiteral(".123"))) << whole.toStdString();
    EXPECT_TRUE(micro.endsWith(QStringLiteral(".123456"))) << micro.toStdString();
    // The date and time to the second take 19 characters; a dot and three digits make 23, a dot
    // and six make 26.
    EXPECT_EQ(whole.size(), 23);
    EXPECT_EQ(micro.size(), 26);
    EXPECT_EQ(whole.left(19), micro.left(19));
    EXPECT_EQ(whole[10], QLatin1Char('T'));
}

TEST(IsoLocalText, QDateTimeFormAlwaysHasMilliseconds)
{
    const QDateTime t(QDate(2026, 3, 1), QTime(9, 15, 2, 7));
    EXPECT_EQ(isoLocalText(t), QStringLiteral("2026-03-01T09:15:02.007"));
}

TEST(ParseIsoLocal, ReadsEveryWrittenFormAndRejectsGarbage)
{
    // QDateTime holds whole milliseconds, so the form ending in .123456 must read as .123 as well.
    const QDateTime expected(QDate(2026, 3, 1), QTime(9, 15, 2, 123));
    for (const char *text : {"2026-03-01T09:15:02.123", "2026-03-01T09:15:02.123456", "2026-03-01 09:15:02.123"}) {
        const auto parsed = parseIsoLocal(QString::fromLatin1(text));
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, expected) << text;
    }
    EXPECT_EQ(parseIsoLocal(QStringLiteral("2026-03-01T09:15:02")), QDateTime(QDate(2026, 3, 1), QTime(9, 15, 2)));
    EXPECT_EQ(parseIsoLocal(QStringLiteral("2026-03-01")), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    const auto utc = parseIsoLocal(QStringLiteral("2026-03-01T09:15:02.000Z"));
    ASSERT_TRUE(utc.has_value());
    // Compared in UTC, so the result does not depend on the zone of the machine.
    EXPECT_EQ(utc->toUTC(), QDateTime(QDate(2026, 3, 1), QTime(9, 15, 2), Qt::UTC));
    for (const char *bad : {"", "yesterday", "2026-13-01T00:00:00", "2026-03-01T09:15:02.", "12345",
                            "2026-02-30T00:00:00.000", "2026-03-01T09:15:0x.123"})
        EXPECT_FALSE(parseIsoLocal(QString::fromLatin1(bad)).has_value()) << bad;
    // The edges of the stored form read as the general ISO reading reads them.
    EXPECT_EQ(parseIsoLocal(QStringLiteral("2024-02-29T23:59:59.999")), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)));
    EXPECT_EQ(parseIsoLocal(QStringLiteral(" 2026-03-01T09:15:02.123 ")), expected);
    const QString endOfDay = QStringLiteral("2026-03-01T24:00:00.000");
    // Whatever Qt makes of 24:00 is the expected answer, valid or not.
    const QDateTime general = QDateTime::fromString(endOfDay, Qt::ISODateWithMs);
    const auto parsed = parseIsoLocal(endOfDay);
    ASSERT_EQ(parsed.has_value(), general.isValid());
    if (parsed) {
        EXPECT_EQ(*parsed, general);
    }
}

TEST(RealText, AlwaysShowsADecimalPart)
{
    // Whole numbers keep a final .0, and 100000.0 is still written out in full where 1e21 takes an
    // exponent.
    const std::pair<double, const char *> cases[] = {
        {1.0, "1.0"},      {585.0, "585.0"},   {0.1, "0.1"},          {95.3, "95.3"},
        {-2.0, "-2.0"},    {100000.0, "100000.0"}, {10.9, "10.9"},    {0.0, "0.0"},
        {1e21, "1e+21"},   {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(realText(value), QString::fromLatin1(expected)) << expected;
}

TEST(FixedText, RoundsTiesAwayFromZeroOnTheExactBinaryValue)
{
    struct Case
    {
        double value;
        int digits;
        const char *expected;
    };
    // 2.5, 0.125 and 10.25 are exact in binary, so they are true ties and move away from zero. A
    // decimal that only looks like a tie follows its stored value: 0.05 is held slightly above, so
    // -0.05 at one digit gives -0.1. In 9.99 and 99.95 the carry adds a digit before the point.
    const Case cases[] = {
        {2.5, 0, "3"},     {0.125, 2, "0.13"}, {10.25, 1, "10.3"}, {-2.5, 0, "-3"},
        {1.005, 2, "1.00"}, // 1.005 is 1.00499999999999989... in binary
        {0.35, 1, "0.3"},   // 0.34999999999999997...
        {99.95, 1, "100.0"}, {585.0, 1, "585.0"}, {9.99, 1, "10.0"}, {0.0, 2, "0.00"}, {1234.5678, 3, "1234.568"},
        // A value that rounds to zero is written without a sign, whatever its own sign.
        {-0.03, 0, "0"}, {-0.0, 1, "0.0"}, {-0.004, 2, "0.00"}, {-0.49, 0, "0"},
        {-0.5, 0, "-1"}, {-0.05, 1, "-0.1"}, {-0.001, 3, "-0.001"}, {-1e-300, 20, "0.00000000000000000000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fixedText(c.value, c.digits), QString::fromLatin1(c.expected)) << c.value << " " << c.digits;
    EXPECT_EQ(spokenPoints(-0.04), QStringLiteral("0"));
}

TEST(SanitizeFileNameComponent, ReplacesForbiddenCharactersAndLeadingDots)
{
    EXPECT_EQ(sanitizeFileNameComponent(QStringLiteral("a/b\\c:d*e?f\"g<h>i|j")), QStringLiteral("a_b_c_d_e_f_g_h_i_j"));
    EXPECT_EQ(sanitizeFileNameComponent(QStringLiteral("..hidden")), QStringLiteral("hidden"));
    // Only the leading dots go: the slash after them becomes an underscore, and the second pair of
    // dots, no longer leading, stays.
    EXPECT_EQ(sanitizeFileNameComponent(QStringLiteral("../../etc/passwd")), QStringLiteral("_.._etc_passwd"));
    EXPECT_EQ(sanitizeFileNameComponent(QStringLiteral("tab\there\nnew")), QStringLiteral("tab_here_new"));
    EXPECT_EQ(sanitizeFileNameComponent(QString()), QStringLiteral("_"));
    // A name with nothing left becomes an underscore, so the result is not empty.
    EXPECT_EQ(sanitizeFileNameComponent(QStringLiteral("...")), QStringLiteral("_"));
    EXPECT_EQ(sanitizeFileNameComponent(QString(300, QLatin1Char('x')), 100).size(), 100);
    EXPECT_EQ(sanitizeFileNameComponent(QStringLiteral("Émilie Ørsted")), QStringLiteral("Émilie Ørsted"));
}

// File systems limit a name in bytes: the cut counts UTF-8 bytes and ends between two characters
// as the reader sees them.
TEST(SanitizeFileNameComponent, CutsByBytesBetweenWholeCharacters)
{
    const QString e = QStringLiteral("e\u0301");        // e and its combining accent: 3 bytes
    const QString rifle = QStringLiteral("\U0001F3AF"); // a surrogate pair: 4 bytes
    struct Case
    {
        QString text;
        int maxBytes;
        QString expected;
    };
    // In the third case the text is 2 + 3 + 3 = 8 bytes with a limit of 6. After 5 bytes a bare e
    // would still fit but its accent would not, so the whole character is dropped. The fifth is 1
    // + 4 + 4 = 9 bytes against 8, so only one pair fits.
    const Case cases[] = {
        {QString(300, QLatin1Char('x')), 100, QString(100, QLatin1Char('x'))},
        {QString(100, QChar(0x5C04)), 100, QString(33, QChar(0x5C04))}, // 3 bytes each: 33 fit in 100
        {QStringLiteral("ab") + e + e, 6, QStringLiteral("ab") + e},    // the accent stays with its letter
        {QStringLiteral("ab") + e, 4, QStringLiteral("ab")},
        {QStringLiteral("a") + rifle + rifle, 8, QStringLiteral("a") + rifle},
        {QStringLiteral("Ђорђе"), 100, QStringLiteral("Ђорђе")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.left(8).toStdString());
        const QString cut = sanitizeFileNameComponent(c.text, c.maxBytes);
        EXPECT_EQ(cut, c.expected);
        EXPECT_LE(cut.toUtf8().size(), c.maxBytes);
    }
    EXPECT_EQ(sanitizeFileNameComponent(rifle, 3), QStringLiteral("_")) << "nothing whole fits";
}

// The texts of a whole history, written with two zone look-ups per hour, are the texts each time
// gets alone: on every second around every half hour of a year (where offsets change, also by
// half an hour) and every few minutes between, in zones with summer time. One test per zone, so
// that each is a short test of its own.
class LocalTimeTextsByZone : public testing::TestWithParam<const char *>
{};

TEST_P(LocalTimeTextsByZone, MatchIsoLocalTextAcrossChangesOfOffset)
{
    const char *zone = GetParam();
    // qgetenv gives a null array for an unset variable, which tells it apart from an empty one
    // when restoring.
    const QByteArray savedZone = qgetenv("TZ");
    qputenv("TZ", zone);
    // The C library takes up a changed TZ when tzset is called.
    tzset();
    // One object serves the whole walk, so what it remembers from one hour is tested against the
    // next.
    LocalTimeTexts texts;
    const qint64 start = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const qint64 end = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    int mismatches = 0;
    const auto check = [&](qint64 ms) {
        const QString fast = texts.text(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
        const QString alone = isoLocalText(QDateTime::fromMSecsSinceEpoch(ms));
        // Every mismatch is counted but only the first three are printed, which keeps a broken
        // zone from flooding the output.
        if (fast != alone && ++mismatches <= 3)
            ADD_FAILURE() << zone << " at " << ms << ": " << fast.toStdString() << " against " << alone.toStdString();
    };
    for (qint64 halfHour = start; halfHour < end; halfHour += 1'800'000) {
        // Four moments around each half hour: 1993 and 993 ms before it, 7 and 1007 ms after. The
        // odd 7 ms gives each text the fraction .007, so the milliseconds are compared too.
        for (qint64 ms = halfHour - 2'000 + 7; ms <= halfHour + 2'000; ms += 1'000)
            check(ms);
        // About seven minutes into the half hour, away from its edges.
        check(halfHour + 421'123);
    }
    // EXPECT rather than ASSERT, so that a failure still goes on to restore the zone below.
    EXPECT_EQ(mismatches, 0) << zone;
    if (savedZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedZone);
    tzset();
}

INSTANTIATE_TEST_SUITE_P(Zones, LocalTimeTextsByZone,
                         testing::Values("Europe/Berlin", "Australia/Lord_Howe", "America/St_Johns", "UTC"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so Europe/Berlin becomes Europe_Berlin.
                             std::string name = info.param;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });
