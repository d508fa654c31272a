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

// The outcomes and the miss handling, by their short names.
struct Outcome
{
    using enum OperatorCodeState::SubmitOutcome;
    static constexpr OperatorCodeState::OnMiss close = OperatorCodeState::OnMiss::close;
    static constexpr OperatorCodeState::OnMiss retry = OperatorCodeState::OnMiss::retry;
};
using Field = OperatorCodeState::Field;

// One operator code and the entries tried on it. All the text is plain character data, so the
// table needs no Qt strings while the suite is being registered.
struct CodeCase
{
    const char *name;
    // The function is called inside the test body, not while the table is built, so no code object
    // is touched during static initialisation.
    const OperatorCode &(*code)();
    const char *good;
    // Each of these is typed twice alike, so the form is the only ground left for turning it down.
    QList<const char *> malformed;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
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
    // With the close handling a miss comes back as Refused; the same miss under retry would be
    // Wrong.
    OperatorCodeState state(settings, clock, c.code(), Outcome::close, &attempts);
    const QString good = QString::fromLatin1(c.good);
    EXPECT_TRUE(state.needsSetup()) << "no code is built in";
    // Even the entry that will later be the right code gets NeedsSetup, so the caller can tell an
    // unset code from a miss.
    EXPECT_EQ(state.submit(good), Outcome::NeedsSetup) << "nothing is compared before a code is set";

    for (const char *bad : c.malformed) {
        EXPECT_EQ(state.setCode(QString::fromUtf8(bad), QString::fromUtf8(bad)), Outcome::CodeNotSet) << bad;
        EXPECT_EQ(state.errorText(), state.formText());
    }
    // The first entry is of the form here, so only the extra letter in the repetition can cause
    // the refusal.
    EXPECT_EQ(state.setCode(good, good + QLatin1Char('x')), Outcome::CodeNotSet);
    EXPECT_EQ(state.errorText(), QStringLiteral("The two entries differ"));
    // None of the failed attempts above may have stored anything, or the setup below would be
    // turned down.
    EXPECT_TRUE(state.needsSetup());

    ASSERT_EQ(state.setCode(good, good), Outcome::CodeSet);
    EXPECT_FALSE(state.needsSetup());
    // Reads the value straight from the settings under the code's own key, past the state object,
    // to see what is really kept.
    const QString stored = settings.getStoredCode(*c.code().key);
    EXPECT_TRUE(PinHasher::isHash(stored));
    EXPECT_FALSE(stored.contains(good));
    // Setup works only while no code is set: even the identical code is refused, so this path
    // cannot replace one.
    EXPECT_EQ(state.setCode(QString::fromLatin1(c.good), QString::fromLatin1(c.good)), Outcome::CodeNotSet)
        << "a set code stays";

    // Exact: letter case and blanks count.
    EXPECT_EQ(state.submit(good.toLower() == good ? good.toUpper() : good.toLower()), Outcome::Refused);
    // The miss above started a wait. Without moving past it, the next entry would come back as
    // Waiting and the trailing blank would never be compared. The wait is in seconds, the clock in
    // milliseconds.
    clock.advance(state.waitSeconds() * 1000);
    EXPECT_EQ(state.submit(good + QLatin1Char(' ')), Outcome::Refused);
    EXPECT_EQ(state.submit(good), Outcome::Waiting) << "not compared during the wait";
    // The wait is read again and not reused, because the second miss has made it longer than the
    // first.
    clock.advance(state.waitSeconds() * 1000);
    EXPECT_EQ(state.submit(good), Outcome::Granted);
}

// The malformed entries are near misses of each good one: for DevTool a small first letter, one
// digit too few, and capitals where small letters belong. TargetAdmin adds the empty entry, which
// also has to give the form's text. The lambda turns the case name into the test's suffix, so
// names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Codes, OperatorCodes,
    ::testing::Values(CodeCase{"DevTool", &OperatorCode::devTool, "Kzqr48213", {"kzqr48213", "Kzqr4821", "KZQR48213"}},
                      CodeCase{"ConsoleAccess", &OperatorCode::connectionAccess, "QA417", {"qa417", "QA41", "Q4A17"}},
                      CodeCase{"ConsoleAdmin", &OperatorCode::consoleAdmin, "mdtqs905", {"mdtqs90", "MDTQS905", "mdtq9905"}},
                      CodeCase{"TargetAdmin", &OperatorCode::targetAdmin, "rwnpk33018", {"rwnpk3301", "rwnpk3301x", ""}}),
    [](const auto &info) { return std::string(info.param.name); });

// Holds no members because its tests build their own clock, settings and records; the table test
// needs a new set for each case.
class OperatorCodeWait : public TempHomeTest
{};

