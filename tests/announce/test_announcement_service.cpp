/*
 * Checks how the announcement service queues, speaks and drops texts, using a recording engine and
 * a virtual clock in place of sound and real time. A text is either queued or spoken at once; the
 * engine records it, and the test ends the speech with finishSpeaking(). Time moves only through
 * vc->advance(), which makes the one-second guard and the 500 ms follow-up exact to the
 * millisecond. Engine notices arrive through the event loop, so a test delivers them before it
 * relies on the state. The fixture builds a fresh service for each test, and some tests rebuild it
 * with other voices or a failing operation.
 */
#include "announce/announcement_service.h"

#include "core/clock.h"
#include "platform/recording_speech_engine.h"

#include <QCoreApplication>
#include "qt_printers.h"
#include "../data/debug_capture.h"

#include <gtest/gtest.h>
#include <wait.h>

using namespace std::chrono_literals;

namespace {

// The engine belongs to the service, and the plain pointer beside it is only for inspection. The
// service is declared after the clock and therefore destroyed before it.
class AnnouncementServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { make(); }

    // Replaces service and engine together. Voices and failures are set before the service is
    // constructed, because construction already runs the set-up that reads them.
    void make(const QList<SpeechVoice> &voices = {{"kal", "en_US"}, {"Ravi", "en-IN"}},
              const QString &failingOperation = QString())
    {
        // Destroys the old service and its engine; the engine pointer dangles until it is set
        // again two lines below.
        service.reset();
        auto owned = std::make_unique<RecordingSpeechEngine>();
        engine = owned.get();
        engine->setVoices(voices);
        if (!failingOperation.isEmpty())
            engine->failOperation(failingOperation, "engine refused");
        service = std::make_unique<AnnouncementService>(std::move(owned));
        // Brings the service up to date with what the engine reported during set-up, so tests
        // start from a settled state.
        deliverQueued();
    }

    // Delivers the engine's queued notices: one pass of the event loop, nothing else is awaited
    // (the engine is a recording stand-in that answers at once).
    static void deliverQueued() { QCoreApplication::processEvents(); }

    void queue(const QString &text)
    {
        // The delivery that follows lets a started text show as playing by the time the helper
        // returns.
        service->queueAnnouncement(text);
        deliverQueued();
    }

    ScopedVirtualClock vc;
    RecordingSpeechEngine *engine = nullptr;
    std::unique_ptr<AnnouncementService> service;
};

} // namespace

// Speech settings reach the engine during construction, without a further call. Of the two English
// voices, the one with the Indian locale is taken by default.
TEST_F(AnnouncementServiceTest, SetUpConfiguresTheEngineAndPicksTheDefaultVoice)
{
    EXPECT_TRUE(service->isInitialized());
    EXPECT_TRUE(service->ttsReady());
    EXPECT_EQ(engine->language(), "en-US");
    EXPECT_EQ(engine->rate(), 0.5);
    EXPECT_EQ(engine->volume(), 1.0);
    EXPECT_EQ(engine->pitch(), 1.0);
    EXPECT_EQ(engine->selectedVoice(), (SpeechVoice{"Ravi", "en-IN"})); // male / indian
    EXPECT_EQ(service->ttsState(), TtsState::stopped);
    EXPECT_EQ(textForm(service->ttsState()), "TtsState.stopped");
}

// Two separate waits hold back the next text: a guard of one second from the moment a text is
// taken, and 500 ms after speech has ended. With short speech the guard decides, with longer
// speech the follow-up does.
TEST_F(AnnouncementServiceTest, QueueSpeaksOneTextAtATimeWithGuardAndFollowUp)
{
    queue("first");
    queue("second");
    EXPECT_EQ(engine->spoken(), QStringList{"first"});
    EXPECT_EQ(service->ttsState(), TtsState::playing);

    // Speech ends after 100 ms: the follow-up at 600 ms still finds the 1-second guard running.
    vc->advance(100);
    engine->finishSpeaking();
    vc->advance(500);
    EXPECT_EQ(engine->spoken(), QStringList{"first"});
    vc->advance(399);
    EXPECT_EQ(engine->spoken(), QStringList{"first"});
    // 100 + 500 + 399 + 1 = 1000 ms since "first" was taken, which is the first moment "second"
    // may be spoken.
    vc->advance(1); // the guard expires 1 s after "first" was taken
    deliverQueued();
    EXPECT_EQ(engine->spoken(), (QStringList{"first", "second"}));

    // Longer speech: the next text follows 500 ms after the completion notice.
    queue("third");
    // The guard of "second" ran out after one of these three seconds; only the speech still in
    // progress holds "third" back.
    vc->advance(3000);
    EXPECT_EQ(engine->spoken().size(), 2);
    engine->finishSpeaking();
    vc->advance(499);
    EXPECT_EQ(engine->spoken().size(), 2);
    vc->advance(1);
    EXPECT_EQ(engine->spoken(), (QStringList{"first", "second", "third"}));
}

