/*
 * Pins down how three preference blocks, for announcements, hardware and training, become JSON
 * text and are read back. The default texts at the top serve twice: as the exact output of the
 * writers and as the result a reader must give for damaged input. Readers report such input
 * through debug output instead of throwing, so the tests open a DebugCapture before the call and
 * look for the message afterwards. Other tests cover equality, hashes, copyWith and the summary
 * texts.
 */
#include "data/announcement_preferences.h"
#include "data/hardware_preferences.h"
#include "data/training_preferences.h"

#include "debug_capture.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// Compared as a whole string, so key order, the lack of blanks and the fraction in 1.0 all belong
// to the expected format.
const QString kDefaultAnnouncement = QStringLiteral(
    R"({"isEnabled":true,"announceScores":true,"announceClockPosition":true,"announceStages":true,)"
    R"("volume":1.0,"rate":0.5,"voicePreferences":{"gender":"male","accent":"indian"}})");

const QString kDefaultHardware =
    QStringLiteral(R"({"ledBrightness":75,"paperTime":250,"stepTime":15,"stepCount":1,"paperEco":0,"useV2Paper":true})");

// The threshold is a real and keeps its ".0", while the durations are written as plain integers;
// the alert mode is stored by name.
const QString kDefaultTraining = QStringLiteral(
    R"({"followThroughDuration":3,"rhythmSettings":{"restTime":25,"alertTime":1,"fireTime":12},)"
    R"("staminaSettings":{"holdTime":12,"minHoldTime":5,"fireTime":5,"restTime":25,"alertTime":1,"maxHoldTime":20,"stepIncrement":1},)"
    R"("savedPresets":[],"focusAlertEnabled":false,"focusAlertThreshold":40.0,"focusAlertMode":"voice","focusAlertCooldownMs":5000})");

} // namespace

TEST(PreferenceBlocks, DefaultBlocksEncodeByteForByte)
{
    EXPECT_EQ(AnnouncementPreferences::defaultPreferences().toJson(), kDefaultAnnouncement);
    // The plain constructor has to agree with defaultPreferences(), because the reader tests below
    // use a default-constructed object as the expected fallback.
    EXPECT_EQ(AnnouncementPreferences().toJson(), kDefaultAnnouncement);
    EXPECT_EQ(HardwarePreferences::defaultPreferences().toJson(), kDefaultHardware);
    EXPECT_EQ(TrainingPreferences::defaultPreferences().toJson(), kDefaultTraining);
    EXPECT_EQ(VoicePreferences().toJson(), QStringLiteral(R"({"gender":"male","accent":"indian"})"));
}

TEST(PreferenceBlocks, ChangedBlocksRoundTripThroughTheirText)
{
    AnnouncementPreferences a;
    a.isEnabled = false;
    a.announceClockPosition = false;
    a.volume = 0.25;
    a.rate = 1.0;
    a.voicePreferences = {QStringLiteral("female"), QStringLiteral("uk")};
    const QString aText = a.toJson();
    // A whole-numbered real has to keep its fraction in the text: 1.0 written as 1 would change
    // the stored form.
    EXPECT_TRUE(aText.contains(QStringLiteral(R"("rate":1.0,)"))) << aText.toStdString();
    EXPECT_EQ(AnnouncementPreferences::fromJson(aText), a);
    // Writing the reread block once more catches a field that the equality operator might not
    // compare.
    EXPECT_EQ(AnnouncementPreferences::fromJson(aText).toJson(), aText);

    const HardwarePreferences h = HardwarePreferences().copyWith(40, 300, 20, 3, false);
    EXPECT_EQ(HardwarePreferences::fromJson(h.toJson()), h);
    EXPECT_EQ(HardwarePreferences::fromJson(h.toJson()).toJson(), h.toJson());

    TrainingPreferences t;
    t.followThroughDuration = 5;
    // None of 20, 2 and 10 occurs among the defaults 25, 1 and 12, so a value lost on the way
    // would come back as a visible default.
    t.rhythmSettings = {20, 2, 10};
    t.staminaSettings = {15, 8, 4, 30, 2, 25, 2};
    // The embedded quotes make the writer escape and the reader unescape.
    t.savedPresets = {QStringLiteral("A"), QStringLiteral("with \"quote\"")};
    t.focusAlertEnabled = true;
    t.focusAlertThreshold = 35.5;
    t.focusAlertMode = FocusAlertMode::vibrate;
    t.focusAlertCooldownMs = 2000;
    const QString tText = t.toJson();
    const TrainingPreferences back = TrainingPreferences::fromJson(tText);
    EXPECT_EQ(back, t);
    // Checked apart from the block because TrainingPreferences equality leaves savedPresets out.
    EXPECT_EQ(back.savedPresets, t.savedPresets);
    EXPECT_EQ(back.toJson(), tText);

    // The map forms read back through fromMap as well.
    EXPECT_EQ(AnnouncementPreferences::fromMap(a.toMap()).toJson(), aText);
    EXPECT_EQ(HardwarePreferences::fromMap(h.toMap()).toJson(), h.toJson());
    // An error in fromMap would show as a debug line, so an empty capture proves that the training
    // map was read without one.
    DebugCapture capture;
    EXPECT_EQ(TrainingPreferences::fromMap(t.toMap()).toJson(), tText);
    EXPECT_TRUE(capture.lines().isEmpty()) << capture.joined().toStdString();
}

