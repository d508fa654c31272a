// The player forms' rules: the date-of-birth bounds and ages, the add-player checks, the wrong-PIN
// waits, which photo paths may be opened, and the photo copy.

#include "fake_player_directory.h"
#include "test_environment.h"
#include "wait.h"

#include "core/clock.h"
#include "players/add_player_state.h"
#include "players/dob_picker_state.h"
#include "players/further_events_choice.h"
#include "players/photo_picker_state.h"
#include "data/attempt_records.h"
#include "players/pin_attempt_limiter.h"
#include "players/player_photos.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QVariantMap>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

// Exercises the rules behind the player forms against a settable clock, so each expected age,
// bound or wait follows from a fixed moment. The rule checks are table-driven: static functions of
// the date picker and the add-player form are called with rows of input and expected output. The
// stateful parts are driven through their public calls, with signal spies counting what they
// report. The photo tests and the limiter's restart test run on a fixture with a temporary home,
// because they write real files or settings. Asynchronous picks are waited for before their
// results are read.
TEST(DobPickerTest, BoundsAreEightToOneHundredYearsBackWithTheTwentyNinthOfFebruaryKeptInTheMonth)
{
    struct Case
    {
        QDate today, earliest, latest, fallback;
    };
    // The three expected dates lie 100, 8 and 20 years before today: 2026 gives 1926, 2018 and
    // 2006. In the third row 100 years back from 29 February 2000 is 1900, which is divisible by
    // 100 but not by 400 and so has no 29 February, while 1992 and 1980 are leap years and keep
    // the day.
    const Case cases[] = {
        {QDate(2026, 3, 14), QDate(1926, 3, 14), QDate(2018, 3, 14), QDate(2006, 3, 14)},
        {QDate(2024, 2, 29), QDate(1924, 2, 29), QDate(2016, 2, 29), QDate(2004, 2, 29)},
        // A 29 February whose target year has none becomes the 28th, never 1 March.
        {QDate(2000, 2, 29), QDate(1900, 2, 28), QDate(1992, 2, 29), QDate(1980, 2, 29)},
        {QDate(2108, 2, 29), QDate(2008, 2, 29), QDate(2100, 2, 28), QDate(2088, 2, 29)},
        {QDate(2120, 2, 29), QDate(2020, 2, 29), QDate(2112, 2, 29), QDate(2100, 2, 28)},
    };
    for (const Case &c : cases) {
        const auto b = DobPickerState::bounds(c.today);
        EXPECT_EQ(b.earliest, c.earliest) << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(b.latest, c.latest) << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(b.fallback, c.fallback) << c.today.toString(Qt::ISODate).toStdString();
    }
}

TEST(DobPickerTest, TheCalendarOpensInsideTheBoundsAndTheAgeFollowsTheBirthday)
{
    const QDate today(2026, 6, 15);
    const auto b = DobPickerState::bounds(today);
    // With neither a picked date nor a suggested one, the calendar opens on the fallback, 20 years
    // before today.
    EXPECT_EQ(DobPickerState::firstShownDate(std::nullopt, std::nullopt, today), QDate(2006, 6, 15));
    // A suggested date outside the bounds is moved to the nearer end: 1900 lies before 15 June
    // 1926 and gives the earliest day, 2020 lies after 15 June 2018 and gives the latest.
    EXPECT_EQ(DobPickerState::firstShownDate(std::nullopt, QDate(1900, 1, 1), today), b.earliest);
    EXPECT_EQ(DobPickerState::firstShownDate(std::nullopt, QDate(2020, 1, 1), today), b.latest);
    // When both dates are given the first argument wins, even though 2001 is inside the bounds as
    // well.
    EXPECT_EQ(DobPickerState::firstShownDate(QDate(1990, 5, 4), QDate(2001, 1, 1), today), QDate(1990, 5, 4));

    struct Age
    {
        QDate dob;
        int age;
    };
    const Age ages[] = {
        {QDate(2018, 6, 15), 8},  // eight years ago today
        {QDate(2000, 6, 16), 25}, // birthday tomorrow
        {QDate(2000, 6, 14), 26}, // birthday yesterday
        {QDate(2000, 7, 1), 25},  // later month
        {QDate(2008, 2, 29), 18},
    };
    // The expected age is the difference of the years, less one while the birthday is still ahead.
    // For 16 June 2000 that is 2026 - 2000 - 1 = 25, and for 14 June it is the full 26. A birthday
    // on the day itself already counts.
    for (const Age &a : ages)
        EXPECT_EQ(DobPickerState::calculateAge(a.dob, today), a.age) << a.dob.toString(Qt::ISODate).toStdString();
    // The day comes first and both numbers are padded to two digits. 4 March would read 03/04 if
    // day and month were swapped, which 31 December alone would not show as a plausible date.
    EXPECT_EQ(DobPickerState::formatDate(QDate(2007, 3, 4)), QStringLiteral("04/03/2007"));
    EXPECT_EQ(DobPickerState::formatDate(QDate(1999, 12, 31)), QStringLiteral("31/12/1999"));
}

