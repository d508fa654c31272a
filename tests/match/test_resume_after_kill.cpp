// A session survives its process being killed: a child process fires k shots into a real database
// and is killed (SIGKILL) as soon as the save of shot k has completed; the next start resumes the
// session with k shots in the right series and the right totals.

#include "core/clock.h"
#include "data/database_helper.h"
#include "match/match_flow.h"
#include "match/match_store.h"

#include "test_environment.h"
#include "wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct KillCase
{
    const char *name;
    MatchMode mode;
    EventType event;
    int shots;                  // k: shots fired before the kill
    QList<int> storedPerSeries; // match shots per series after resume (leading series)
    int resumedSeries;
};

const QList<KillCase> &killCases()
{
    static const QList<KillCase> cases = {
        {"full series of 10", MatchMode::match60, EventType::airRifle10m, 10, {10, 0}, 1},
        {"series of 10 holding 7", MatchMode::match60, EventType::airPistol10m, 17, {10, 7, 0}, 1},
        {"full series of 5", MatchMode::match60, EventType::rapidFire25m, 5, {5, 0}, 1},
        {"25 m series holding 3", MatchMode::match60, EventType::sportsPistol25m, 13, {5, 5, 3, 0}, 2},
    };
    return cases;
}

MatchConfig configOf(const KillCase &c)
{
    MatchConfig config = MatchConfig::fromMode(c.mode, std::nullopt);
    config.eventType = c.event;
    config.includeSightingTime = false;
    return config;
}

Shot shotNumber(int i)
{
    Shot shot;
    shot.x = 0.5 * (i % 3);
    shot.y = -0.25 * (i % 4);
    shot.decimalScore = 9.0 + (i % 10) / 10.0;
    shot.score = 9;
    shot.timestamp = Clock::instance().now();
    return shot;
}

} // namespace

// The child's side: run only when the parent starts this executable for it.
TEST(ResumeAfterKillChild, DISABLED_FireAndWaitForTheKill)
{
    const QString path = qEnvironmentVariable("TARVEX_KILL_DB");
    const int index = qEnvironmentVariableIntValue("TARVEX_KILL_CASE");
    ASSERT_FALSE(path.isEmpty());
    const KillCase &c = killCases().at(index);

    DatabaseHelper database(path);
    DatabaseMatchStore store(database.sessions());
    MatchFlow flow(configOf(c), store);
    flow.initializeMatch();
    flow.setSessionMetadata(SessionMetadata{flow.sessionId() + QStringLiteral("_meta"), flow.sessionId()});
    for (int i = 0; i < c.shots; ++i)
        runTask(flow.road()->handleShot(shotNumber(i)));
    ASSERT_TRUE(waitUntil([&] { return !flow.saver().isSaving() && !flow.saver().hasUnsavedChanges(); }, 30000));
    std::printf("SAVED %s\n", qPrintable(flow.sessionId()));
    std::fflush(stdout);
    // Nothing more happens here: the parent kills the process now. Should the parent go first, its
    // end of this process's input closes, and the child ends too.
    while (std::getchar() != EOF) {
    }
    FAIL() << "the parent did not kill the child";
}

class ResumeAfterKillTest : public TempHomeTest
{
};

TEST_F(ResumeAfterKillTest, TheNextStartResumesWithTheShotsWhoseSaveCompleted)
{
    for (int index = 0; index < killCases().size(); ++index) {
        const KillCase &c = killCases().at(index);
        SCOPED_TRACE(c.name);
        const QString path = QDir(appDataPath()).filePath(QStringLiteral("kill-%1.db").arg(index));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TARVEX_KILL_DB"), path);
        env.insert(QStringLiteral("TARVEX_KILL_CASE"), QString::number(index));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=ResumeAfterKillChild.DISABLED_FireAndWaitForTheKill")});
        ASSERT_TRUE(child.waitForStarted());
        QString sessionId;
        ASSERT_TRUE(waitUntil(
            [&] {
                while (child.canReadLine()) {
                    const QString line = QString::fromUtf8(child.readLine()).trimmed();
                    if (line.startsWith(QLatin1String("SAVED ")))
                        sessionId = line.mid(6);
                }
                return !sessionId.isEmpty() || child.state() == QProcess::NotRunning;
            }));
        ASSERT_FALSE(sessionId.isEmpty()) << child.readAllStandardError().toStdString();
        child.kill(); // SIGKILL
        ASSERT_TRUE(child.waitForFinished(kPatienceMs));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);

        DatabaseHelper database(path);
        DatabaseMatchStore store(database.sessions());
        const std::optional<Session> stored = runTask(database.sessions().getSessionById(sessionId));
        ASSERT_TRUE(stored);
        MatchFlow resumed(configOf(c), store);
        runTask(resumed.initializeFromSession(*stored));

        EXPECT_EQ(resumed.book()->matchShotsFired(), c.shots);
        for (int s = 0; s < c.storedPerSeries.size(); ++s)
            EXPECT_EQ(resumed.book()->series().at(s).shots.size(), c.storedPerSeries[s]) << "series " << s;
        EXPECT_EQ(resumed.book()->currentSeriesIndex(), c.resumedSeries);
        EXPECT_EQ(resumed.book()->totalScore(), 9 * c.shots);
        double decimal = 0.0;
        for (int i = 0; i < c.shots; ++i)
            decimal += shotNumber(i).decimalScore;
        EXPECT_NEAR(resumed.book()->totalDecimalScore(), decimal, 1e-6);
        ASSERT_TRUE(resumed.sessionMetadata());
        EXPECT_EQ(resumed.sessionMetadata()->shotsFired, c.shots);

        // The next shot continues in the resumed series.
        runTask(resumed.road()->handleShot(shotNumber(c.shots)));
        EXPECT_EQ(resumed.book()->series().at(c.resumedSeries).shots.size(), c.storedPerSeries[c.resumedSeries] + 1);
        ASSERT_TRUE(waitUntil([&] { return !resumed.saver().isSaving(); }));
    }
}