// The text being spoken does not count towards the ten that may wait. The eleventh waiting text
// clears the earlier ones and then stands alone, so "1" to "10" are lost.
TEST_F(AnnouncementServiceTest, OverflowEmptiesTheQueueBeforeTheEleventhText)
{
    queue("playing");
    for (int i = 1; i <= 10; ++i)
        queue(QString::number(i));
    EXPECT_EQ(service->queuedTexts().size(), 10);
    queue("eleven");
    EXPECT_EQ(service->queuedTexts(), QStringList{"eleven"});

    engine->finishSpeaking();
    // One second covers both the guard and the 500 ms follow-up.
    vc->advance(1000);
    deliverQueued();
    EXPECT_EQ(engine->spoken(), (QStringList{"playing", "eleven"}));
}

// "one" is being spoken and two texts wait when the service is turned off. That stops the speech
// and empties the queue, and queued, shot and immediate texts given while off are all refused.
// Turning it on again brings none of them back.
TEST_F(AnnouncementServiceTest, TextsTakenWhileDisabledAreDroppedForGood)
{
    queue("one");
    queue("two");
    queue("three");
    service->setEnabled(false);
    EXPECT_TRUE(engine->calls().contains("stop"));
    EXPECT_TRUE(service->queuedTexts().isEmpty());
    EXPECT_EQ(service->ttsState(), TtsState::stopped);

    queue("while off");
    EXPECT_TRUE(service->queuedTexts().isEmpty());
    runTask(service->announceShot(Shot{.x = 1, .y = 1, .decimalScore = 9.0}, LegacyTargetType::airPistol));
    runTask(service->announce("immediate"));
    // Five seconds are well past the guard and the follow-up, so a text that had been kept would
    // have been spoken by now.
    vc->advance(5000);
    deliverQueued();

    service->setEnabled(true); // starts nothing by itself
    vc->advance(5000);
    deliverQueued();
    EXPECT_EQ(engine->spoken(), QStringList{"one"});
}

TEST_F(AnnouncementServiceTest, ShotsAreQueuedWithScoreAndClockHour)
{
    engine->setAutoStart(false);
    // y grows downwards here: (0, -5) lies straight above the centre and is announced as 12
    // o'clock.
    runTask(service->announceShot(Shot{.x = 0, .y = -5, .decimalScore = 10.0}, LegacyTargetType::airRifle));
    // A score of zero becomes "Miss" with no score or hour. It waits in the queue because the
    // first shot has just been taken.
    runTask(service->announceShot(Shot{.x = 5, .y = 5, .decimalScore = 0.0}, LegacyTargetType::airPistol));
    EXPECT_EQ(engine->spoken(), QStringList{"10.0 at 12 o'clock"});
    EXPECT_EQ(service->queuedTexts(), QStringList{"Miss"});

    service->setAnnounceScores(false);
    // With scores turned off a shot adds nothing, so the queue still holds the earlier "Miss"
    // alone.
    runTask(service->announceShot(Shot{.x = 1, .y = 0, .decimalScore = 9.1}, LegacyTargetType::airPistol));
    EXPECT_EQ(service->queuedTexts(), QStringList{"Miss"});
}

TEST_F(AnnouncementServiceTest, ImmediateTextStopsSpeechAndQueuedTextsFollowIt)
{
    queue("10.2 at 3 o'clock");
    queue("9.9 at 6 o'clock");
    ASSERT_EQ(service->ttsState(), TtsState::playing);
    // This empties the recorded texts as well as the calls: spoken() below starts from "Stop" and
    // no longer holds the 10.2.
    engine->clearCalls();

    runTask(service->announce("Stop"));
    // The order matters: the running speech is stopped before the new text is handed over.
    EXPECT_EQ(engine->calls(), (QStringList{"stop", "speak:Stop"}));
    deliverQueued();
    vc->advance(2000); // guard long gone, but "Stop" is still playing
    EXPECT_EQ(engine->spoken(), QStringList{"Stop"});
    engine->finishSpeaking();
    vc->advance(500);
    // An immediate text interrupts what is being spoken but leaves the queue alone, so the 9.9
    // comes 500 ms after "Stop" has ended.
    EXPECT_EQ(engine->spoken(), (QStringList{"Stop", "9.9 at 6 o'clock"}));

    runTask(service->announce(""));
    EXPECT_EQ(engine->spoken().size(), 2) << "an empty text never reaches the engine";
}

