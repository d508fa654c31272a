/*
 * Drives the logger through its static calls and checks what comes out at the other end: the text
 * of app.log and session.log, the messages on the debug channel and, for a full disk, standard
 * error. An entry is handed over by the calling thread and reaches the files through a writer
 * thread, so a test has to wait for pending writes before it reads a file or checks that one is
 * absent. Plain entries go to app.log, session events to both files, and logError to the debug
 * channel alone. The logger's state belongs to the whole process, so tests that play several
 * starts reset it between them. The later tests spoil the surroundings first (no documents folder,
 * a full disk, a line cut short) and then check what the files keep.
 */
#include "core/app_logger.h"
#include "core/log_file.h"

#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Time pattern put into the line patterns through %1. It takes three fraction digits or six, so
// 09:15:02.123 and 09:15:02.123456 both match, while four or five digits do not.
const QString kTime = QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?");

// What the developer diagnostic channel shows an attached debugger, for as long as it lives. The
// logger speaks on it from the caller's thread and from its writer thread at once.
class DiagnosticCapture
{
public:
    // The old lines are cleared before the handler goes in, in a scope of their own, so that a
    // capture starts empty and the mutex is free again when messages begin to arrive.
    DiagnosticCapture()
    {
        {
            const std::lock_guard lock(s_mutex);
            s_lines.clear();
        }
        // Debug messages of a category that is switched off never reach a message handler, so the
        // category is enabled for as long as the capture lives.
        QLoggingCategory::setFilterRules(QStringLiteral("tarvex.core.debug=true"));
        // Qt takes a plain function pointer here, so the lambda can capture nothing. That is why
        // the lines and their mutex are static, and why two captures must not live at the same
        // time: they would share one list.
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &msg) {
            // Messages of other categories are dropped, not passed on to the previous handler. The
            // tests count lines exactly, and a stray Qt warning would upset the count.
            if (QLatin1String(context.category) != QLatin1String("tarvex.core"))
                return;
            const std::lock_guard lock(s_mutex);
            s_lines << msg;
        });
    }
    // Puts the earlier handler back, so a capture has to end before any handler installed ahead of
    // it is removed; the tests get this by keeping it in a local scope.
    ~DiagnosticCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    // A copy would restore the handler a second time when it is destroyed, perhaps in the middle
    // of another capture.
    DiagnosticCapture(const DiagnosticCapture &) = delete;
    DiagnosticCapture &operator=(const DiagnosticCapture &) = delete;

    // Returns a copy made under the lock, so the caller can go through it while other threads
    // still log. It does not wait for the writer thread; a test that needs the writer's messages
    // waits first.
    QStringList lines() const
    {
        const std::lock_guard lock(s_mutex);
        return s_lines;
    }

private:
    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

class AppLoggerTest : public TempHomeTest
{
protected:
    // Waits before reading, because a log call can return before its entry is in the file. The
    // result is thus everything logged so far by the calling thread.
    QString appLog()
    {
        AppLogger::waitForPendingWrites();
        return readTextFile(documentsPath() + QStringLiteral("/app.log"));
    }
    QString sessionLog()
    {
        AppLogger::waitForPendingWrites();
        return readTextFile(documentsPath() + QStringLiteral("/session.log"));
    }
    // Makes a file of exactly the given size, replacing one of that name. It returns void because
    // ASSERT_TRUE needs that; a failed open ends this helper but not the test that called it. The
    // data is flushed when the QFile goes out of scope.
    void writeFile(const QString &name, qint64 size, char fill)
    {
        QFile file(documentsPath() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, fill));
    }
};

} // namespace

TEST_F(AppLoggerTest, AnOrdinaryLineHasTimeMarkerTagAndLevel)
{
    // No options are given here, so this line pins the defaults: tag APP and level INFO.
    AppLogger::log(QStringLiteral("x"));
    AppLogger::log(QStringLiteral("Application starting"), {.tag = QStringLiteral("MAIN")});
    AppLogger::log(QStringLiteral("careful"), {.tag = QStringLiteral("DATABASE"), .level = LogLevel::warning});
    const QStringList lines = appLog().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4); // three entries and the final line feed
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1 \u2139\uFE0F \\[APP\\] \\[INFO\\] x$").arg(kTime))
                    .match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1 \u2139\uFE0F \\[MAIN\\] \\[INFO\\] Application starting$").arg(kTime))
                    .match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\u26A0\uFE0F [DATABASE] [WARNING] careful")));
    EXPECT_TRUE(lines[3].isEmpty());
}