TEST(DobPickerTest, OnlyDaysInsideTheBoundsCanBePickedAndADismissedCalendarChangesNothing)
{
    // The fixed day sets the range for the whole test: 15 June 1926 to 15 June 2018.
    VirtualClock clock(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    DobPickerState dob(clock);
    QSignalSpy picked(&dob, &DobPickerState::dateSelected);
    EXPECT_FALSE(dob.hasDate());
    EXPECT_EQ(dob.displayText(), QString());

    // Opening places the focus on the fallback date but picks nothing, so closing again must leave
    // the state without a date and without a signal.
    dob.openCalendar();
    EXPECT_TRUE(dob.calendarOpen());
    EXPECT_EQ(dob.focusDate(), QDate(2006, 6, 15));
    dob.closeCalendar();
    EXPECT_FALSE(dob.hasDate());
    EXPECT_EQ(picked.count(), 0);

    dob.openCalendar();
    // Months count from 0 here, so 5 is June and this asks for 16 June 2018, one day past the
    // limit. A refused pick returns false and leaves the calendar open for another try.
    EXPECT_FALSE(dob.pick(2018, 5, 16)) << "the day after the latest allowed";
    EXPECT_FALSE(dob.pick(1926, 5, 14)) << "the day before the earliest allowed";
    EXPECT_TRUE(dob.calendarOpen());
    // The keyboard cannot leave the range either.
    dob.moveFocusYears(50);
    // 2006 plus 50 years would be 2056, so the focus stops at the latest allowed day. The step
    // back by one day below then gives 14 June, which shows that the focus really moved to the
    // limit and was not left beyond it.
    EXPECT_EQ(dob.focusDate(), QDate(2018, 6, 15));
    dob.moveFocusDays(-1);
    EXPECT_TRUE(dob.pickFocused());
    EXPECT_FALSE(dob.calendarOpen());
    // One signal for the whole test so far: neither the dismissed calendar nor the two refused
    // picks reported a date. The assertion stops the test here because the next line reads the
    // first entry.
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toDate(), QDate(2018, 6, 14));
    EXPECT_EQ(dob.displayText(), QStringLiteral("14/06/2018 (Age: 8)"));

    // The age follows the calendar.
    clock.setNow(QDateTime(QDate(2027, 6, 14), QTime(9, 0)));
    // The date was not picked again. The text is worked out from the clock when it is read, and 14
    // June 2027 is the ninth birthday itself.
    EXPECT_EQ(dob.displayText(), QStringLiteral("14/06/2018 (Age: 9)"));
}

