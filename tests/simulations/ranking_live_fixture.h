#pragma once

// The fixture of the ranking simulations on the scoring screen: a scoring screen on the virtual
// clock whose link reaches the fake target over loopback, a competition data service over a
// small asset folder the test writes, and a shooter of 10 m air pistol.

#include "scoring_screen/link_supervision.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "core/random_source.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"
#include "match/match_flow.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/programme_registry.h"
#include "simulations/shared/competition_data_service.h"

#include "../match/match_test_support.h"
#include "fake_target.h"
#include "screen_services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

class RankingLiveTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        ASSERT_TRUE(target.listen(QHostAddress::LocalHost));
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 4")"), QByteArrayLiteral("Lane 4"));
    }
    void TearDown() override
    {
        state.reset();
        DeviceDetectionService::setInstance(nullptr);
        TempHomeTest::TearDown();
    }

    // Writes `content` at the asset path `path` of the test's asset folder.
    void writeAsset(const QString &path, const nlohmann::json &content)
    {
        QFile file(assets.path() + QLatin1Char('/') + path);
        QDir().mkpath(QFileInfo(file).path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(content.dump()));
    }

    static Player shooter()
    {
        Player p(QStringLiteral("Ada Berg"), 30, true, true, QString());
        p.activeEventType = EventType::airPistol10m;
        p.country = QStringLiteral("FIN");
        p.announcementPreferences.announceScores = false;
        return p;
    }

    HomeScreenState &open(MatchConfig config)
    {
        state = std::make_unique<HomeScreenState>(
            std::move(config), std::nullopt,
            withStandIns({.store = &store, .transports = &transports, .programmes = &registry}));
        state->initState();
        LinkSupervision &link = *state->linkSupervision();
        link.setIpAddress(QStringLiteral("127.0.0.1"));
        link.setPort(target.port());
        runTask(link.connectToTarget(TargetType::airPistol, EventType::airPistol10m));
        EXPECT_TRUE(link.isConnected());
        return *state;
    }

    // Fires the 60 match shots: series `missedSeries` (from 0) all misses, every other shot in
    // the centre (10 and an inner ten in air pistol); one sighting shot before them.
    void shootQualification(int missedSeries)
    {
        MatchFlow &flow = *state->matchFlow();
        target.sendShot(3.0, -2.0);
        ASSERT_TRUE(waitUntil([&] { return flow.book()->series()[0].sightingShots.size() == 1; }));
        flow.skipPhase();
        ASSERT_EQ(flow.clock()->currentPhase(), MatchPhase::match);
        for (int i = 0; i < 60; ++i) {
            if (i / 10 == missedSeries)
                target.sendShot(120.0, 120.0);
            else
                target.sendShot(0.0, 0.0);
            ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i + 1; })) << "shot " << i;
            clock->advance(1000);
        }
        ASSERT_EQ(flow.clock()->currentPhase(), MatchPhase::complete);
    }

    DeviceDetectionService detection;
    ScopedVirtualClock clock;
    FakeTarget target;
    TcpLinkTransportFactory transports;
    FakeMatchStore store;
    ProgrammeRegistry registry;
    QTemporaryDir assets;
    RandomSource random{3};
    std::unique_ptr<HomeScreenState> state;
};