// What each entry comes to, and the line the dialog shows under the field it is about: the dialog only
// closes, empties a field or moves on to the code by the outcome.
TEST_F(OperatorCodeWait, EachEntryEndsInTheOutcomeTheDialogReactsTo)
{
    // The state of the stored code before the entry under test. The value aMiss means a code is
    // set and one wrong entry has already started the wait.
    enum class Before { noCode, codeSet, aMiss, damaged };
    struct Case
    {
        const char *name;
        Before before;
        OperatorCodeState::OnMiss onMiss;
        const char *entered;
        const char *repeated; // set: a new code typed twice
        OperatorCodeState::SubmitOutcome outcome;
        // An empty text means the entry leaves no line in the dialog, as with Granted, Refused,
        // NeedsSetup and CodeSet.
        QString errorText;
        Field errorField = Field::None; // the entry the line stands under
    };
    // Spelled out here and not taken from formText(), so a change in the wording shows up as a
    // failure.
    const QString form = QStringLiteral("The code is a capital letter, three small letters and five digits.");
    // The pair "abcd12345" and "Abcd12345" breaks both rules at once and expects the form's line
    // under the new code, which pins the order: form first, then equality. Likewise "Zyxw98765" is
    // well formed and repeated correctly, so only the code already set can refuse it.
    const Case cases[] = {
        {"the code", Before::codeSet, Outcome::close, "Abcd12345", nullptr, Outcome::Granted, {}},
        {"a miss that closes the dialog", Before::codeSet, Outcome::close, "Abcd12346", nullptr, Outcome::Refused, {}},
        {"a miss told under the field", Before::codeSet, Outcome::retry, "Abcd12346", nullptr, Outcome::Wrong,
         QStringLiteral("Wrong password"), Field::Entry},
        {"the code within the wait after a miss", Before::aMiss, Outcome::retry, "Abcd12345", nullptr, Outcome::Waiting,
         QStringLiteral("Wait 2 s before trying again"), Field::Entry},
        {"the code over a damaged stored value", Before::damaged, Outcome::retry, "Abcd12345", nullptr, Outcome::Damaged,
         AccessCodeGuard::damagedText(), Field::Entry},
        {"an entry before a code is set", Before::noCode, Outcome::retry, "Abcd12345", nullptr, Outcome::NeedsSetup, {}},
        {"the first code typed twice", Before::noCode, Outcome::close, "Abcd12345", "Abcd12345", Outcome::CodeSet, {}},
        {"two entries that differ", Before::noCode, Outcome::close, "Abcd12345", "Abcd12346", Outcome::CodeNotSet,
         QStringLiteral("The two entries differ"), Field::RepeatCode},
        {"a new code not of the form, repeated otherwise", Before::noCode, Outcome::close, "abcd12345", "Abcd12345",
         Outcome::CodeNotSet, form, Field::NewCode},
        {"a new code not of the form", Before::noCode, Outcome::close, "abcd12345", "abcd12345", Outcome::CodeNotSet, form,
         Field::NewCode},
        {"a new code over a set one", Before::codeSet, Outcome::close, "Zyxw98765", "Zyxw98765", Outcome::CodeNotSet,
         QStringLiteral("A code is already set"), Field::NewCode},
    };
    const OperatorCode &code = OperatorCode::devTool();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock clock;
        SettingsService settings;
        // All cases run in one test under the same key, so the stored code is emptied first and no
        // case depends on what an earlier one set.
        settings.setStoredCode(*code.key, QString());
        MemoryAttemptRecords attempts;
        OperatorCodeState state(settings, clock, code, c.onMiss, &attempts);
        // Written after the state is built, so the Damaged outcome has to come from what is stored
        // when the entry is made.
        if (c.before == Before::damaged)
            settings.setStoredCode(*code.key, QStringLiteral("%%%"));
        if (c.before == Before::codeSet || c.before == Before::aMiss) {
            ASSERT_EQ(state.setCode(QStringLiteral("Abcd12345"), QStringLiteral("Abcd12345")), Outcome::CodeSet);
        }
        // This expects Wrong, so a case that starts from a miss has to use the retry handling;
        // close would give Refused and stop the test here.
        if (c.before == Before::aMiss) {
            ASSERT_EQ(state.submit(QStringLiteral("Abcd00000")), Outcome::Wrong);
        }

        const QString entered = QString::fromLatin1(c.entered);
        // A repetition selects the setup path, a null one the ordinary entry.
        EXPECT_EQ(c.repeated ? state.setCode(entered, QString::fromLatin1(c.repeated)) : state.submit(entered), c.outcome);
        EXPECT_EQ(state.errorText(), c.errorText);
        EXPECT_EQ(state.errorField(), c.errorField);
        // Setup is asked for only while nothing is stored. A damaged value still counts as a code,
        // so damage does not open the way to setting a new one.
        EXPECT_EQ(state.needsSetup(), c.before == Before::noCode && c.outcome != Outcome::CodeSet);
    }
}

TEST_F(OperatorCodeWait, GrowsWithEveryMissUpToHalfAMinute)
{
    VirtualClock clock;
    SettingsService settings;
    MemoryAttemptRecords attempts;
    OperatorCodeState state(settings, clock, OperatorCode::devTool(), Outcome::retry, &attempts);
    ASSERT_EQ(state.setCode(QStringLiteral("Abcd12345"), QStringLiteral("Abcd12345")), Outcome::CodeSet);
    QList<int> waits;
    // Six misses reach past the limit: the wait doubles through 2, 4, 8 and 16 s, the next
    // doubling to 32 is cut to 30, and the sixth shows that it stays there.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(state.submit(QStringLiteral("Abcd12346")), Outcome::Wrong);
        waits << state.waitSeconds();
        // The whole wait has to pass before the next entry, which would otherwise be Waiting, not
        // a further miss, and the wait would not grow.
        clock.advance(waits.last() * 1000);
    }
    EXPECT_EQ(waits, (QList<int>{2, 4, 8, 16, 30, 30}));
}

} // namespace