TEST(AddPlayerChecksTest, FieldsAreCheckedLikeTheFormSays)
{
    struct Case
    {
        QString name, mobile, email, club, state, country;
        // Fields left out of a row's initializer stay empty, and an empty text means the field
        // passed. A row therefore names just the errors it expects.
        AddPlayerState::FieldErrors expected;
    };
    const QString ok = QStringLiteral("x");
    // The mobile rows mark out the rule by example: seven digits pass, as do blanks, dashes and a
    // leading plus between or before digits, while five digits or letters are refused. Rows with
    // two bad fields expect both texts, so the check must not stop at the first error.
    const Case cases[] = {
        {QStringLiteral("Anna"), QStringLiteral("+91 98765 43210"), QStringLiteral("anna@club.org"), ok, ok, ok, {}},
        // A name of blanks is refused: stored empty, the player could never be saved again.
        {QStringLiteral("   "), QStringLiteral("9876543"), QStringLiteral("a@b.cd"), ok, ok, ok, {.name = QStringLiteral("Please enter a name")}},
        {QString(), QString(), QString(), QStringLiteral("  "), QStringLiteral(" "), QString(),
         {.name = QStringLiteral("Please enter a name"), .mobile = QStringLiteral("Mobile number is required"),
          .email = QStringLiteral("Email is required"), .club = QStringLiteral("Club name is required"),
          .state = QStringLiteral("Required"), .country = QStringLiteral("Required")}},
        {ok, QStringLiteral("12345"), QStringLiteral("anna@club"), ok, ok, ok,
         {.mobile = QStringLiteral("Enter a valid mobile number"), .email = QStringLiteral("Enter a valid email address")}},
        {ok, QStringLiteral("98-76-54-32"), QStringLiteral("a.b-c_d@x.y.zz"), ok, ok, ok, {}},
        // What mail takes before the "@", and the blanks around an address, which is stored without them.
        {ok, QStringLiteral("9876543"), QStringLiteral("zoe+test@example.org"), ok, ok, ok, {}},
        {ok, QStringLiteral("9876543"), QStringLiteral(" o'brien&sons@club.ie "), ok, ok, ok, {}},
        {ok, QStringLiteral("9876543"), QStringLiteral("a..b@club.ie"), ok, ok, ok, {.email = QStringLiteral("Enter a valid email address")}},
        {ok, QStringLiteral("9876543"), QStringLiteral(".ab@club.ie"), ok, ok, ok, {.email = QStringLiteral("Enter a valid email address")}},
        {ok, QStringLiteral("9876543"), QStringLiteral("a(b)@club.ie"), ok, ok, ok, {.email = QStringLiteral("Enter a valid email address")}},
        {ok, QStringLiteral("phone 123"), QStringLiteral("a b@c.de"), ok, ok, ok,
         {.mobile = QStringLiteral("Enter a valid mobile number"), .email = QStringLiteral("Enter a valid email address")}},
    };
    for (const Case &c : cases) {
        const auto e = AddPlayerState::checkFields(c.name, c.mobile, c.email, c.club, c.state, c.country);
        // The inputs are joined into one text so that a failed expectation tells which row it came
        // from.
        const std::string where = (c.name + QLatin1Char('|') + c.mobile + QLatin1Char('|') + c.email).toStdString();
        EXPECT_EQ(e.name, c.expected.name) << where;
        EXPECT_EQ(e.mobile, c.expected.mobile) << where;
        EXPECT_EQ(e.email, c.expected.email) << where;
        EXPECT_EQ(e.club, c.expected.club) << where;
        EXPECT_EQ(e.state, c.expected.state) << where;
        EXPECT_EQ(e.country, c.expected.country) << where;
        // The summary is compared too, since a field left out of it would let a refused form look
        // clean although its own text was right.
        EXPECT_EQ(e.any(), c.expected.any()) << where;
    }
}

// The further events offer every event but the main one; a tick outlives a change of the main
// event, left out of the offer and of the ticks while its event is the main one.
TEST(FurtherEventsChoiceTest, OffersEveryEventButTheMainOneAndKeepsTicksInTheirOrder)
{
    FurtherEventsChoice further;
    QSignalSpy ticks(&further, &FurtherEventsChoice::tickedChanged);
    // The rows are read afresh at each call, so the same helper shows the offer before and after
    // the main event changes.
    const auto offered = [&] {
        QList<int> events;
        for (const QVariant &row : further.choices())
            events.append(row.toMap().value(QStringLiteral("event")).toInt());
        return events;
    };
    // A fresh choice treats the 10 m air pistol as the main event, which is why it is missing from
    // the eight offered.
    EXPECT_EQ(offered().size(), 8);
    EXPECT_FALSE(offered().contains(int(EventType::airPistol10m)));
    further.setTicked(int(EventType::rifleProne50m), true);
    further.setTicked(int(EventType::airRifle10m), true);
    further.setTicked(int(EventType::airRifle10m), true);
    further.setTicked(99, true);
    EXPECT_EQ(ticks.count(), 2) << "a tick already set and an event out of range change nothing";
    // Prone was ticked first and comes first. Setting the air rifle twice must not list it twice.
    EXPECT_EQ(further.tickedEvents(), (QList<EventType>{EventType::rifleProne50m, EventType::airRifle10m}));

    // Making a ticked event the main one hides its tick without erasing it, so both the list for
    // the view and the typed list shrink to prone until the main event changes again.
    further.setMainEvent(EventType::airRifle10m);
    EXPECT_FALSE(offered().contains(int(EventType::airRifle10m)));
    EXPECT_TRUE(offered().contains(int(EventType::airPistol10m)));
    EXPECT_EQ(further.ticked(), QVariantList{int(EventType::rifleProne50m)});
    EXPECT_EQ(further.tickedEvents(), QList<EventType>{EventType::rifleProne50m});
    further.setMainEvent(EventType::airPistol10m);
    EXPECT_EQ(further.tickedEvents(), (QList<EventType>{EventType::rifleProne50m, EventType::airRifle10m})) << "the tick came back";

    // The property is set by name, as a view would do it. Resetting must close the section as well
    // as drop the ticks, or the next player would start with the last one's choices.
    further.setProperty("open", true);
    further.reset();
    EXPECT_FALSE(further.property("open").toBool());
    EXPECT_TRUE(further.tickedEvents().isEmpty());
}

