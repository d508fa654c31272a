// Programme progress, attempts and certificates, and the focus samples, on a real database file.

#include "stores_test_support.h"

#include <QSemaphore>

#include <memory>
#include <vector>

namespace {

QVariantMap progressRow(const QString &id, int wins, const QString &stage = QStringLiteral("beginner"))
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("playerId"), QStringLiteral("p1")},
            {QStringLiteral("eventType"), QStringLiteral("airRifle10m")},
            {QStringLiteral("currentStage"), stage},
            {QStringLiteral("totalWins"), wins},
            {QStringLiteral("lastPlayed"), QStringLiteral("2026-02-01T09:00:00.000")},
            {QStringLiteral("createdAt"), QStringLiteral("2026-02-01T09:00:00.000")},
            {QStringLiteral("updatedAt"), QStringLiteral("2026-02-01T09:00:00.000")}};
}

class ProgrammeStoreTest : public StoreTest
{
};

TEST_F(ProgrammeStoreTest, ProgressUpdateInsertsAMissingRowThenUpdatesIt)
{
    awaitTask(db->updateCatchMeProgress(progressRow(QStringLiteral("c1"), 1)));
    EXPECT_TRUE(sawLine(QStringLiteral("Rediz Id progress UPDATE returned 0 rows - inserting instead")));
    EXPECT_TRUE(sawLine(QStringLiteral("Created new Rediz Id progress row")));
    awaitTask(db->updateCatchMeProgress(progressRow(QStringLiteral("c1"), 2, QStringLiteral("advanced"))));
    const auto row = awaitTask(db->getCatchMeProgress(QStringLiteral("p1"), QStringLiteral("airRifle10m")));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(QStringLiteral("totalWins")).toInt(), 2);
    EXPECT_EQ(row->value(QStringLiteral("currentStage")).toString(), QStringLiteral("advanced"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM catch_me_progress")), 1);
}

TEST_F(ProgrammeStoreTest, ProgressUpdateFindsTheRowByPlayerAndEventAndTakesTheNewId)
{
    awaitTask(db->insertTXTrainerProgress(progressRow(QStringLiteral("old-id"), 1)));
    awaitTask(db->updateTXTrainerProgress(progressRow(QStringLiteral("new-id"), 4)));
    EXPECT_TRUE(sawLine(QStringLiteral("✅ Updated 1 row(s) in tx_trainer_progress")));
    const auto rows = query(QStringLiteral("SELECT id, totalWins FROM tx_trainer_progress"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(QStringLiteral("id")).toString(), QStringLiteral("new-id"));
    EXPECT_EQ(rows[0].value(QStringLiteral("totalWins")).toInt(), 4);
    EXPECT_FALSE(awaitTask(db->getTXTrainerProgress(QStringLiteral("p1"), QStringLiteral("airPistol10m"))));
}

TEST_F(ProgrammeStoreTest, KeysThatAreNoColumnsNeverReachTheStatement)
{
    QVariantMap row = progressRow(QStringLiteral("s1"), 1);
    row.insert(QStringLiteral("totalWins\" = 99, \"id"), QStringLiteral("x"));
    row.insert(QStringLiteral("notAColumn"), 5);
    awaitTask(db->updateTXSpreadProgress(row));
    awaitTask(db->updateTXSpreadProgress(row));
    const auto stored = awaitTask(db->getTXSpreadProgress(QStringLiteral("p1"), QStringLiteral("airRifle10m")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value(QStringLiteral("totalWins")).toInt(), 1);
    EXPECT_FALSE(stored->contains(QStringLiteral("notAColumn")));
    EXPECT_TRUE(sawLine(QStringLiteral("notAColumn")));
}

// Programme and focus writes wait no longer than any other write: held up past the bound behind
// a long job, each is reported as a time-out and none of them runs afterwards.
TEST_F(ProgrammeStoreTest, ProgrammeAndFocusWritesGiveUpAtTheWriteBound)
{
    VirtualClock bound;
    db->setWriteTimeoutClock(&bound);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tx_trainer_progress")), 0); // open first
    QSemaphore started, gate;
    auto blocker = DatabaseTestAccess(*db).run([&](SqliteDb &) {
        started.release();
        gate.acquire();
    });
    ASSERT_TRUE(started.tryAcquire(1, 10000));

    struct Write
    {
        const char *what;
        QCoro::Task<> task;
    };
    std::vector<Write> writes;
    writes.push_back({"progress insert", db->insertTXTrainerProgress(progressRow(QStringLiteral("t1"), 1))});
    writes.push_back({"progress update", db->updateCatchMeProgress(progressRow(QStringLiteral("c1"), 1))});
    writes.push_back({"attempt update", db->updateTXSpreadSession({{QStringLiteral("id"), QStringLiteral("a1")},
                                                                  {QStringLiteral("totalShots"), 60}})});
    std::vector<std::shared_ptr<std::optional<QString>>> outcomes;
    std::vector<QCoro::Task<>> drivers;
    for (Write &write : writes) {
        auto outcome = std::make_shared<std::optional<QString>>();
        outcomes.push_back(outcome);
        drivers.push_back([](QCoro::Task<> task, std::shared_ptr<std::optional<QString>> out) -> QCoro::Task<> {
            try {
                co_await std::move(task);
                out->emplace(QStringLiteral("done"));
            } catch (const DatabaseException &e) {
                out->emplace(e.message());
            }
        }(std::move(write.task), outcome));
    }
    auto focus = db->insertFocusSamplesBatch({{{QStringLiteral("session_id"), QStringLiteral("s")},
                                               {QStringLiteral("timestamp"), 1},
                                               {QStringLiteral("focus"), 0.5},
                                               {QStringLiteral("distraction"), 0.1}}});
    bound.advance(DatabaseHelper::kWriteTimeoutMs);
    for (size_t i = 0; i < writes.size(); ++i) {
        ASSERT_TRUE(waitUntil([&] { return outcomes[i]->has_value(); })) << writes[i].what;
        EXPECT_EQ(**outcomes[i], QStringLiteral("Database write timed out")) << writes[i].what;
    }
    awaitTask(std::move(focus));
    EXPECT_TRUE(sawLine(QStringLiteral("❌ Cortiva: Error inserting focus samples batch: ")));

    gate.release();
    awaitTask(std::move(blocker));
    for (const char *table : {"tx_trainer_progress", "catch_me_progress", "focus_samples"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0) << table;
}

TEST_F(ProgrammeStoreTest, UnfinishedAttemptIsTheLatestOneNeitherWonNorFull)
{
    struct Attempt
    {
        const char *id;
        int success;
        int shots;
        const char *start;
    };
    const Attempt attempts[] = {{"won", 1, 20, "2026-02-05T09:00:00.000"},
                                {"full", 0, 60, "2026-02-04T09:00:00.000"},
                                {"older", 0, 12, "2026-02-01T09:00:00.000"},
                                {"latest", 0, 30, "2026-02-03T09:00:00.000"}};
    for (const Attempt &a : attempts) {
        awaitTask(db->insertTXTrainerSession({{QStringLiteral("id"), QString::fromLatin1(a.id)},
                                            {QStringLiteral("sessionId"), QStringLiteral("s")},
                                            {QStringLiteral("playerId"), QStringLiteral("p1")},
                                            {QStringLiteral("eventType"), QStringLiteral("airRifle10m")},
                                            {QStringLiteral("stage"), QStringLiteral("stage1")},
                                            {QStringLiteral("isSuccess"), a.success},
                                            {QStringLiteral("totalShots"), a.shots},
                                            {QStringLiteral("startTime"), QString::fromLatin1(a.start)}}));
    }
    auto unfinished = awaitTask(db->getUnfinishedTXTrainerSession(QStringLiteral("p1"), QStringLiteral("airRifle10m")));
    ASSERT_TRUE(unfinished);
    EXPECT_EQ(unfinished->value(QStringLiteral("id")).toString(), QStringLiteral("latest"));

    awaitTask(db->updateTXTrainerSession({{QStringLiteral("id"), QStringLiteral("latest")}, {QStringLiteral("totalShots"), 60}}));
    unfinished = awaitTask(db->getUnfinishedTXTrainerSession(QStringLiteral("p1"), QStringLiteral("airRifle10m")));
    ASSERT_TRUE(unfinished);
    EXPECT_EQ(unfinished->value(QStringLiteral("id")).toString(), QStringLiteral("older"));
}

TEST_F(ProgrammeStoreTest, CertificatesComeNewestFirstForThePlayerAndEvent)
{
    const QStringList dates = {QStringLiteral("2026-01-10T09:00:00.000"), QStringLiteral("2026-03-10T09:00:00.000"),
                               QStringLiteral("2026-02-10T09:00:00.000")};
    for (int i = 0; i < dates.size(); ++i) {
        awaitTask(db->insertTXTrainerCertificate({{QStringLiteral("id"), QStringLiteral("c%1").arg(i)},
                                                {QStringLiteral("playerId"), QStringLiteral("p1")},
                                                {QStringLiteral("eventType"), QStringLiteral("airPistol10m")},
                                                {QStringLiteral("certificateType"), QStringLiteral("t%1").arg(i)},
                                                {QStringLiteral("stage"), QStringLiteral("s")},
                                                {QStringLiteral("currentStreak"), 3},
                                                {QStringLiteral("requiredStreak"), 3},
                                                {QStringLiteral("totalShots"), 60},
                                                {QStringLiteral("tarvex"), 50},
                                                {QStringLiteral("threshold"), 9.5},
                                                {QStringLiteral("sessionDurationSeconds"), 900},
                                                {QStringLiteral("achievementDate"), dates[i]}}));
    }
    const auto certificates = awaitTask(db->getTXTrainerCertificates(QStringLiteral("p1"), QStringLiteral("airPistol10m")));
    ASSERT_EQ(certificates.size(), 3);
    EXPECT_EQ(certificates[0].value(QStringLiteral("id")).toString(), QStringLiteral("c1"));
    EXPECT_EQ(certificates[2].value(QStringLiteral("id")).toString(), QStringLiteral("c0"));
    EXPECT_TRUE(awaitTask(db->getTXTrainerCertificates(QStringLiteral("p2"), QStringLiteral("airPistol10m"))).isEmpty());
}

TEST_F(ProgrammeStoreTest, FocusSamplesAreWrittenInOneBatchAndSummedPerSession)
{
    awaitTask(db->insertFocusSamplesBatch({}));
    EXPECT_FALSE(sawLine(QStringLiteral("Cortiva")));

    QList<QVariantMap> samples;
    for (int i = 0; i < 25; ++i)
        samples << QVariantMap{{QStringLiteral("session_id"), QStringLiteral("bulk")},
                               {QStringLiteral("timestamp"), qint64(1000 + i)},
                               {QStringLiteral("focus"), 0.5},
                               {QStringLiteral("distraction"), 0.2}};
    awaitTask(db->insertFocusSamplesBatch(samples));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM focus_samples")), 25);
    EXPECT_TRUE(sawLine(QStringLiteral("💾 Cortiva: Flushed 25 focus samples to DB")));

    for (const char *sql : {"INSERT INTO sessions (id, playerId, matchType, status, totalScore, totalDecimalScore, startTime, currentPhase, "
                            "lastUpdated, createdAt, updatedAt, eventType) VALUES ('mine', 'p1', 'MatchMode.match60', 'complete', 580, "
                            "590.4, '2026-02-01T09:00:00.000', 'MatchPhase.complete', 'x', 'x', 'x', 'airRifle10m')",
                            "INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, lastUpdated, createdAt, "
                            "updatedAt) VALUES ('theirs', 'p2', 'MatchMode.match60', 'complete', '2026-01-01T09:00:00.000', "
                            "'MatchPhase.complete', 'x', 'x', 'x')"})
        exec(QString::fromLatin1(sql));
    QList<QVariantMap> mine;
    const double focus[] = {0.2, 0.4, 0.6, 0.8};
    for (int i = 0; i < 4; ++i)
        mine << QVariantMap{{QStringLiteral("session_id"), QStringLiteral("mine")}, {QStringLiteral("timestamp"), qint64(5000 - i)},
                            {QStringLiteral("focus"), focus[i]}, {QStringLiteral("distraction"), 0.1},
                            {QStringLiteral("blink_detected"), i % 2}};
    mine << QVariantMap{{QStringLiteral("session_id"), QStringLiteral("theirs")}, {QStringLiteral("timestamp"), qint64(1)},
                        {QStringLiteral("focus"), 0.9}, {QStringLiteral("distraction"), 0.1}};
    awaitTask(db->insertFocusSamplesBatch(mine));

    const auto history = awaitTask(db->getFocusHistoryForPlayer(QStringLiteral("p1")));
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].value(QStringLiteral("session_id")).toString(), QStringLiteral("mine"));
    EXPECT_EQ(history[0].value(QStringLiteral("sample_count")).toInt(), 4);
    EXPECT_EQ(history[0].value(QStringLiteral("total_blinks")).toInt(), 2);
    EXPECT_NEAR(history[0].value(QStringLiteral("avg_focus")).toDouble(), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(history[0].value(QStringLiteral("decimalTotalScore")).toDouble(), 590.4);
    EXPECT_EQ(history[0].value(QStringLiteral("eventType")).toString(), QStringLiteral("airRifle10m"));

    const auto samplesOfMine = awaitTask(db->getFocusSamplesForSession(QStringLiteral("mine")));
    ASSERT_EQ(samplesOfMine.size(), 4);
    EXPECT_EQ(samplesOfMine[0].value(QStringLiteral("timestamp")).toLongLong(), 4997);
    EXPECT_EQ(awaitTask(db->getSessionsWithFocusData(QStringLiteral("p1"))).size(), 1);
}

TEST_F(ProgrammeStoreTest, FailedFocusBatchIsReportedAndKeepsNothing)
{
    QList<QVariantMap> samples{{{QStringLiteral("session_id"), QStringLiteral("s")}, {QStringLiteral("timestamp"), 1},
                                {QStringLiteral("focus"), 0.5}, {QStringLiteral("distraction"), 0.1}},
                               {{QStringLiteral("session_id"), QStringLiteral("s")}}}; // misses NOT NULL columns
    awaitTask(db->insertFocusSamplesBatch(samples));
    EXPECT_TRUE(sawLine(QStringLiteral("❌ Cortiva: Error inserting focus samples batch: ")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM focus_samples")), 0);
}

} // namespace