// Damage is handled at three levels: text that is no JSON object gives the default block, a
// wrongly typed flag or number does the same under another message, and a bad voice entry resets
// just the voice.
TEST(AnnouncementPreferencesReader, FallsBackAsDescribed)
{
    {
        DebugCapture capture;
        EXPECT_EQ(AnnouncementPreferences::fromJson(QStringLiteral("not json")), AnnouncementPreferences());
        EXPECT_EQ(AnnouncementPreferences::fromJson(QString()), AnnouncementPreferences());
        EXPECT_EQ(AnnouncementPreferences::fromJson(QStringLiteral("null")), AnnouncementPreferences());
        EXPECT_EQ(AnnouncementPreferences::fromJson(QStringLiteral("[1]")), AnnouncementPreferences());
        // One line per call: four unreadable texts, four messages. An empty string and a JSON null
        // count as errors too.
        EXPECT_EQ(capture.lines().size(), 4);
        EXPECT_TRUE(capture.lines().first().startsWith(QStringLiteral("Error parsing AnnouncementPreferences JSON: ")));
    }
    // An older block with differently named flags reads as the defaults.
    const auto old = AnnouncementPreferences::fromJson(QStringLiteral(
        R"({"shotAnnouncements":false,"seriesAnnouncements":false,"matchAnnouncements":false,"voiceEnabled":false})"));
    // Unknown keys are ignored and absent ones take their defaults, so the four false flags have
    // no effect.
    EXPECT_EQ(old.toJson(), kDefaultAnnouncement);

    // JSON integers are accepted for the two real fields and come out again with a fraction, 1 as
    // 1.0 and 0 as 0.0.
    const auto intVolume = AnnouncementPreferences::fromJson(QStringLiteral(R"({"volume":1,"rate":0})"));
    EXPECT_EQ(intVolume.volume, 1.0);
    EXPECT_EQ(intVolume.rate, 0.0);
    EXPECT_TRUE(intVolume.toJson().contains(QStringLiteral(R"("volume":1.0,"rate":0.0)")));

    {
        DebugCapture capture;
        // The voice is text where an object belongs. The flag and the volume of 0.3 survive, since
        // the error stays inside the voice part.
        const auto textVoice = AnnouncementPreferences::fromJson(
            QStringLiteral(R"({"isEnabled":false,"volume":0.3,"voicePreferences":"female"})"));
        EXPECT_FALSE(textVoice.isEnabled);
        EXPECT_EQ(textVoice.volume, 0.3);
        EXPECT_EQ(textVoice.voicePreferences, VoicePreferences());
        EXPECT_TRUE(capture.contains(QStringLiteral("Error parsing voice preferences, using defaults: ")));
    }
    {
        DebugCapture capture;
        // The number 1 is not taken for true, and the valid volume of 0.2 is lost along with it
        // because the whole block falls back.
        const auto numberFlag = AnnouncementPreferences::fromJson(QStringLiteral(R"({"isEnabled":1,"volume":0.2})"));
        EXPECT_EQ(numberFlag.toJson(), kDefaultAnnouncement);
        EXPECT_TRUE(capture.contains(QStringLiteral("Error parsing AnnouncementPreferences: ")));
        EXPECT_EQ(AnnouncementPreferences::fromJson(QStringLiteral(R"({"rate":"fast"})")).toJson(), kDefaultAnnouncement);
    }
    {
        DebugCapture capture;
        const auto voice = VoicePreferences::fromMap({{QStringLiteral("gender"), 1}});
        EXPECT_EQ(voice, VoicePreferences());
        EXPECT_TRUE(capture.contains(QStringLiteral("Error parsing VoicePreferences: ")));
    }
}

