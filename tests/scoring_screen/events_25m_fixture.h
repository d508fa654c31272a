#pragma once

// A scoring screen of a 25 m session over the in-process link, with a recording announcer and
// recording haptics, on the virtual clock.

#include "scoring_screen/home_screen_state.h"

#include "screen_services.h"

#include "announce/announcement_service.h"
#include "announce/announcement_texts.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "link/json_framer.h"
#include "match/match_flow.h"
#include "platform/haptic_feedback.h"
#include "platform/recording_speech_engine.h"
#include "events_25m/events_25m.h"
#include "events_25m/stage_transition_25m.h"
#include "events_25m/start_dialog_25m.h"
#include "events_25m/timer_25m.h"

#include "../match/match_test_support.h"

#include <QCoreApplication>

// An announcer over a recording speech engine, set up and ready to speak; `engine` is its engine.
inline std::unique_ptr<AnnouncementService> recordingAnnouncer(RecordingSpeechEngine *&engine)
{
    auto owned = std::make_unique<RecordingSpeechEngine>();
    engine = owned.get();
    engine->setVoices({{"kal", "en_US"}});
    auto announcer = std::make_unique<AnnouncementService>(std::move(owned));
    QCoreApplication::processEvents();
    return announcer;
}

class Events25mTest : public TempHomeTest
{
protected:
    DeviceDetectionService detection;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        announcer = recordingAnnouncer(engine);
    }
    void TearDown() override
    {
        store.release();
        state.reset();
        announcer.reset();
        TempHomeTest::TearDown();
    }

    // Opens the screen for `event` in `mode` and connects it to the in-process target.
    Events25m &open(MatchMode mode, EventType event, bool connect = true)
    {
        target = &network.listen(QStringLiteral("192.168.109.109"), 10901);
        state = std::make_unique<HomeScreenState>(configFor(mode, event), std::nullopt,
                                                  withStandIns(HomeScreenState::Services{.store = &store,
                                                                            .transports = &network,
                                                                            .announcer = announcer.get(),
                                                                            .haptics = &haptics}));
        state->initState();
        if (connect) {
            runTask(state->linkSupervision()->connectToTarget(TargetType::airPistol, event));
            EXPECT_TRUE(state->linkSupervision()->isConnected());
        }
        return *state->events25m();
    }

    Events25m &events() { return *state->events25m(); }
    MatchFlow &match() { return *state->matchFlow(); }

    // The target writes `message`; the link reads and routes it.
    void deliver(const QByteArray &message)
    {
        target->send(message);
        handleEvents();
    }

    // The 25 m commands the target received, in order, as compact text.
    QStringList commands25m() const
    {
        static const char *const keys[] = {"EVENT", "START_SERIES", "START_SIGHTING", "LOAD", "STOP", "COURSE_CHANGE",
                                           "STAGE_CHANGE"};
        JsonFramer framer;
        QStringList commands;
        for (const QString &object : framer.append(QString::fromUtf8(target->receivedBytes()))) {
            for (const char *key : keys) {
                if (object.startsWith(QStringLiteral("{\"%1\"").arg(QLatin1String(key)))) {
                    commands << object;
                    break;
                }
            }
        }
        return commands;
    }

    // What the announcer said, oldest first.
    QStringList spoken() const
    {
        QCoreApplication::processEvents();
        return engine->spoken();
    }

    QString appLog() const
    {
        AppLogger::waitForPendingWrites();
        return readTextFile(AppLogger::appLogPath());
    }

    ScopedVirtualClock clock;
    FakeMatchStore store;
    InProcessLinkNetwork network;
    InProcessTarget *target = nullptr;
    RecordingHapticFeedback haptics;
    RecordingSpeechEngine *engine = nullptr;
    std::unique_ptr<AnnouncementService> announcer;
    std::unique_ptr<HomeScreenState> state;
};