TEST_F(AppLoggerTest, MarkersAndLevelTextsFollowTheLevelOrder)
{
    // One row for each level, with its text, its marker and its number on the diagnostic scale,
    // which climbs in steps of 100 from 0 for debug to 400 for fatal.
    const struct
    {
        LogLevel level;
        const char *text;
        const char *marker;
        int diagnostic;
    } cases[] = {
        {LogLevel::debug, "DEBUG", "\U0001F50D", 0},      {LogLevel::info, "INFO", "\u2139\uFE0F", 100},
        {LogLevel::warning, "WARNING", "\u26A0\uFE0F", 200}, {LogLevel::error, "ERROR", "\u274C", 300},
        {LogLevel::fatal, "FATAL", "\U0001F480", 400},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(logLevelText(c.level), QString::fromLatin1(c.text));
        // The markers lie outside Latin-1, so they are read as UTF-8, unlike the plain level texts
        // above.
        EXPECT_EQ(logLevelMarker(c.level), QString::fromUtf8(c.marker));
        EXPECT_EQ(logLevelDiagnostic(c.level), c.diagnostic);
    }
}

TEST_F(AppLoggerTest, ErrorAndStackTraceFollowOnLinesOfTheirOwn)
{
    AppLogger::error(QStringLiteral("it broke"), QStringLiteral("Bad state"), QStringLiteral("#0 a\n#1 b"));
    const QStringList lines = appLog().split(QLatin1Char('\n'));
    // Five is the least the indexes below need: the entry, the error, the stack trace heading and
    // its two frames. A fatal check stops the test before it reads past the end of the list.
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\u274C [APP] [ERROR] it broke")));
    EXPECT_EQ(lines[1], QStringLiteral("Error: Bad state"));
    EXPECT_EQ(lines[2], QStringLiteral("StackTrace:"));
    EXPECT_EQ(lines[3], QStringLiteral("#0 a"));
    EXPECT_EQ(lines[4], QStringLiteral("#1 b"));
}

TEST_F(AppLoggerTest, SessionEventsGoToBothFilesWithTheirData)
{
    AppLogger::trackSession(QStringLiteral("abc"), QStringLiteral("MATCH_SHOT"));
    // The keys are deliberately not in alphabetical order: the Data line has to keep the order
    // given, where a sorted map would put inner first. The values also pin the formats, 10.0 for a
    // double and 2 for an int.
    AppLogger::trackSession(QStringLiteral("abc"), QStringLiteral("SAVE_STATE_ATTEMPT"),
                            {{QStringLiteral("score"), 10.0}, {QStringLiteral("series"), 2},
                             {QStringLiteral("inner"), true}, {QStringLiteral("player"), QStringLiteral("p1")}});
    const QString session = sessionLog();
    // Nothing but session events was logged, so the two files must match to the last character,
    // times included: an entry is stamped once, not once for each file.
    EXPECT_EQ(session, appLog());
    const QStringList lines = session.split(QLatin1Char('\n'));
    // Two event lines, one Data line for the second event and the empty piece after the last line
    // feed. The first event has no data and so gets no Data line.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1 \U0001F4CA \\[SESSION\\] \\[abc\\] MATCH_SHOT$").arg(kTime))
                    .match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("[SESSION] [abc] SAVE_STATE_ATTEMPT")));
    EXPECT_EQ(lines[2], QStringLiteral("Data: {score: 10.0, series: 2, inner: true, player: p1}"));
}

TEST_F(AppLoggerTest, LogErrorWritesNoFile)
{
    AppLogger::logError(QStringLiteral("only for the debugger"), QStringLiteral("TXTrainerService"));
    // Without this wait, a missing file could simply mean that the writer had not got to it yet.
    AppLogger::waitForPendingWrites();
    EXPECT_FALSE(QFile::exists(documentsPath() + QStringLiteral("/app.log")));
    EXPECT_FALSE(QFile::exists(documentsPath() + QStringLiteral("/session.log")));
}