TEST(AnnouncementPreferencesTexts, SummariesAndTextForms)
{
    AnnouncementPreferences a;
    // The clock position flag is on by default yet does not appear in the summary; scores and
    // stages do.
    EXPECT_EQ(a.displaySummary(), QStringLiteral("Scores + Stages (Indian Male)"));
    EXPECT_EQ(a.toString(), QStringLiteral("AnnouncementPreferences(Scores + Stages (Indian Male), Vol: 100%, Speed: 50%)"));
    a.announceStages = false;
    // A gender other than male is shown as Female here, and the short accent code is put in
    // capitals where "indian" gets one capital letter.
    a.voicePreferences = {QStringLiteral("other"), QStringLiteral("au")};
    EXPECT_EQ(a.displaySummary(), QStringLiteral("Scores (AU Female)"));
    a.announceScores = false;
    a.voicePreferences = {QStringLiteral("male"), QStringLiteral("us")};
    EXPECT_EQ(a.displaySummary(), QStringLiteral("Silent (US Male)"));
    a.isEnabled = false;
    // Being disabled hides the voice as well, whereas "Silent" means enabled with both scores and
    // stages off.
    EXPECT_EQ(a.displaySummary(), QStringLiteral("Disabled"));
    a.volume = 0.125; // 12.5 rounds half away from zero
    a.rate = 0.004;
    EXPECT_EQ(a.toString(), QStringLiteral("AnnouncementPreferences(Disabled, Vol: 13%, Speed: 0%)"));
    EXPECT_EQ(VoicePreferences().toString(), QStringLiteral("VoicePreferences(gender: male, accent: indian)"));
    EXPECT_EQ((VoicePreferences{QStringLiteral("female"), QStringLiteral("uk")}.displayName()), QStringLiteral("UK Female"));
}

TEST(AnnouncementPreferencesValue, CopyEqualityAndHash)
{
    const AnnouncementPreferences a;
    const VoicePreferences female{QStringLiteral("female"), QStringLiteral("indian")};
    const AnnouncementPreferences b = a.copyWith(female);
    EXPECT_NE(a, b);
    EXPECT_EQ(b.voicePreferences, female);
    EXPECT_EQ(b.volume, a.volume);
    const AnnouncementPreferences c = AnnouncementPreferences::fromJson(b.toJson());
    EXPECT_EQ(b, c);
    EXPECT_EQ(qHash(b), qHash(c));
    // An integer 1 in the text must lead to the same hash as the default 1.0, as equal blocks have
    // to hash alike.
    EXPECT_EQ(qHash(AnnouncementPreferences::fromJson(QStringLiteral(R"({"volume":1})"))), qHash(a));
}

