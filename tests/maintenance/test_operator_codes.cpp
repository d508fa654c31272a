// The operator's access dialogs over their codes: nothing built in, a first code typed twice and
// of its form, stored as a salted digest, compared exactly, and a growing wait after misses.

#include "maintenance/access/operator_code_state.h"

#include "core/clock.h"
#include "data/attempt_records.h"
#include "data/pin_hasher.h"
#include "data/settings_service.h"
#include "test_environment.h"

#include <gtest/gtest.h>

namespace {

struct CodeCase
{
    const char *name;
    const OperatorCode &(*code)();
    const char *good;
    QList<const char *> malformed;
};

void PrintTo(const CodeCase &c, std::ostream *out)
{
    *out << c.name;
}

class OperatorCodes : public TempHomeTest, public ::testing::WithParamInterface<CodeCase>
{
protected:
    VirtualClock clock;
    SettingsService settings;
    MemoryAttemptRecords attempts;
};

TEST_P(OperatorCodes, AreSetOnceTypedTwiceStoredAsADigestAndComparedExactly)
{
    const CodeCase &c = GetParam();
    OperatorCodeState state(settings, clock, c.code(), &attempts);
    const QString good = QString::fromLatin1(c.good);
    EXPECT_TRUE(state.needsSetup()) << "no code is built in";
    EXPECT_EQ(state.submit(good), QStringLiteral("setup")) << "nothing is compared before a code is set";

    for (const char *bad : c.malformed) {
        EXPECT_FALSE(state.setCode(QString::fromUtf8(bad), QString::fromUtf8(bad))) << bad;
        EXPECT_EQ(state.setupError(), state.formText());
    }
    EXPECT_FALSE(state.setCode(good, good + QLatin1Char('x')));
    EXPECT_EQ(state.setupError(), QStringLiteral("The two entries differ"));
    EXPECT_TRUE(state.needsSetup());

    ASSERT_TRUE(state.setCode(good, good));
    EXPECT_FALSE(state.needsSetup());
    const QString stored = settings.getStoredCode(*c.code().key);
    EXPECT_TRUE(PinHasher::isHash(stored));
    EXPECT_FALSE(stored.contains(good));
    EXPECT_FALSE(state.setCode(QString::fromLatin1(c.good), QString::fromLatin1(c.good))) << "a set code stays";

    // Exact: letter case and blanks count.
    EXPECT_EQ(state.submit(good.toLower() == good ? good.toUpper() : good.toLower()), QStringLiteral("wrong"));
    clock.advance(state.waitSeconds() * 1000);
    EXPECT_EQ(state.submit(good + QLatin1Char(' ')), QStringLiteral("wrong"));
    EXPECT_EQ(state.submit(good), QStringLiteral("waiting")) << "not compared during the wait";
    clock.advance(state.waitSeconds() * 1000);
    EXPECT_EQ(state.submit(good), QStringLiteral("granted"));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, OperatorCodes,
    ::testing::Values(CodeCase{"DevTool", &OperatorCode::devTool, "Kzqr48213", {"kzqr48213", "Kzqr4821", "KZQR48213"}},
                      CodeCase{"ConsoleAccess", &OperatorCode::connectionAccess, "QA417", {"qa417", "QA41", "Q4A17"}},
                      CodeCase{"ConsoleAdmin", &OperatorCode::consoleAdmin, "mdtqs905", {"mdtqs90", "MDTQS905", "mdtq9905"}},
                      CodeCase{"TargetAdmin", &OperatorCode::targetAdmin, "rwnpk33018", {"rwnpk3301", "rwnpk3301x", ""}}),
    [](const auto &info) { return std::string(info.param.name); });

class OperatorCodeWait : public TempHomeTest
{};

TEST_F(OperatorCodeWait, GrowsWithEveryMissUpToHalfAMinute)
{
    VirtualClock clock;
    SettingsService settings;
    MemoryAttemptRecords attempts;
    OperatorCodeState state(settings, clock, OperatorCode::devTool(), &attempts);
    ASSERT_TRUE(state.setCode(QStringLiteral("Abcd12345"), QStringLiteral("Abcd12345")));
    QList<int> waits;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(state.submit(QStringLiteral("Abcd12346")), QStringLiteral("wrong"));
        waits << state.waitSeconds();
        clock.advance(waits.last() * 1000);
    }
    EXPECT_EQ(waits, (QList<int>{2, 4, 8, 16, 30, 30}));
}

} // namespace
