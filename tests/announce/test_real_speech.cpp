/*
 * Sends one sentence through the platform's speech engine and accepts either of two outcomes: it
 * is spoken, or the engine's error reaches the announcement service. The test listens to the
 * engine's signals directly and compares them with what the service reports. A second test pins
 * the conversion of rate and pitch to Qt's scale without any engine.
 */
#include "announce/announcement_service.h"
#include "platform/qt_speech_engine.h"

#include "qt_printers.h"
#include "wait.h"

#include <gtest/gtest.h>

// One text through the real platform engine. Synthesis needs no audio device; where the engine
// cannot play (no audio device here), the announcer must report the engine's error instead of
// failing silently or crashing.
TEST(RealSpeechEngine, SpeaksOneTextOrReportsTheEngineError)
{
    auto owned = std::make_unique<QtSpeechEngine>();
    // Ownership moves into the service below, so this plain pointer is valid only while the
    // service lives. The flags are declared before the service and therefore outlive it, which
    // keeps the signal handlers' references valid.
    QtSpeechEngine *engine = owned.get();
    bool started = false;
    bool completed = false;
    QString error;
    QObject::connect(engine, &SpeechEngine::started, [&] { started = true; });
    QObject::connect(engine, &SpeechEngine::completed, [&] { completed = true; });
    QObject::connect(engine, &SpeechEngine::errorOccurred, [&](const QString &m) { error = m; });
    AnnouncementService service(std::move(owned));

    if (!service.isInitialized()) {
        EXPECT_FALSE(service.ttsReady());
        EXPECT_FALSE(service.lastError().isEmpty());
        GTEST_SKIP() << "no speech engine could start here: " << service.lastError().toStdString();
    }
    EXPECT_EQ(engine->engineName(), "flite");
    EXPECT_FALSE(engine->voices().isEmpty());

    runTask(service.announce("Ten point four at two o'clock"));
    // Either outcome ends the wait; the assertion fails only if neither arrives within 30 seconds.
    ASSERT_TRUE(waitUntil([&] { return completed || !error.isEmpty(); }, 30000));
    if (completed) {
        EXPECT_TRUE(started);
        EXPECT_TRUE(service.lastError().isEmpty());
    } else {
        EXPECT_EQ(service.lastError(), error);
        EXPECT_EQ(service.ttsState(), TtsState::stopped);
    }
}

TEST(RealSpeechEngine, ScaleMapping)
{
    // Rates from 0 to 1 are stretched around 0.5 onto -1 to 1, so 0.1 gives (0.1 - 0.5) * 2 =
    // -0.8; a rate of 3.0 is held at 1.
    EXPECT_DOUBLE_EQ(qtSpeechRate(0.5), 0.0);
    EXPECT_DOUBLE_EQ(qtSpeechRate(0.1), -0.8);
    EXPECT_DOUBLE_EQ(qtSpeechRate(1.0), 1.0);
    EXPECT_DOUBLE_EQ(qtSpeechRate(0.0), -1.0);
    EXPECT_DOUBLE_EQ(qtSpeechRate(3.0), 1.0);
    EXPECT_DOUBLE_EQ(qtSpeechPitch(1.0), 0.0);
    EXPECT_DOUBLE_EQ(qtSpeechPitch(2.0), 1.0);
    EXPECT_DOUBLE_EQ(qtSpeechPitch(0.5), -1.0);
    EXPECT_DOUBLE_EQ(qtSpeechPitch(0.0), -1.0);
}