TEST(HardwarePreferencesReader, TruncatesNumbersAndFallsBackOnDefects)
{
    // Fractions are cut toward zero: 80.7 becomes 80 and -2.9 becomes -2, where rounding down
    // would give -3. Absent keys such as paperTime keep their default.
    const auto h = HardwarePreferences::fromJson(QStringLiteral(R"({"ledBrightness":80.7,"paperEco":-2.9,"useV2Paper":false})"));
    EXPECT_EQ(h.ledBrightness, 80);
    EXPECT_EQ(h.paperEco, -2);
    EXPECT_FALSE(h.useV2Paper);
    EXPECT_EQ(h.paperTime, 250);

    // Text for a number, a number for a flag and a flag for a number: none is converted, and one
    // such value resets the block.
    for (const char *text : {R"({"ledBrightness":"80"})", R"({"useV2Paper":1})", R"({"stepTime":true})"}) {
        DebugCapture capture;
        EXPECT_EQ(HardwarePreferences::fromJson(QString::fromLatin1(text)).toJson(), kDefaultHardware) << text;
        EXPECT_TRUE(capture.contains(QStringLiteral("Error parsing HardwarePreferences: "))) << text;
    }
    DebugCapture capture;
    EXPECT_EQ(HardwarePreferences::fromJson(QStringLiteral("")).toJson(), kDefaultHardware);
    EXPECT_TRUE(capture.contains(QStringLiteral("Error parsing HardwarePreferences JSON: ")));
}

TEST(HardwarePreferencesValue, CopyKeepsPaperEcoAndTextForms)
{
    HardwarePreferences eco;
    eco.paperEco = 3;
    const HardwarePreferences led = eco.copyWith(40);
    EXPECT_EQ(led.ledBrightness, 40);
    EXPECT_EQ(led.paperEco, 3);
    EXPECT_EQ(led.stepTime, 15);
    // An empty optional keeps the old value, and paperEco comes along from the source object.
    const HardwarePreferences v1 = eco.copyWith(std::nullopt, 300, std::nullopt, std::nullopt, false);
    EXPECT_EQ(v1.paperEco, 3);
    // The text follows the paper version: V1 shows the paper time, V2 the step time and count, and
    // both end with eco.
    EXPECT_EQ(v1.toString(), QStringLiteral("HardwarePreferences(LED:75%, Paper V1: 300ms eco=3)"));
    EXPECT_EQ(HardwarePreferences().toString(), QStringLiteral("HardwarePreferences(LED:75%, Paper V2: step=15 count=1 eco=0)"));
    EXPECT_NE(eco, HardwarePreferences());
}

TEST(TrainingPreferencesReader, KeyByKeyRules)
{
    // With holdTime given alone, minHoldTime takes that value, 15, and not its own default of 5.
    // With neither key present, the defaults 12 and 5 apply.
    const auto holdOnly = TrainingPreferences::fromJson(QStringLiteral(R"({"staminaSettings":{"holdTime":15}})"));
    EXPECT_EQ(holdOnly.staminaSettings.holdTime, 15);
    EXPECT_EQ(holdOnly.staminaSettings.minHoldTime, 15);
    const auto neither = TrainingPreferences::fromJson(QStringLiteral(R"({"staminaSettings":{}})"));
    EXPECT_EQ(neither.staminaSettings.holdTime, 12);
    EXPECT_EQ(neither.staminaSettings.minHoldTime, 5);

    // An unknown mode name reads as voice, while a mode that is not text at all counts as a defect
    // further down.
    EXPECT_EQ(TrainingPreferences::fromJson(QStringLiteral(R"({"focusAlertMode":"beep","followThroughDuration":4.9})")).focusAlertMode,
              FocusAlertMode::voice);
    EXPECT_EQ(TrainingPreferences::fromJson(QStringLiteral(R"({"followThroughDuration":4.9})")).followThroughDuration, 4);
    EXPECT_EQ(TrainingPreferences::fromJson(QStringLiteral(R"({"focusAlertMode":"tone"})")).focusAlertMode, FocusAlertMode::tone);
    // Neither the text "true" nor the number 1 switches the alert on; it takes a JSON true.
    EXPECT_FALSE(TrainingPreferences::fromJson(QStringLiteral(R"({"focusAlertEnabled":"true"})")).focusAlertEnabled);
    EXPECT_FALSE(TrainingPreferences::fromJson(QStringLiteral(R"({"focusAlertEnabled":1})")).focusAlertEnabled);
    EXPECT_TRUE(TrainingPreferences::fromJson(QStringLiteral(R"({"focusAlertEnabled":true})")).focusAlertEnabled);
    EXPECT_EQ(TrainingPreferences::fromJson(QStringLiteral(R"({"focusAlertThreshold":30})")).focusAlertThreshold, 30.0);

    // Any defect, nested ones included, gives the whole default block.
    const char *defects[] = {
        R"({"followThroughDuration":9,"focusAlertMode":2})",
        R"({"followThroughDuration":9,"savedPresets":["a",1]})",
        R"({"followThroughDuration":9,"savedPresets":"a"})",
        R"({"followThroughDuration":9,"rhythmSettings":{"restTime":"25"}})",
        R"({"followThroughDuration":9,"staminaSettings":[]})",
        R"({"followThroughDuration":9,"focusAlertCooldownMs":"5"})",
    };
    // Each text also holds a valid followThroughDuration of 9. Getting the default 3 back shows
    // that the good value is dropped together with the bad one.
    for (const char *text : defects) {
        DebugCapture capture;
        const auto t = TrainingPreferences::fromJson(QString::fromLatin1(text));
        EXPECT_EQ(t.toJson(), kDefaultTraining) << text;
        EXPECT_TRUE(capture.contains(QStringLiteral("Error parsing TrainingPreferences: "))) << text;
    }
    DebugCapture capture;
    EXPECT_EQ(TrainingPreferences::fromJson(QStringLiteral("{")).toJson(), kDefaultTraining);
    EXPECT_TRUE(capture.contains(QStringLiteral("Error parsing TrainingPreferences JSON: ")));

    // A hostile block nested far deeper than any real one is refused, not walked until the stack ends.
    const QString deep = QStringLiteral(R"({"savedPresets":)") + QString(200000, u'[') + QString(200000, u']') + u'}';
    EXPECT_EQ(TrainingPreferences::fromJson(deep).toJson(), kDefaultTraining);
    // This block has no savedPresets key, but its reader still has to parse the whole text, so the
    // nesting must be refused here too.
    EXPECT_EQ(AnnouncementPreferences::fromJson(deep).toJson(), kDefaultAnnouncement);
}

