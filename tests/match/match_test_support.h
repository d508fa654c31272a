#pragma once

#include "core/app_logger.h"
#include "core/clock.h"
#include "data/database_exception.h"
#include "match/finals_shot_rules.h"
#include "match/match_flow.h"
#include "match/player_backup.h"
#include "match/match_store.h"
#include "match/target_link.h"

#include "test_environment.h"
#include "wait.h"

#include <QCoroSignal>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// Lets a fake's write wait until the test opens it.
class WriteGate : public QObject
{
    Q_OBJECT
signals:
    void opened();
};

// A match store in memory: records what was written, and on demand holds the session writes until
// released, or fails them.
class FakeMatchStore final : public MatchStore
{
public:
    QList<Session> savedSessions;
    QList<SessionMetadata> savedMetadata;
    QList<QVariantMap> savedFinals;
    QStringList completed;
    QStringList deleted;
    QVariantMap metadataRow;
    std::optional<QVariantMap> finalsRow;
    int sessionWritesStarted = 0;
    bool holdWrites = false;
    bool failWrites = false;
    // What a failed session write says kept it from the file.
    WriteFault failFault = WriteFault::unknown;
    bool failCompletion = false;
    WriteGate gate;

    void release()
    {
        holdWrites = false;
        emit gate.opened();
    }

    QCoro::Task<> saveSession(Session session) override
    {
        ++sessionWritesStarted;
        if (holdWrites)
            co_await qCoro(&gate, &WriteGate::opened);
        if (failWrites)
            throw DatabaseException(QStringLiteral("CRITICAL: Failed to save session after 3 attempts"), std::nullopt,
                                    failFault);
        savedSessions.append(session);
    }
    QCoro::Task<> saveFinalsState(QString, QVariantMap state) override
    {
        savedFinals.append(state);
        co_return;
    }
    QCoro::Task<> updateSessionMetadata(SessionMetadata metadata) override
    {
        savedMetadata.append(metadata);
        co_return;
    }
    QCoro::Task<QVariantMap> getSessionMetadata(QString) override { co_return metadataRow; }
    QCoro::Task<std::optional<QVariantMap>> loadFinalsState(QString) override { co_return finalsRow; }
    QCoro::Task<> completeSession(QString sessionId, QString playerId, double score) override
    {
        if (failCompletion)
            throw DatabaseException(QStringLiteral("Failed to complete the session"));
        completed << QStringLiteral("%1 %2 %3").arg(sessionId, playerId).arg(score);
        co_return;
    }
    QCoro::Task<> deleteSession(QString sessionId) override
    {
        deleted << sessionId;
        co_return;
    }
};

// A final whose phase flags a test sets.
class FakeFinal final : public FinalsShotRules
{
public:
    bool sighting = false;
    bool breakPeriod = false;
    bool load = false;
    bool timeUp = false;
    int shotsCompleted = 0;
    // The seconds a final resumed now would have to fire; none: the clock's.
    std::optional<int> firingSeconds;
    std::optional<QVariantMap> restored;

    bool inSighting() const override { return sighting; }
    bool isBreak() const override { return breakPeriod; }
    bool isLoadCommand() const override { return load; }
    bool isTimeUp() const override { return timeUp; }
    void shotCompleted() override { ++shotsCompleted; }
    int remainingTimeToKeep(int clockSeconds) const override { return firingSeconds.value_or(clockSeconds); }
    std::optional<QVariantMap> stateToSave(int remainingSeconds) const override
    {
        return QVariantMap{{QStringLiteral("currentPhase"), QStringLiteral("FinalsPhase.firstStage")},
                           {QStringLiteral("timeLimit"), remainingSeconds}};
    }
    // Shows the saved seconds, as a final that keeps them.
    std::optional<int> restoreState(const QVariantMap &state, std::optional<int> savedSeconds,
                                    const QList<int> &matchShotsPerSeries) override
    {
        restored = state;
        restoredShots = matchShotsPerSeries;
        return savedSeconds;
    }
    QList<int> restoredShots;
};

// A connected target of a given model.
class FakeTargetLink final : public TargetLink
{
public:
    bool connected = true;
    std::optional<TargetModel> model;
    bool isConnected() const override { return connected; }
    std::optional<TargetModel> targetModel() const override { return model; }
};

// A scored hit as the link hands it on.
inline Shot hit(double decimalScore, double x = 1.0, double y = 1.0)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.decimalScore = decimalScore;
    shot.score = int(decimalScore);
    shot.isInnerTen = decimalScore >= 10.5;
    shot.timestamp = Clock::instance().now();
    return shot;
}

// Every shot the book has filed, sighting and match.
inline int shotsFiled(const SeriesBook &book)
{
    int count = 0;
    for (const Series &series : book.series())
        count += int(series.shots.size() + series.sightingShots.size());
    return count;
}

inline MatchConfig configFor(MatchMode mode, std::optional<EventType> event = EventType::airRifle10m)
{
    MatchConfig config = MatchConfig::fromMode(mode, std::nullopt);
    config.eventType = event;
    return config;
}

// A match flow on a virtual clock over a fake store, with its log lines recorded.
class MatchFlowTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
    }

    // A new match over the fake store and link, with the voice and backup given.
    MatchFlow &start(MatchConfig config, Announcer *announcer = nullptr, PlayerBackup &backup = PlayerBackup::none())
    {
        flow = std::make_unique<MatchFlow>(std::move(config), store, link, MatchDisplay::none(), announcer, backup);
        QObject::connect(flow.get(), &MatchFlow::message, [this](const QString &line) { messages << line; });
        flow->initializeMatch();
        return *flow;
    }

    // Hands a shot to the shot road and lets every write it started finish.
    void fire(const Shot &shot, ShotSource source = {})
    {
        runTask(flow->road()->handleShot(shot, source));
        settle();
    }

    void settle()
    {
        ASSERT_TRUE(waitUntil([this] { return !flow->saver().isSaving(); }));
    }

    QString sessionLog() const
    {
        AppLogger::waitForPendingWrites();
        return readTextFile(AppLogger::sessionLogPath());
    }

    void TearDown() override
    {
        store.release(); // a write a test left waiting ends before the store goes
        if (flow)
            settle();
        flow.reset();
        TempHomeTest::TearDown();
    }

    ScopedVirtualClock clock;
    FakeMatchStore store;
    FakeTargetLink link;
    QStringList messages;
    std::unique_ptr<MatchFlow> flow;
};