// Series totals follow the scores flag; attention, stop, stage and match texts follow the stages
// flag. Each allowed text goes straight to the engine, since four are spoken without one of them
// being finished.
TEST_F(AnnouncementServiceTest, TwentyFiveMetreTextsFollowTheirFlags)
{
    engine->setAutoStart(false);
    // The total is rounded to one decimal, so 95.29999999999 reads "95 point 3", while 96.0 below
    // drops the decimal altogether.
    runTask(service->announce25mSeriesTotal(95.29999999999));
    runTask(service->announce25mAttention());
    service->setAnnounceStages(false);
    runTask(service->announce25mStop());
    runTask(service->announce25mStageComplete("Precision", 290.0));
    runTask(service->announce25mMatchComplete(572.9));
    runTask(service->announceStage("Preparation time starts now"));
    runTask(service->announce25mSeriesTotal(96.0));
    service->setAnnounceStages(true);
    service->setAnnounceScores(false);
    runTask(service->announce25mSeriesTotal(50.0));
    // The same call was silent while stages were off. Now it is spoken although scores are off, so
    // the final score depends on the stages flag alone.
    runTask(service->announce25mMatchComplete(572.9));
    EXPECT_EQ(engine->spoken(),
              (QStringList{"Total 95 point 3", "Attention", "Total 96", "Match complete. Final score 572 point 9"}));
}

TEST_F(AnnouncementServiceTest, WelcomeIsSpokenAndGoodLuckQueuedThreeSecondsLater)
{
    // 75 minutes are read as "1 hour and 15 minutes", and the sighting time gets a phrase of its
    // own.
    runTask(service->announceMatchWelcome(75min, "Match 60", "Shooter", 15min, 60));
    deliverQueued();
    EXPECT_EQ(engine->spoken(),
              QStringList{"Welcome Shooter to Match 60 match. You have 15 minutes sighting time, then 1 hour and 15 "
                          "minutes to complete 60 shots."});
    vc->advance(2999);
    EXPECT_TRUE(service->queuedTexts().isEmpty());
    EXPECT_EQ(engine->spoken().size(), 1);
    // Still playing after 3 s: the good-luck line waits for the completion notice + 500 ms.
    vc->advance(1);
    EXPECT_EQ(service->queuedTexts(), QStringList{"All the best for your match."});
    // The welcome has been playing for three seconds, so the guard is long over and only the 500
    // ms follow-up remains.
    engine->finishSpeaking();
    vc->advance(500);
    EXPECT_EQ(engine->spoken().last(), "All the best for your match.");
}

TEST_F(AnnouncementServiceTest, WelcomeWithAnnouncementsOffSaysNothing)
{
    service->setEnabled(false);
    runTask(service->announceMatchWelcome(75min, "Match 60", "Shooter", std::nullopt, 60));
    // Ten seconds reach well past the three-second mark at which the good-luck line would have
    // been queued.
    vc->advance(10000);
    deliverQueued();
    EXPECT_TRUE(engine->spoken().isEmpty());
    EXPECT_TRUE(service->queuedTexts().isEmpty());
}

TEST_F(AnnouncementServiceTest, FailedSetUpIsReportedAndRetried)
{
    // A failing setLanguage fails the whole set-up, unlike a failing voice list, which the next
    // test covers.
    make({{"kal", "en_US"}}, "setLanguage");
    EXPECT_FALSE(service->isInitialized());
    EXPECT_FALSE(service->ttsReady());
    EXPECT_EQ(service->lastError(), "engine refused");

    runTask(service->announce("not spoken"));
    EXPECT_TRUE(engine->spoken().isEmpty());

    // The failure has to be cleared first; otherwise the new attempt would meet it again.
    engine->clearFailures();
    // The service was on already: setting it on again is what repeats the failed set-up.
    service->setEnabled(true);
    deliverQueued();
    EXPECT_TRUE(service->isInitialized());
    EXPECT_TRUE(service->ttsReady());
    EXPECT_EQ(service->lastError(), "engine refused") << "the last error is never cleared";
}