TEST_F(AppLoggerTest, RotatesOnlyFilesLargerThanFiveMebibytes)
{
    writeFile(QStringLiteral("app.log"), AppLogger::kRotateAboveBytes, 'a');          // exactly the limit: kept
    writeFile(QStringLiteral("session.log"), AppLogger::kRotateAboveBytes + 1, 's');  // one byte more: rotated
    writeFile(QStringLiteral("session.log.bak"), 10, 'o');                            // an older backup: replaced
    // The files have to be in place before this call, since it is the start that looks at their
    // sizes.
    AppLogger::initialize();
    AppLogger::trackSession(QStringLiteral("c"), QStringLiteral("M"));
    AppLogger::waitForPendingWrites();

    const QString docs = documentsPath();
    EXPECT_FALSE(QFile::exists(docs + QStringLiteral("/app.log.bak")));
    // The session event also goes to app.log, which stood exactly at the limit. It is now larger
    // by one entry and still not rotated, so an append does not trigger rotation here.
    EXPECT_GT(QFileInfo(docs + QStringLiteral("/app.log")).size(), AppLogger::kRotateAboveBytes);
    // The size tells the two apart: limit plus one is the rotated log, 10 would be the old backup
    // left in place.
    EXPECT_EQ(QFileInfo(docs + QStringLiteral("/session.log.bak")).size(), AppLogger::kRotateAboveBytes + 1);
    // The new session.log holds one short entry, far below 200 bytes, and none of the old filling.
    EXPECT_LT(QFileInfo(docs + QStringLiteral("/session.log")).size(), 200);
}

TEST_F(AppLoggerTest, ThousandsOfEntriesArriveWholeAndInIssueOrder)
{
    constexpr int kCount = 5000;
    for (int i = 0; i < kCount; ++i) {
        // Odd numbers take the session path and even ones the plain path, so the order is checked
        // across both calls and not just within one.
        if (i % 2)
            AppLogger::trackSession(QStringLiteral("s"), QStringLiteral("E%1").arg(i));
        else
            AppLogger::log(QStringLiteral("L%1").arg(i), {.error = QStringLiteral("e%1").arg(i)});
    }
    const QStringList lines = appLog().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // 2500 session events give one line each and 2500 plain entries two, the second being the
    // error: 7500 lines, or 5000 / 2 * 3. An odd kCount would break this sum.
    ASSERT_EQ(lines.size(), kCount / 2 * 3);
    int index = 0;
    for (int i = 0; i < kCount; ++i) {
        if (i % 2) {
            EXPECT_TRUE(lines[index++].endsWith(QStringLiteral("[s] E%1").arg(i))) << i;
        } else {
            EXPECT_TRUE(lines[index++].endsWith(QStringLiteral("[INFO] L%1").arg(i))) << i;
            EXPECT_EQ(lines[index++], QStringLiteral("Error: e%1").arg(i));
        }
    }
    EXPECT_EQ(sessionLog().count(QLatin1Char('\n')), kCount / 2);
}

// Threads of every kind log at once, from the first entry of the process on (which resolves the
// files): every entry arrives whole, each thread's in the order it issued them.
TEST_F(AppLoggerTest, EntriesFromSeveralThreadsAtOnceArriveWholeEachInItsOrder)
{
    // Must stay at ten or below: the pattern further down reads the thread number as a single
    // digit.
    constexpr int kThreads = 6;
    constexpr int kEach = 400;
    const DiagnosticCapture diagnostic;
    std::atomic<int> ready = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &ready] {
            // A starting gate: each thread reports itself and spins until all six have, so that
            // the first log calls fall together and not one thread after another.
            ++ready;
            while (ready < kThreads)
                std::this_thread::yield();
            for (int i = 0; i < kEach; ++i) {
                if (i % 3 == 0)
                    AppLogger::trackSession(QStringLiteral("T%1").arg(t), QStringLiteral("E%1").arg(i));
                else
                    AppLogger::log(QStringLiteral("T%1 L%2").arg(t).arg(i), {.error = QStringLiteral("T%1 e%2").arg(t).arg(i)});
            }
        });
    }
    // All threads must end before the file is read, as the wait for pending writes covers just
    // what has been issued. They also hold a reference to the local counter.
    for (std::thread &thread : threads)
        thread.join();

    const QStringList lines = appLog().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::vector<int> next(kThreads, 0);
    // Matches the first line of either kind of entry. The thread number lands in the group session
    // or app, whichever branch matched, and the entry number in i. "Error:" lines do not match, so
    // one that strays from its entry fails the test.
    const QRegularExpression entry(QStringLiteral("^%1 \\S+ \\[(SESSION\\] \\[T(?<session>\\d)\\] E|APP\\] \\[INFO\\] T(?<app>\\d) L)(?<i>\\d+)$").arg(kTime));
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const QRegularExpressionMatch match = entry.match(lines[at]);
        ASSERT_TRUE(match.hasMatch()) << "line " << at << ": " << lines[at].toStdString();
        const bool session = !match.captured(u"session").isEmpty();
        const int t = match.captured(session ? u"session" : u"app").toInt();
        const int i = match.captured(u"i").toInt();
        // next[t] is the number due from thread t. If thread 2 has written 0 to 6, its next entry
        // has to be 7: a 6 would be a duplicate, an 8 a loss or a swap. Threads may interleave
        // freely with each other.
        ASSERT_EQ(i, next[t]) << "thread " << t << ": " << lines[at].toStdString();
        next[t] = i + 1;
        if (!session) {
            ASSERT_LT(at + 1, lines.size());
            // The error text has to follow directly and carry the same thread and number, which
            // shows that no other thread's entry got in between. The increment also steps over
            // this line, so the loop moves on to the next entry.
            EXPECT_EQ(lines[++at], QStringLiteral("Error: T%1 e%2").arg(t).arg(i));
        }
    }
    // The order check cannot see entries missing at a thread's end; this one does.
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(next[t], kEach) << "thread " << t;
    // Multiples of 3 from 0 to 399 number 134, which is (400 + 2) / 3 rounded down. Six threads
    // make 804 session lines.
    EXPECT_EQ(sessionLog().count(QLatin1Char('\n')), kThreads * ((kEach + 2) / 3));
    // One message per entry, 2400 in all, although a plain entry takes two lines in the file.
    EXPECT_EQ(diagnostic.lines().size(), kThreads * kEach);
}

