#pragma once

#include "announce/announcement_service.h"
#include "core/clock.h"
#include "platform/recording_speech_engine.h"
#include "scoring_screen/spoken_announcer.h"

#include "test_environment.h"
#include "wait.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// A virtual clock and an announcer over the recording speech engine, for the finals controllers.
// Time moves in whole seconds; after each second the events the controllers queued are delivered.
class FinalsClockTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        auto owned = std::make_unique<RecordingSpeechEngine>();
        owned->setAutoStart(false);
        engine = owned.get();
        announcer = std::make_unique<AnnouncementService>(std::move(owned));
        spoken = std::make_unique<SpokenAnnouncer>(*announcer);
        ASSERT_TRUE(waitUntil([this] { return announcer->isInitialized(); }));
        engine->clearCalls();
    }

    // Delivers what the controllers queued (their events arrive after the step that sent them).
    static void deliver() { QCoreApplication::processEvents(); }
    void seconds(int count)
    {
        for (int i = 0; i < count; ++i) {
            clock->advance(1000);
            deliver();
        }
    }
    // What was spoken since the last call.
    QStringList takeSpoken()
    {
        const QStringList now = engine->spoken();
        const QStringList fresh = now.mid(spokenSeen);
        spokenSeen = int(now.size());
        return fresh;
    }

    ScopedVirtualClock clock;
    RecordingSpeechEngine *engine = nullptr;
    std::unique_ptr<AnnouncementService> announcer;
    // The controllers' voice over it.
    std::unique_ptr<SpokenAnnouncer> spoken;
    int spokenSeen = 0;
};