TEST_F(AnnouncementServiceTest, VoiceFailureAtSetUpIsReportedLikeAnyVoiceFailure)
{
    // The capture has to exist before make(), because the line it looks for is written while the
    // service is being built.
    DebugCapture console;
    make({{"Ravi", "en-IN"}}, "voices");
    // The voice step failing does not fail the set-up, but it is reported for the audio panel.
    EXPECT_TRUE(service->isInitialized());
    EXPECT_TRUE(service->ttsReady());
    EXPECT_EQ(service->lastError(), "engine refused");
    EXPECT_TRUE(console.lines().contains("❌ Voice application error: engine refused")) << console.joined().toStdString();
}

TEST_F(AnnouncementServiceTest, WelcomeRetriesTheSetUpAndSpeaksEvenIfItFailsAgain)
{
    // The failure is not cleared in this test, so the new attempt made by the welcome fails as
    // well.
    make({{"kal", "en_US"}}, "setLanguage");
    ASSERT_FALSE(service->isInitialized());
    // The task is held while the test moves the clock: the welcome comes only after a wait of 500
    // ms. Without a sighting time that phrase is left out, and 45 minutes are read without hours.
    auto task = service->announceMatchWelcome(45min, "Practice", "Ana", std::nullopt, 999);
    EXPECT_TRUE(engine->spoken().isEmpty());
    vc->advance(500);
    EXPECT_EQ(engine->spoken(), QStringList{"Welcome Ana to Practice match. You have 45 minutes to complete 999 shots."});
    // The good-luck line is dropped when its turn comes: the engine is still not set up.
    deliverQueued();
    engine->finishSpeaking();
    vc->advance(3000);
    deliverQueued();
    EXPECT_TRUE(service->queuedTexts().isEmpty());
    vc->advance(1000);
    EXPECT_EQ(engine->spoken().size(), 1);
}

// Each step arms a different failure and checks that its text replaces the last one. Failures are
// cleared in between so that an earlier one does not answer for a later call.
TEST_F(AnnouncementServiceTest, EngineErrorsAreKeptAsLastError)
{
    queue("a");
    engine->failSpeaking("audio device lost");
    EXPECT_EQ(service->lastError(), "audio device lost");
    EXPECT_EQ(service->ttsState(), TtsState::stopped);

    engine->failOperation("speak", "synthesiser crashed");
    runTask(service->announce("b"));
    EXPECT_EQ(service->lastError(), "synthesiser crashed");

    engine->clearFailures();
    engine->failOperation("setRate", "rate refused");
    runTask(service->setRate(0.1));
    EXPECT_EQ(service->rate(), 0.1) << "the stored value stays";
    EXPECT_EQ(service->lastError(), "rate refused");

    engine->clearFailures();
    engine->failOperation("stop", "stop refused");
    // Lets the guard left by the earlier texts run out, so that "c" starts at once and there is
    // speech to stop.
    vc->advance(1000);
    queue("c");
    deliverQueued();
    ASSERT_EQ(service->ttsState(), TtsState::playing);
    runTask(service->stop());
    EXPECT_EQ(service->lastError(), "stop refused");
    // The engine refused to stop, so the state goes on saying that speech is playing.
    EXPECT_EQ(service->ttsState(), TtsState::playing);
}

// The service has to remember each error it has written, not just the last: the two texts
// alternate, and comparing with the last one alone would write both again in every round.
TEST_F(AnnouncementServiceTest, AnEngineErrorIsSaidOnceUntilSpeechWorksAgain)
{
    DebugCapture console;
    // Counts over the whole capture, which is not emptied, so the last check expects 2: one line
    // from before speech worked and one from after.
    const auto said = [&](const QString &text) { return console.lines().filter(QStringLiteral("TTS Error: ") + text).size(); };
    // Without an audio device every text fails alike, with the same two errors.
    for (int shot = 0; shot < 3; ++shot) {
        engine->failSpeaking(QStringLiteral("No audio device specified."));
        engine->failSpeaking(QStringLiteral("Audio device does not support format"));
    }
    EXPECT_EQ(said(QStringLiteral("No audio device specified.")), 1) << console.joined().toStdString();
    EXPECT_EQ(said(QStringLiteral("Audio device does not support format")), 1) << console.joined().toStdString();
    EXPECT_EQ(service->lastError(), QStringLiteral("Audio device does not support format")) << "the state still follows";
    // Another fault is said at once.
    engine->failSpeaking(QStringLiteral("synthesiser crashed"));
    EXPECT_EQ(said(QStringLiteral("synthesiser crashed")), 1);

    // The device back: speech starts, which is said; its loss after that is said again.
    queue("a");
    ASSERT_EQ(service->ttsState(), TtsState::playing);
    EXPECT_TRUE(console.contains(QStringLiteral("Speech works again")));
    engine->failSpeaking(QStringLiteral("No audio device specified."));
    EXPECT_EQ(said(QStringLiteral("No audio device specified.")), 2);
}