TEST_F(AppLoggerTest, SecretsNeverReachTheFilesNorTheDiagnosticChannel)
{
    QStringList diagnostics;
    {
        const DiagnosticCapture diagnostic;
        // Three ways for a secret to come in: JSON inside a message, a data value whose key names
        // it, and JSON inside a data value. The logError call below adds a fourth, free text of
        // the form "pin: 8642".
        AppLogger::log(QStringLiteral(">> SENT: {\"SSID\":\"range\",\"STA_PWD\":\"hunter22\"}"));
        AppLogger::trackSession(QStringLiteral("s"), QStringLiteral("PIN_CHANGED"),
                                {{QStringLiteral("playerId"), QStringLiteral("p1")}, {QStringLiteral("pin"), QStringLiteral("4711")},
                                 {QStringLiteral("command"), QStringLiteral("{\"ADMINPASSWORD\":\"letmein\"}")}});
        AppLogger::logError(QStringLiteral("verify failed for pin: 8642"));
        // Read without a wait for the writer, so the count of three below also requires that each
        // message was said by the time its call returned.
        diagnostics = diagnostic.lines();
    }

    const QString log = appLog();
    EXPECT_FALSE(log.contains(QStringLiteral("hunter22")));
    EXPECT_FALSE(log.contains(QStringLiteral("4711")));
    EXPECT_FALSE(log.contains(QStringLiteral("letmein")));
    // Masking must spare the rest of the entry: the network name next to the password stays
    // readable.
    EXPECT_TRUE(log.contains(QStringLiteral("\"SSID\":\"range\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("Data: {playerId: p1, pin: ***, command: {\"ADMINPASSWORD\":\"***\"}}")));

    ASSERT_EQ(diagnostics.size(), 3);
    const QString mirrored = diagnostics.join(QLatin1Char('\n'));
    // Shows that the messages were really mirrored; the two checks after it would also pass on
    // empty text.
    EXPECT_TRUE(mirrored.contains(QStringLiteral("SSID"))) << mirrored.toStdString();
    EXPECT_FALSE(mirrored.contains(QStringLiteral("hunter22"))) << mirrored.toStdString();
    EXPECT_FALSE(mirrored.contains(QStringLiteral("8642"))) << mirrored.toStdString();
}

TEST_F(AppLoggerTest, WithoutADocumentsFolderCallsReturnAndWriteNothing)
{
    // HOME is a plain file: no documents folder can be made below it.
    const QString fakeHome = homePath() + QStringLiteral("/not-a-folder");
    {
        QFile f(fakeHome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Set before the first log call of the test, because the logger works out its file paths with
    // its first entry.
    qputenv("HOME", fakeHome.toUtf8());
    AppLogger::log(QStringLiteral("dropped"));
    AppLogger::trackSession(QStringLiteral("c"), QStringLiteral("M"));
    // This wait has to return as well, even though no file can be opened for the two entries.
    AppLogger::waitForPendingWrites();
    EXPECT_TRUE(AppLogger::appLogPath().isEmpty());
}

// On a disk that is full ("No space left on device") an entry reaches the file whole or not at
// all: the file keeps whole lines only, the first of the failures is said on standard error (the
// failures each on the developer diagnostic channel), and once there is room the file first says
// how many entries are missing. An entry longer than the room left at the file's end is written
// in part before the disk refuses the rest: that part is cut back.
TEST_F(AppLoggerTest, OnAFullDiskTheLogKeepsWholeLinesAndSaysWhatIsMissing)
{
    SmallDisk disk(documentsPath(), 1024 * 1024);
    // Where the small disk cannot be set up the test is skipped with the reason given, not failed.
    if (!disk.ready())
        GTEST_SKIP() << disk.reason().toStdString();
    const DiagnosticCapture diagnostic;

    // Logged while there is still room, so the file exists and its text can serve as the yardstick
    // for what the full disk must leave unchanged.
    AppLogger::log(QStringLiteral("before"));
    const QString before = appLog();
    ASSERT_TRUE(before.endsWith(QStringLiteral("] before\n")));
    ASSERT_TRUE(disk.fill());
    const QString longer = QString(5000, QLatin1Char('x')); // more than the room left at the file's end
    const int kLost = 4;
    QString said;
    {
        StandardErrorCapture standardError;
        for (int i = 0; i < kLost; ++i)
            AppLogger::log(QStringLiteral("lost %1 ").arg(i) + longer);
        // Waits while the capture is still alive, since the failures come up as the entries are
        // written; later output would miss it.
        AppLogger::waitForPendingWrites();
        said = standardError.text();
    }
    EXPECT_EQ(appLog(), before) << "nothing of the lost entries, no cut line";
    // Four entries fail but standard error hears of it once, while the debug channel, checked
    // next, gets one message for each failure.
    EXPECT_EQ(said.count(QStringLiteral("Tarvex: the log file %1 cannot be written (No space left on device): its entries "
                                        "are lost until it can be written again, but for errors, written then\n")
                             .arg(AppLogger::appLogPath())),
              1)
        << said.toStdString();
    EXPECT_EQ(diagnostic.lines().filter(QStringLiteral("Failed to write to log file: No space left on device")).size(), kLost)
        << diagnostic.lines().join(u'\n').toStdString();

    disk.makeRoom();
    // Making room writes nothing by itself in this test; the next entry brings out the notice,
    // which has to stand ahead of it.
    AppLogger::log(QStringLiteral("after"));
    const QStringList lines = appLog().mid(before.size()).split(QLatin1Char('\n'));
    // The notice, the new entry and the empty piece after the last line feed.
    ASSERT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1 \u26A0\uFE0F \\[APP\\] \\[WARNING\\] 4 log entries could not be written to "
                                                  "this file \\(No space left on device\\) and are missing here$")
                                       .arg(kTime))
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("[APP] [INFO] after")));
    EXPECT_TRUE(lines[2].isEmpty());
}