TEST(TrainingPreferencesValue, EqualityConfigurationAndTexts)
{
    TrainingPreferences a;
    TrainingPreferences b;
    b.savedPresets = {QStringLiteral("x")};
    // Saved presets count neither for equality nor for the hash, so two blocks can be equal and
    // still hold different presets.
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    TrainingPreferences focusOnly;
    focusOnly.focusAlertEnabled = true;
    focusOnly.focusAlertThreshold = 20.0;
    // Focus alert settings make blocks unequal but do not count as a training configuration; a
    // changed duration or a single changed stamina value does.
    EXPECT_FALSE(focusOnly.hasConfiguration());
    EXPECT_NE(focusOnly, a);
    EXPECT_TRUE(a.copyWith(4).hasConfiguration());
    TrainingPreferences stamina;
    stamina.staminaSettings.stepIncrement = 2;
    EXPECT_TRUE(stamina.hasConfiguration());

    b.focusAlertMode = FocusAlertMode::tone;
    const TrainingPreferences copy = b.copyWith(7);
    EXPECT_EQ(copy.followThroughDuration, 7);
    EXPECT_EQ(copy.savedPresets, b.savedPresets);
    EXPECT_EQ(copy.focusAlertMode, FocusAlertMode::tone);

    // Rhythm shows rest time and then fire time, and stamina shows the hold time. The "Configured"
    // prefix appears for an untouched default block as well.
    EXPECT_EQ(a.trainingDisplaySummary(), QStringLiteral("Configured: Follow 3s, Rhythm 25s/12s, Stamina 12s"));
    EXPECT_EQ(a.toString(), QStringLiteral("TrainingPreferences(Configured: Follow 3s, Rhythm 25s/12s, Stamina 12s)"));
    EXPECT_EQ(a.rhythmSettings.toString(), QStringLiteral("Rest: 25s, Alert: 1s, Fire: 12s"));
    EXPECT_EQ(a.staminaSettings.toString(), QStringLiteral("Hold: 12s, MinHold: 5s, Alert: 1s, Fire: 5s, Rest: 25s"));
}