TEST(AddPlayerChecksTest, TheDateOfBirthComesFirstThenThePinEachRefusalNamingItsField)
{
    const QDate dob(2000, 1, 1);
    struct Case
    {
        std::optional<QDate> dob;
        QString pin;
        QString field;
        QString notice;
    };
    // The order of the checks shows in the rows: a missing date hides any trouble with the PIN, an
    // empty PIN has its own text, and length is looked at before the kind of characters. "12a4" is
    // long enough, so it reaches the digits check.
    const Case cases[] = {
        {std::nullopt, QString(), QStringLiteral("dob"), QStringLiteral("Please select a date of birth")},
        {std::nullopt, QStringLiteral("4827"), QStringLiteral("dob"), QStringLiteral("Please select a date of birth")},
        {dob, QString(), QStringLiteral("pin"), QStringLiteral("PIN is required for all players")},
        {dob, QStringLiteral("12"), QStringLiteral("pin"), QStringLiteral("PIN must be at least 4 characters")},
        {dob, QStringLiteral("123"), QStringLiteral("pin"), QStringLiteral("PIN must be at least 4 characters")},
        // Only four digits are ever stored as a checkable hash.
        {dob, QStringLiteral("12a4"), QStringLiteral("pin"), QStringLiteral("PIN must be 4 digits")},
        {dob, QStringLiteral("4827"), QString(), QString()},
    };
    for (const Case &c : cases) {
        // An accepted pair comes back with both the field and the notice empty, which is how the
        // last row passes.
        const AddPlayerState::Refusal refused = AddPlayerState::checkDobAndPin(c.dob, c.pin);
        EXPECT_EQ(refused.field, c.field) << c.pin.toStdString();
        EXPECT_EQ(refused.notice, c.notice) << c.pin.toStdString();
    }
}