// Rate and volume reach the engine as given, with no conversion between a service range and an
// engine range.
TEST_F(AnnouncementServiceTest, RateAndVolumeGoToTheEngineUnchanged)
{
    runTask(service->setRate(0.1));
    runTask(service->setVolume(0.3));
    EXPECT_EQ(engine->rate(), 0.1);
    EXPECT_EQ(engine->volume(), 0.3);
    EXPECT_EQ(service->rate(), 0.1);
    EXPECT_EQ(service->volume(), 0.3);
}

// Locales may be written with an underscore or a hyphen: en_GB serves "uk". The gender counts too,
// so a male "uk" request passes Hazel over for the en-AU voice. With no American voice in the
// list, "us" still gets an English one, not the French.
TEST_F(AnnouncementServiceTest, VoiceChoiceFollowsThePreferredAccentAndGender)
{
    make({{"Hazel", "en_GB"}, {"Ravi", "en-IN"}, {"", "en-AU"}, {"Amelie", "fr-FR"}});
    EXPECT_EQ(engine->selectedVoice(), (SpeechVoice{"Ravi", "en-IN"}));
    runTask(service->applyVoicePreferences(VoicePreferences{"female", "uk"}));
    EXPECT_EQ(engine->selectedVoice(), (SpeechVoice{"Hazel", "en_GB"}));
    runTask(service->applyVoicePreferences(VoicePreferences{"male", "uk"}));
    EXPECT_EQ(engine->selectedVoice(), (SpeechVoice{"", "en-AU"}));
    runTask(service->applyVoicePreferences(VoicePreferences{"female", "us"}));
    EXPECT_EQ(engine->selectedVoice(), (SpeechVoice{"Ravi", "en-IN"}));
}

TEST_F(AnnouncementServiceTest, NoEnglishVoiceKeepsTheEngineVoiceButTakesTheChoice)
{
    make({{"Amelie", "fr-FR"}});
    engine->clearCalls();
    runTask(service->applyVoicePreferences(VoicePreferences{"female", "uk"}));
    // The calls are joined because an entry can carry its argument, as in "speak:Stop"; an exact
    // search of the list for "setVoice" would miss it.
    EXPECT_FALSE(engine->calls().join(',').contains("setVoice"));
    EXPECT_EQ(service->getCurrentPreferences().voicePreferences, (VoicePreferences{"female", "uk"}));

    // Even when the voice list cannot be read, the new preference is stored and only the error is
    // reported.
    engine->failOperation("voices", "voice list unavailable");
    runTask(service->applyVoicePreferences(VoicePreferences{"male", "us"}));
    EXPECT_EQ(service->lastError(), "voice list unavailable");
    EXPECT_EQ(service->voicePreferences().accent, "us");
}

TEST_F(AnnouncementServiceTest, PlayerBlockBecomesTheCurrentSettings)
{
    make({{"Hazel", "en_GB"}, {"Ravi", "en-IN"}});
    AnnouncementPreferences block;
    block.announceScores = false;
    block.announceClockPosition = false;
    block.volume = 0.4;
    block.rate = 0.1;
    block.voicePreferences = {"female", "uk"};
    runTask(service->applyPreferences(block));
    // The whole block is compared, so a setting that was not taken over shows up here even without
    // a check of its own.
    EXPECT_EQ(service->getCurrentPreferences(), block);
    EXPECT_EQ(engine->rate(), 0.1);
    EXPECT_EQ(engine->volume(), 0.4);
    EXPECT_EQ(engine->selectedVoice(), (SpeechVoice{"Hazel", "en_GB"}));

    // The block is applied again with only isEnabled changed; the service turns off and still
    // reports the other settings as given.
    block.isEnabled = false;
    queue("waiting");
    runTask(service->applyPreferences(block));
    EXPECT_FALSE(service->isEnabled());
    EXPECT_TRUE(service->queuedTexts().isEmpty());
    EXPECT_EQ(service->getCurrentPreferences(), block);
}