// An error's entry that the full disk refuses is held and written once there is room, after the
// count of the others lost: in the same run, and after an end on the full disk at the next start
// (the count and the entry kept in the room the logger took beside the file while it had some).
TEST_F(AppLoggerTest, AnErrorTheFullDiskRefusedIsWrittenOnceThereIsRoomAlsoAtTheNextStart)
{
    const QString longer = QString(5000, QLatin1Char('x')); // more than the room left at the file's end
    // The same losses twice: first the logger lives on until there is room, then it is reset while
    // the disk is still full and has to find the held entry again.
    for (const bool nextStart : {false, true}) {
        SCOPED_TRACE(nextStart ? "at the next start" : "in the same run");
        // Drops what the logger kept from the round before, so that it opens its files anew on
        // this round's disk.
        AppLogger::resetForTesting();
        SmallDisk disk(documentsPath(), 1024 * 1024);
        if (!disk.ready())
            GTEST_SKIP() << disk.reason().toStdString();
        AppLogger::log(QStringLiteral("before"));
        const QString before = appLog();
        ASSERT_TRUE(disk.fill());
        {
            const StandardErrorCapture standardError;
            AppLogger::log(QStringLiteral("lost 0 ") + longer);
            AppLogger::error(QStringLiteral("Leaving the match with 3 shots not stored ") + longer, QStringLiteral("disk full"));
            // A warning on purpose: it is counted as lost like the info entry, which shows that
            // holding entries back starts at the error level.
            AppLogger::log(QStringLiteral("lost 1 ") + longer, {.level = LogLevel::warning});
            AppLogger::waitForPendingWrites();
        }
        ASSERT_EQ(appLog(), before);
        // Has to come before room is made. Otherwise the logger could still write from memory, and
        // the round would not show that the entry outlives the run.
        if (nextStart)
            AppLogger::resetForTesting(); // what the run held in memory is gone
        disk.makeRoom();
        AppLogger::log(QStringLiteral("after"));
        const QStringList lines = appLog().mid(before.size()).split(QLatin1Char('\n'));
        // The count of the 2 lost, the notice of the 1 held, the held entry and its "Error:" line,
        // the new entry, and the empty piece at the end. The held entry keeps its full 5000
        // characters.
        ASSERT_EQ(lines.size(), 6) << lines.join(u'|').left(600).toStdString();
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral("[APP] [WARNING] 2 log entries could not be written to this file (No space "
                                                     "left on device) and are missing here")))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[1].endsWith(QStringLiteral("[APP] [WARNING] 1 error entry could not be written to this file (No space "
                                                     "left on device) when it was logged and follows here")))
            << lines[1].toStdString();
        EXPECT_TRUE(lines[2].endsWith(QStringLiteral("[APP] [ERROR] Leaving the match with 3 shots not stored ") + longer));
        EXPECT_EQ(lines[3], QStringLiteral("Error: disk full"));
        EXPECT_TRUE(lines[4].endsWith(QStringLiteral("[APP] [INFO] after"))) << lines[4].toStdString();
        EXPECT_TRUE(lines[5].isEmpty());

        // Written once: the start after this one finds nothing held.
        AppLogger::resetForTesting();
        AppLogger::log(QStringLiteral("again"));
        EXPECT_EQ(appLog().count(QStringLiteral("Leaving the match")), 1);
        // The two notices checked above, each with these words once. A third would mean that this
        // start had found something still held.
        EXPECT_EQ(appLog().count(QStringLiteral("could not be written")), 2);
    }
}

