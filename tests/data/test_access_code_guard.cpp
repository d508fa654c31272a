// The connection settings' access code: stored only as a salted hash, an older file's clear code
// accepted once and hashed, exact comparison, the wait after a miss, and no built-in code.

#include "data/access_code_guard.h"

#include "core/clock.h"
#include "data/pin_hasher.h"
#include "data/settings_service.h"
#include "test_environment.h"

namespace {

class AccessCodeGuardTest : public TempHomeTest
{
protected:
    VirtualClock clock;
    SettingsService settings;
};

TEST_F(AccessCodeGuardTest, WithoutACodeTheFirstWellFormedOneBecomesItAndIsStoredHashed)
{
    AccessCodeGuard guard(settings, clock);
    EXPECT_FALSE(guard.isSet());
    for (const char *bad : {"", "ab123", "AB12", "AB1234", "A1234", "ÄB123", "AB12x", " AB123"})
        EXPECT_EQ(guard.check(QString::fromUtf8(bad)), AccessCodeGuard::Result::malformed) << bad;
    EXPECT_FALSE(guard.isSet());

    EXPECT_EQ(guard.check(QStringLiteral("TX123")), AccessCodeGuard::Result::created);
    const QString stored = settings.getAccessCodeHash();
    EXPECT_TRUE(PinHasher::isHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("TX123")));
    EXPECT_EQ(AccessCodeGuard(settings, clock).check(QStringLiteral("TX123")), AccessCodeGuard::Result::granted);
}

TEST_F(AccessCodeGuardTest, AMissIsExactAndMakesTheNextTryWaitLongerEachTime)
{
    settings.setAccessCodeHash(PinHasher::hash(QStringLiteral("TX123"), 1000));
    AccessCodeGuard guard(settings, clock);
    EXPECT_EQ(guard.check(QStringLiteral("tx123")), AccessCodeGuard::Result::wrong) << "letter case counts";
    EXPECT_EQ(guard.waitMs(), AccessCodeGuard::kBaseDelayMs);
    EXPECT_EQ(guard.check(QStringLiteral("TX123")), AccessCodeGuard::Result::waiting) << "not compared while waiting";
    clock.advance(AccessCodeGuard::kBaseDelayMs);

    // The second miss onwards: doubled each time, never more than half a minute.
    for (qint64 wait : {4000, 8000, 16000, 30000, 30000, 30000}) {
        EXPECT_EQ(guard.check(QStringLiteral("TX123 ")), AccessCodeGuard::Result::wrong) << "nothing is trimmed";
        EXPECT_EQ(guard.waitMs(), wait);
        clock.advance(guard.waitMs());
    }
    EXPECT_EQ(guard.check(QStringLiteral("TX123")), AccessCodeGuard::Result::granted);
    EXPECT_EQ(guard.check(QStringLiteral("XX000")), AccessCodeGuard::Result::wrong);
    EXPECT_EQ(guard.waitMs(), AccessCodeGuard::kBaseDelayMs) << "a match starts the count again";
}

TEST_F(AccessCodeGuardTest, AnOlderFilesClearCodeIsAcceptedOnceThenReplacedByItsHash)
{
    settings.setAccessCodeHash(QStringLiteral("QA777"));
    AccessCodeGuard guard(settings, clock);
    EXPECT_TRUE(guard.isSet());
    EXPECT_EQ(guard.check(QStringLiteral("QA778")), AccessCodeGuard::Result::wrong);
    EXPECT_EQ(settings.getAccessCodeHash(), QStringLiteral("QA777")) << "a miss changes nothing stored";
    clock.advance(guard.waitMs());

    EXPECT_EQ(guard.check(QStringLiteral("QA777")), AccessCodeGuard::Result::granted);
    const QString stored = settings.getAccessCodeHash();
    EXPECT_TRUE(PinHasher::isHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("QA777")));
    EXPECT_EQ(guard.check(QStringLiteral("QA777")), AccessCodeGuard::Result::granted);
}

// The misses live in the settings store: a guard made afresh (a new scoring screen, or the
// application started again) waits as long as the one that saw them.
TEST_F(AccessCodeGuardTest, TheWaitAfterAMissOutlivesTheGuardAndTheApplication)
{
    settings.setAccessCodeHash(PinHasher::hash(QStringLiteral("TX123"), 1000));
    for (int miss = 0; miss < 3; ++miss) {
        AccessCodeGuard guard(settings, clock); // each screen makes its own
        EXPECT_EQ(guard.check(QStringLiteral("XX000")), AccessCodeGuard::Result::wrong);
        clock.advance(guard.waitMs() - 1);
        EXPECT_EQ(AccessCodeGuard(settings, clock).check(QStringLiteral("TX123")), AccessCodeGuard::Result::waiting);
        clock.advance(1);
    }
    AccessCodeGuard later(settings, clock);
    EXPECT_EQ(later.check(QStringLiteral("XX000")), AccessCodeGuard::Result::wrong);
    EXPECT_EQ(later.waitMs(), 8 * AccessCodeGuard::kBaseDelayMs) << "the fourth miss, counted across the guards";
}

// A stored value that is neither a hash nor a code refuses every entry, makes no new code of
// one, and tells how to reset it.
TEST_F(AccessCodeGuardTest, ADamagedStoredCodeRefusesEveryEntryAndSaysHowToResetIt)
{
    for (const char *damaged : {"pbkdf2-sha256$1000$broken", "garbage", "AB12"}) {
        SCOPED_TRACE(damaged);
        settings.setAccessCodeHash(QString::fromLatin1(damaged));
        AccessCodeGuard guard(settings, clock);
        EXPECT_TRUE(guard.isSet());
        EXPECT_TRUE(guard.isDamaged());
        for (const char *entered : {"TX123", "AB12", ""})
            EXPECT_EQ(guard.check(QString::fromLatin1(entered)), AccessCodeGuard::Result::damaged) << entered;
        EXPECT_EQ(settings.getAccessCodeHash(), QString::fromLatin1(damaged)) << "nothing replaces it";
    }
    EXPECT_TRUE(AccessCodeGuard::damagedText().contains(QStringLiteral("connection_settings_access_code")));
    EXPECT_TRUE(AccessCodeGuard::damagedText().contains(SettingsService::storePath()));

    // Once the setting is removed, the next well-formed code becomes the code again.
    settings.setAccessCodeHash(QString());
    AccessCodeGuard guard(settings, clock);
    EXPECT_FALSE(guard.isDamaged());
    EXPECT_EQ(guard.check(QStringLiteral("TX123")), AccessCodeGuard::Result::created);
}

} // namespace