TEST(PinAttemptLimiterTest, FiveWrongPinsStartAWaitThatGrowsAndARightPinClears)
{
    VirtualClock clock;
    PinAttemptLimiter limiter(clock);
    const QString anna = QStringLiteral("anna");
    // The first four failures cost no wait, and the call returns the wait it started, here 0.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(limiter.recordFailure(anna), 0);
    EXPECT_EQ(limiter.remainingWaitMs(anna), 0);
    EXPECT_EQ(limiter.recordFailure(anna), 30'000);
    EXPECT_EQ(limiter.remainingWaitMs(QStringLiteral("ben")), 0) << "counted per player";
    // The wait runs on the injected clock: after 29,999 of 30,000 ms one is left, and the next
    // millisecond ends it.
    clock.advance(29'999);
    EXPECT_EQ(limiter.remainingWaitMs(anna), 1);
    clock.advance(1);
    EXPECT_EQ(limiter.remainingWaitMs(anna), 0);
    // The end of a wait does not forget the count. The next wrong PIN is the sixth and doubles the
    // wait at once, from 30 s to 60 s, and the seventh makes it 120 s.
    EXPECT_EQ(limiter.recordFailure(anna), 60'000);
    clock.advance(60'000);
    EXPECT_EQ(limiter.recordFailure(anna), 120'000);
    // Doubling 120,000 ms forty more times would leave the range of 32 bits, so the wait has to
    // stop at its ceiling and neither wrap around nor turn negative.
    for (int i = 0; i < 40; ++i)
        limiter.recordFailure(anna);
    EXPECT_EQ(limiter.remainingWaitMs(anna), PinAttemptLimiter::kLongestWaitMs);
    limiter.recordSuccess(anna);
    EXPECT_EQ(limiter.remainingWaitMs(anna), 0);
    EXPECT_EQ(limiter.failures(anna), 0);
}

// The wrong PINs live in the settings store: a limiter made afresh (the application started
// again) refuses as the first one did, and a right PIN clears the count for both.
class PinAttemptsAcrossRestartsTest : public TempHomeTest
{
};

TEST_F(PinAttemptsAcrossRestartsTest, ARestartGivesNoFreshTries)
{
    VirtualClock clock;
    const QString anna = QStringLiteral("anna");
    {
        // This pair is destroyed at the closing brace, so whatever the second limiter knows must
        // have come through the settings store.
        SettingsAttemptRecords records;
        PinAttemptLimiter limiter(clock, &records);
        for (int i = 0; i < PinAttemptLimiter::kFreeAttempts; ++i)
            limiter.recordFailure(anna);
        ASSERT_EQ(limiter.remainingWaitMs(anna), PinAttemptLimiter::kFirstWaitMs);
    }
    SettingsAttemptRecords records; // the next run of the application
    PinAttemptLimiter limiter(clock, &records);
    // The clock is shared by both runs and stands for time going on while the application is
    // closed: 10 of the 30 seconds have passed, 20 remain.
    clock.advance(10'000);
    EXPECT_EQ(limiter.remainingWaitMs(anna), 20'000);
    EXPECT_EQ(limiter.failures(anna), PinAttemptLimiter::kFreeAttempts);
    EXPECT_EQ(limiter.remainingWaitMs(QStringLiteral("ben")), 0) << "counted per player";
    clock.advance(20'000);
    EXPECT_EQ(limiter.recordFailure(anna), 60'000) << "the sixth wrong PIN, counted across the runs";

    // A clock set back does not make the wait longer than the longest one.
    clock.setNow(clock.now().addSecs(-3600));
    // The sixth failure ends 60 s after it was recorded. With the clock an hour back that end lies
    // 3,660 s ahead, and the remaining time is cut to the longest wait.
    EXPECT_EQ(limiter.remainingWaitMs(anna), PinAttemptLimiter::kLongestWaitMs);

    limiter.recordSuccess(anna);
    // Read through a new store and a new limiter, so a count cleared only in memory would be
    // noticed.
    SettingsAttemptRecords again;
    EXPECT_EQ(PinAttemptLimiter(clock, &again).failures(anna), 0);
}

class PlayerPhotoTest : public TempHomeTest
{
protected:
    // The format is passed apart from the path, so a file named .jpg can hold PNG data. The image
    // is twice as wide as high and plain red, which lets a test check cropping and colour. A
    // failed save is only recorded, because a fatal assertion cannot be used in a function that
    // returns a value.
    QString writeImage(const QString &path, const char *format)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
};

TEST_F(PlayerPhotoTest, OnlyPhotosInsideTheApplicationsFoldersAreOpened)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString own = writeImage(PlayerPhotos::newPhotoPath(1000), "PNG");
    const QString inAppData = writeImage(appDataPath() + QStringLiteral("/photos/p.png"), "PNG");
    // This file lies in the right folder but lacks the name of a player photo. The next one has
    // such a name but lies in the wrong folder. Neither property is enough alone in the documents
    // folder.
    const QString otherDocument = writeImage(documents + QStringLiteral("/holiday.png"), "PNG");
    const QString elsewhere = writeImage(homePath() + QStringLiteral("/elsewhere/player_photo_1.jpg"), "PNG");
    const QString link = documents + QStringLiteral("/player_photo_2.jpg");
    // The link has both a fitting folder and a fitting name, so it can be refused only by looking
    // at where it leads.
    ASSERT_TRUE(QFile::link(elsewhere, link));

    EXPECT_TRUE(PlayerPhotos::isOpenablePhotoPath(own));
    EXPECT_TRUE(PlayerPhotos::isOpenablePhotoPath(inAppData));
    // The remaining rows cover a missing file, a relative name, a path that climbs out of the
    // application's folder with "..", and an empty path.
    for (const QString &path : {otherDocument, elsewhere, link, QStringLiteral("/etc/passwd"),
                                documents + QStringLiteral("/player_photo_missing.jpg"), QStringLiteral("player_photo_1.jpg"),
                                appDataPath() + QStringLiteral("/../elsewhere/player_photo_1.jpg"), QString()})
        EXPECT_FALSE(PlayerPhotos::isOpenablePhotoPath(path)) << path.toStdString();

    // A 40 by 20 image comes back as a 32 by 32 square. The corner lies outside the circle and
    // must be transparent, the centre must keep the red.
    const QImage round = PlayerPhotos::roundPhoto(own, 32);
    ASSERT_EQ(round.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(round.pixel(0, 0)), 0) << "clipped to a circle";
    EXPECT_EQ(round.pixelColor(16, 16), QColor(Qt::red));
    EXPECT_TRUE(PlayerPhotos::roundPhoto(elsewhere, 32).isNull());
    // The view's provider: a copy removed while still asked for is an empty pixel (no error), a
    // file that stands but is no photo of ours stays an error.
    PlayerPhotoProvider provider;
    QSize size;
    // The id is percent-encoded, slashes included, so the provider has to decode it before the
    // path can be judged. The size is checked as well because the caller learns it through the
    // pointer.
    const QImage gone = provider.requestImage(QString::fromLatin1(QUrl::toPercentEncoding(documents + QStringLiteral("/player_photo_9.jpg"))),
                                              &size, QSize(32, 32));
    EXPECT_EQ(size, QSize(1, 1));
    EXPECT_EQ(qAlpha(gone.pixel(0, 0)), 0);
    EXPECT_TRUE(provider.requestImage(QString::fromLatin1(QUrl::toPercentEncoding(elsewhere)), &size, QSize(32, 32)).isNull());
    EXPECT_TRUE(PlayerPhotos::photoSource(std::nullopt).isEmpty());
    EXPECT_TRUE(PlayerPhotos::photoSource(QString()).isEmpty());
}

TEST_F(PlayerPhotoTest, APickedImageIsCopiedUnderANewJpgNameEachTime)
{
    VirtualClock clock;
    FakeImagePicker picker;
    PhotoPickerState state(picker, clock);
    QSignalSpy selected(&state, &PhotoPickerState::photoSelected);
    QSignalSpy failed(&state, &PhotoPickerState::failed);

    picker.answer = writeImage(homePath() + QStringLiteral("/pictures/me.png"), "PNG");
    state.pickImage();
    // The copy is reported by signal after the call returns, so the test waits for the count to
    // change before it picks again.
    ASSERT_TRUE(waitUntil([&] { return selected.count() == 1; }));
    state.pickImage(); // the same millisecond: a name of its own all the same
    ASSERT_TRUE(waitUntil([&] { return selected.count() == 2; }));
    const QString first = selected.at(0).at(0).toString();
    const QString second = selected.at(1).at(0).toString();
    // The clock never moves in this test, so a name built from the time alone would repeat and the
    // second copy would meet the first.
    EXPECT_NE(first, second);
    for (const QString &copy : {first, second}) {
        EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("player_photo_")));
        EXPECT_TRUE(copy.endsWith(QStringLiteral(".jpg")));
        QFile a(copy), b(*picker.answer);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll()) << "a byte-for-byte copy";
        // The copy keeps the PNG bytes under a .jpg name, so decoding must go by the content and
        // not by the ending.
        EXPECT_FALSE(PlayerPhotos::roundPhoto(copy, 16).isNull()) << "a PNG named .jpg still shows";
    }

    picker.answer.reset(); // nothing chosen: no notice, nothing reported
    state.pickImage();
    ASSERT_TRUE(waitUntil([&] { return !state.busy(); }));
    picker.fail = true;
    state.pickImage();
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("Failed to pick image"));
    // Still two: neither the empty choice nor the failure reported a photo.
    EXPECT_EQ(selected.count(), 2);
}