// A file whose end is a cut line (the application ended in the middle of a write) is cut back to
// its last whole line when the next start opens it, so that its first entry begins a line of its
// own; an end without a line feed that is longer than any line of ours is ended, never cut.
TEST_F(AppLoggerTest, TheNextStartCutsBackALineLeftCut)
{
    const QString path = documentsPath() + QStringLiteral("/app.log");
    const QByteArray whole = "2026-03-01T09:15:02.123 \xe2\x84\xb9\xef\xb8\x8f [MAIN] [INFO] whole\n";
    // One byte longer than the longest end the logger will cut, so it falls just on the side where
    // the text is kept and given a line feed.
    const QByteArray foreign(LogFile::kLongestCut + 1, 'f');
    // "found" is the file as the last run left it, "kept" what must remain of it ahead of the new
    // entry. The second case shows that cutting goes by lines, not entries: the cut "Error: bro"
    // goes, while the whole first line of the same entry stays.
    const struct
    {
        const char *name;
        QByteArray found;
        QByteArray kept;
    } cases[] = {
        {"cut entry", whole + "2026-03-01T09:15:02.456 \xe2\x84\xb9\xef\xb8\x8f [MAIN] [IN", whole},
        {"cut line of a longer entry", whole + "2026-03-01T09:15:03.000 \xe2\x9d\x8c [APP] [ERROR] e\nError: bro",
         whole + "2026-03-01T09:15:03.000 \xe2\x9d\x8c [APP] [ERROR] e\n"},
        {"only a cut line", "2026-03-01T09:15", ""},
        {"whole", whole, whole},
        {"no line of ours", foreign, foreign + '\n'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the log call below act as the first of a new start, which is when the file's end
        // is looked at.
        AppLogger::resetForTesting();
        {
            // Opening for writing empties the file of the case before. The scope closes it, so all
            // bytes are on hand before the logger opens it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.found);
        }
        AppLogger::log(QStringLiteral("next start"));
        // Turned back into bytes because the expected part is measured in bytes; a marker takes
        // more bytes than characters, and the split below would otherwise miss its place.
        const QByteArray text = appLog().toUtf8();
        EXPECT_TRUE(text.startsWith(c.kept)) << text.left(200).toStdString();
        const QString added = QString::fromUtf8(text.mid(c.kept.size()));
        // The pattern is anchored at both ends, so what follows the kept part must be exactly one
        // entry. This catches any remnant of the cut line, also where nothing was to be kept and
        // the check above passes for every text.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1 \u2139\uFE0F \\[APP\\] \\[INFO\\] next start\n$").arg(kTime))
                        .match(added)
                        .hasMatch())
            << added.left(200).toStdString();
    }
}
