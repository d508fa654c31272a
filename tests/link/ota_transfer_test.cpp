// The firmware transfer against the fake target on the wire, on the virtual clock.
#include "link/ota_service.h"

#include "firmware_release.h"
#include "link_test_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using Json = nlohmann::ordered_json;

// Stores the outcome of an update where a test can poll it. The result stays empty while the
// coroutine is suspended, so an empty value means "still running". The service, the link and the
// result are held by reference or pointer and must outlive the task.
QCoro::Task<> runUpdate(OtaService &service, ConnectionHandler &link, std::optional<bool> *result)
{
    *result = co_await service.startUpdate(link);
}

// Sets up an update from both ends: a temporary firmware folder for the service and a scripted
// target on the wire. A test connects, writes an image with its manifest, tells the target how to
// answer, then calls start() and finished(). Time moves only when a test advances the clock, so a
// timeout is reached by advancing it and not by waiting.
class OtaTransferTest : public LinkTest
{
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(target.listen());
        target.answerIdentification(R"("MODEL":1,"NAME":"Lane 1")");
        service = std::make_unique<OtaService>(folder.path());
        QObject::connect(service.get(), &OtaService::statusChanged,
                         [this](const OtaStatus &status) { statuses << status; });
    }
    // The service goes first because the base class then destroys the handler that its updates run
    // on.
    void TearDown() override
    {
        service.reset();
        LinkTest::TearDown();
    }

    void connectLink()
    {
        runTask(handler->connectToTarget(target.address().toString(), target.port(), TargetType::airPistol,
                                         EventType::airPistol10m));
        // The identification goes out on the link's timers.
        ASSERT_TRUE(waitUntil([&] {
            // The clock stands still by itself, so each failed poll moves it on by 100 ms until
            // the timers have sent the identification and the reply has filled in the device info.
            if (!handler->deviceInfo())
                clock->advance(100);
            return handler->deviceInfo().has_value();
        })) << rec.messages.join('\n').toStdString() << target.receivedBytes().toStdString();
        // The identification traffic is forgotten here, so that the message counts in the tests
        // start at OTA_START.
        target.clearReceived();
    }

    // Writes an image of `length` bytes and its manifest; `change` edits the manifest.
    QByteArray writeFirmware(qsizetype length, const std::function<void(Json &)> &change = {})
    {
        QByteArray image(length, Qt::Uninitialized);
        // Seeding with the length makes the image repeatable: the same length gives the same bytes
        // in every run.
        QRandomGenerator generator{quint32(length)};
        for (char &byte : image)
            byte = char(generator.bounded(256));
        QFile file(folder.filePath("fw.bin"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image);
        Json manifest = {{"version", 110},
                         {"versionString", "1.1.0"},
                         {"filename", "fw.bin"},
                         {"size", length},
                         {"checksum", QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex().toStdString()},
                         {"releaseNotes", "Test"},
                         {"releaseDate", "2026-02-01"},
                         {"compatibleModels", {1, 2, 3}}};
        // The edit comes after the true values are in place, so a case falsifies one member and
        // leaves the others matching the image.
        if (change)
            change(manifest);
        QFile manifestFile(folder.filePath("manifest.json"));
        EXPECT_TRUE(manifestFile.open(QIODevice::WriteOnly));
        manifestFile.write(QByteArray::fromStdString(manifest.dump()));
        // Closing flushes the manifest before the service reads it. The image file is flushed when
        // its object goes out of scope at the end of this method, before a test can call start().
        manifestFile.close();
        // Loading must succeed even for the edited manifests, including one with an empty
        // checksum. Refusing those is left to startUpdate().
        EXPECT_TRUE(runTask(service->loadManifest()).has_value());
        return image;
    }

    // A test that starts more than one update has to reset the result first, or finished() would
    // return at once with the outcome of the previous one.
    void start() { update = runUpdate(*service, *handler, &result); }
    bool finished(int patienceMs = kPatienceMs)
    {
        // Polls in real time while the virtual clock stays where the test left it. On a timeout
        // the last eight console lines go into the failure, as they show where the update stopped.
        const bool done = waitUntil([&] { return result.has_value(); }, patienceMs);
        if (!done)
            ADD_FAILURE() << console.mid(std::max<qsizetype>(0, console.size() - 8)).join(QLatin1Char('\n')).toStdString();
        return done;
    }
    // The messages the target received, as JSON objects.
    QList<Json> sent() const
    {
        QList<Json> objects;
        for (const FakeTarget::Received &message : target.receivedMessages())
            objects << Json::parse(message.data.toStdString());
        return objects;
    }
    qsizetype otaMessages() const
    {
        qsizetype count = 0;
        for (const FakeTarget::Received &message : target.receivedMessages())
            count += message.data.contains("\"OTA_") ? 1 : 0;
        return count;
    }
    QStringList errorTexts() const
    {
        QStringList texts;
        for (const OtaStatus &status : statuses)
            if (status.phase == OtaPhase::error)
                texts << status.errorText();
        return texts;
    }

    // The clock is a member, so it is in place before SetUp() makes the handler and the service,
    // and it is still there after TearDown() has destroyed them.
    ScopedVirtualClock clock;
    QTemporaryDir folder;
    FakeTarget target;
    std::unique_ptr<OtaService> service;
    QList<OtaStatus> statuses;
    std::optional<bool> result;
    QCoro::Task<> update;
};

TEST_F(OtaTransferTest, SendsAMegabyteImageChunkByChunkWithProgress)
{
    connectLink();
    const QByteArray image = writeFirmware(1 << 20);
    target.answerFirmwareUpdate();
    start();
    // 256 chunks, each a round trip through the loopback: under the sanitizers on a loaded
    // machine that takes more than a minute.
    ASSERT_TRUE(finished(3 * kPatienceMs));
    EXPECT_EQ(result, true);
    EXPECT_EQ(target.firmwareImage(), image);

    const QList<Json> messages = sent();
    // 1048576 bytes in chunks of 4096 make 256 chunks; with OTA_START and OTA_END that is 258
    // messages. Chunk n therefore sits at index n.
    ASSERT_EQ(messages.size(), 258);
    // The comparison is on the dumped text because the ordered JSON type keeps the members in the
    // order they arrived, so their order is checked as well.
    EXPECT_EQ(messages.front().dump(),
              R"({"OTA_START":1,"SIZE":1048576,"CHECKSUM":")"
                  + QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex().toStdString()
                  + R"(","VERSION":"1.1.0"})");
    for (int n = 1; n <= 256; ++n) {
        const Json &chunk = messages[n];
        ASSERT_EQ(chunk.size(), 2u);
        EXPECT_EQ(chunk["OTA_CHUNK"], n);
        // Base64 turns each started group of 3 bytes into 4 characters: 4096 bytes are 1366
        // groups, hence 5464 characters.
        EXPECT_EQ(chunk["DATA"].get<std::string>().size(), 5464u);
    }
    EXPECT_EQ(messages.back().dump(), R"({"OTA_END":1})");

    // preparing, starting, transferring, one per chunk, finalizing, complete.
    ASSERT_EQ(statuses.size(), 3 + 256 + 2);
    EXPECT_EQ(statuses[0].phase, OtaPhase::preparing);
    EXPECT_EQ(statuses[1].phase, OtaPhase::starting);
    EXPECT_EQ(statuses[1].totalChunks, 256);
    // The status after chunk n is at index n + 2, behind preparing, starting and the first
    // transferring status. Index 3 is chunk 1 with 4096 bytes, and index 130 is chunk 128 of 256,
    // which is half.
    EXPECT_EQ(statuses[3].transferredBytes, 4096);
    EXPECT_EQ(statuses[3].chunkProgressText(), "1 of 256");
    EXPECT_EQ(statuses[130].progressText(), "50.0%");
    EXPECT_EQ(statuses[259].phase, OtaPhase::finalizing);
    EXPECT_EQ(statuses[259].transferredBytes, 1 << 20);
    EXPECT_EQ(statuses.back().phase, OtaPhase::complete);
    EXPECT_EQ(statuses.back().targetVersion, "1.1.0");
    // The start time is set once and carried through each phase, so that the elapsed time covers
    // the whole update.
    EXPECT_EQ(statuses.back().startTime, statuses.front().startTime);

    service->reset();
    EXPECT_EQ(service->status(), OtaStatus());
    EXPECT_EQ(service->status().elapsedText(), "--:--");
}

TEST_F(OtaTransferTest, CutsTheImageIntoChunksOf4096Bytes)
{
    connectLink();
    target.answerFirmwareUpdate();
    // The lengths sit on the boundaries: an exact multiple must not produce an empty last chunk,
    // one byte more must produce a chunk of 1, and a single byte is a whole image.
    const struct { qsizetype length; QList<qsizetype> chunks; } cases[] = {
        {8192, {4096, 4096}}, {8193, {4096, 4096, 1}}, {1, {1}}};
    for (const auto &c : cases) {
        const QByteArray image = writeFirmware(c.length);
        // sent() returns everything since the last clear, so without this the chunks of the
        // previous length would be counted again.
        target.clearReceived();
        result.reset();
        start();
        ASSERT_TRUE(finished());
        EXPECT_EQ(result, true);
        QList<qsizetype> lengths;
        for (const Json &message : sent())
            if (message.contains("OTA_CHUNK"))
                lengths << QByteArray::fromBase64(QByteArray::fromStdString(message["DATA"].get<std::string>())).size();
        EXPECT_EQ(lengths, c.chunks) << c.length;
        EXPECT_EQ(target.firmwareImage(), image);
        EXPECT_EQ(sent().front()["SIZE"], c.length);
    }
}

// Each failure ends with its status texts in order and leaves the target with exactly the
// messages sent before it.
TEST_F(OtaTransferTest, EachFailureEndsWithItsStatusAndSendsNothingMore)
{
    struct Case
    {
        const char *name;
        FakeOtaScript script;
        QStringList errors;
        int messages; // received by the target
        qint64 advanceMs; // of the virtual clock, after the target stopped answering
    };
    FakeOtaScript error;
    error.errorAtChunk = 2;
    FakeOtaScript silentStart;
    silentStart.silentOnStart = true;
    FakeOtaScript silentChunk;
    silentChunk.silentAtChunk = 3;
    FakeOtaScript silentEnd;
    silentEnd.silentOnEnd = true;
    FakeOtaScript wrongAck;
    wrongAck.wrongAckAtChunk = 3;
    FakeOtaScript dropped;
    dropped.closeAtChunk = 2;
    // The image has 4 chunks, and the counts include OTA_START. Silence at chunk 3 leaves 1 + 3 =
    // 4 messages, and silence after OTA_END leaves 1 + 4 + 1 = 6. An OTA_ERROR reply ends the wait
    // by itself and needs no clock, but gives two texts: the device's own and that of the chunk it
    // interrupted.
    const QList<Case> cases = {
        {"OTA_ERROR", error, {"Device error: Flash write failed", "Chunk 2 not acknowledged"}, 3, 0},
        {"no OTA_READY", silentStart, {"Target did not respond to OTA_START"}, 1, 5000},
        {"no ACK", silentChunk, {"Chunk 3 not acknowledged"}, 4, 5000},
        {"no OTA_COMPLETE", silentEnd, {"OTA_COMPLETE not received"}, 6, 5000},
        // A wrong acknowledgement neither counts nor stops the chunk's own 5-second limit.
        {"wrong ACK", wrongAck, {"Chunk 3 not acknowledged"}, 4, 5000},
        {"link dropped", dropped, {"Chunk 2 not acknowledged"}, 3, 5000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // True for the first case, and again after a case that dropped the link, so the cases do
        // not depend on their order.
        if (!handler->isConnected())
            connectLink();
        writeFirmware(4 * 4096);
        target.clearReceived();
        target.answerFirmwareUpdate(c.script);
        statuses.clear();
        result.reset();
        start();
        // The clock may move only after the last expected message has arrived. Moved earlier, the
        // time would count against a previous step and the wrong wait would run out.
        ASSERT_TRUE(target.waitForMessages(c.messages));
        if (c.advanceMs > 0) {
            // Nothing ends the wait early: a second short of the limit the update still waits.
            clock->advance(c.advanceMs - 1000);
            QCoreApplication::processEvents();
            EXPECT_FALSE(result.has_value());
            clock->advance(1000);
        }
        ASSERT_TRUE(finished());
        EXPECT_EQ(result, false);
        EXPECT_EQ(errorTexts(), c.errors);
        EXPECT_EQ(service->status().phase, OtaPhase::error);
        EXPECT_EQ(service->status().startTime, statuses.front().startTime);
        // Counted after the update has ended, so a further chunk or an OTA_END sent after the
        // failure would show here.
        EXPECT_EQ(otaMessages(), c.messages);
        service->reset();
    }
}

TEST_F(OtaTransferTest, RefusesWhatMustNotBeSentBeforeOtaStart)
{
    connectLink();
    target.answerFirmwareUpdate();
    // This file lies beside the temporary folder, in its parent, so the folder's own cleanup does
    // not cover it and the test removes it at the end.
    QFile outside(QDir(folder.path()).filePath("../outside.bin"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("secret");
    outside.close();
    ASSERT_TRUE(QFile::link(outside.fileName(), folder.filePath("link.bin")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.bin"));
    // Opening a pipe for reading blocks until somebody opens it for writing, and nobody does here.
    // The service has to turn it down without such a wait, or the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe.bin")).constData(), 0600), 0);
    // The image is 1200 bytes long and the target reported model 1. Size, checksum and model are
    // falsified one at a time, so the error text tells which check refused the update. The
    // checksum of 64 letters has the form of a SHA-256 value and fails only on comparison, while
    // the empty one already makes the manifest invalid.
    const struct
    {
        const char *name;
        std::function<void(Json &)> change;
        QString error;
    } cases[] = {
        {"path", [](Json &m) { m["filename"] = "../outside.bin"; }, "Failed to load firmware file"},
        {"absolute", [&](Json &m) { m["filename"] = outside.fileName().toStdString(); }, "Failed to load firmware file"},
        {"missing", [](Json &m) { m["filename"] = "none.bin"; }, "Failed to load firmware file"},
        // A link in the folder to a file outside it, a folder and a pipe of the image's name.
        {"link out", [](Json &m) { m["filename"] = "link.bin"; }, "Failed to load firmware file"},
        {"folder", [](Json &m) { m["filename"] = "folder.bin"; }, "Failed to load firmware file"},
        {"pipe", [](Json &m) { m["filename"] = "pipe.bin"; }, "Failed to load firmware file"},
        {"size", [](Json &m) { m["size"] = 1000; }, "Firmware size mismatch. Expected 1000, got 1200"},
        {"checksum", [](Json &m) { m["checksum"] = std::string(64, 'a'); }, "Firmware checksum mismatch"},
        {"model", [](Json &m) { m["compatibleModels"] = {2, 3}; }, "Firmware is not compatible with this target model"},
        {"no checksum", [](Json &m) { m["checksum"] = ""; }, "No valid firmware manifest loaded"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFirmware(1200, c.change);
        result.reset();
        start();
        ASSERT_TRUE(finished());
        EXPECT_EQ(result, false);
        EXPECT_EQ(service->status().errorText(), c.error);
        service->reset();
    }
    // Events still queued run first, so that something posted by the last refusal is not
    // overlooked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(target.receivedMessages().isEmpty());
    QFile::remove(outside.fileName());
}

// A reply of another kind never ends a wait, and the 120-second limit ends an update whose
// target answers each chunk just inside its own 5-second limit.
TEST_F(OtaTransferTest, OtherRepliesAreIgnoredAndTheWholeUpdateHasTwoMinutes)
{
    connectLink();
    writeFirmware(40 * 4096);
    // The target answers OTA_START but no chunk, which leaves the acknowledgements, and their
    // timing, to the test.
    FakeOtaScript slow;
    slow.silentFromChunk = 1;
    target.answerFirmwareUpdate(slow);
    start();
    ASSERT_TRUE(target.waitForMessages(2));
    target.send(R"({"OTA_READY":1})");
    target.send(R"({"OTA_COMPLETE":1})");
    // The console line proves that the stray replies have been handled. Checking the chunk number
    // before that would pass even if they were still on their way.
    ASSERT_TRUE(waitUntil([&] { return console.filter("OTA_COMPLETE ignored").size() == 1; }));
    EXPECT_EQ(service->status().currentChunk, 1);

    qint64 elapsed = 0;
    int chunk = 1;
    while (!result) {
        // With OTA_START in front, chunk n is message n + 1. The chunk must have arrived before
        // the clock moves, so that its own limit starts from this turn.
        ASSERT_TRUE(target.waitForMessages(chunk + 1));
        clock->advance(4000);
        elapsed += 4000;
        QCoreApplication::processEvents();
        // Each turn takes 4 of the 5 seconds a chunk may take. The 30th turn reaches 120000 ms
        // after 29 acknowledgements, so chunk 30 is the one left open, and the 40 chunks of the
        // image are not used up. Leaving before the reply keeps it unacknowledged.
        if (elapsed >= OtaService::kTotalTimeoutMs)
            break;
        target.send("{\"OTA_ACK\":" + QByteArray::number(chunk) + "}");
        ++chunk;
    }
    ASSERT_TRUE(finished());
    EXPECT_EQ(result, false);
    EXPECT_EQ(errorTexts(), (QStringList{"Update timed out", QStringLiteral("Chunk %1 not acknowledged").arg(chunk)}));
    EXPECT_EQ(chunk, 30);
}

TEST_F(OtaTransferTest, RefusesASecondUpdateAndReportsATargetErrorWhileIdle)
{
    connectLink();
    writeFirmware(4096);
    FakeOtaScript silent;
    silent.silentOnStart = true;
    target.answerFirmwareUpdate(silent);
    start();
    std::optional<bool> second;
    QCoro::Task<> other = runUpdate(*service, *handler, &second);
    ASSERT_TRUE(waitUntil([&] { return second.has_value(); }));
    EXPECT_EQ(second, false);
    // The refused call must not touch the status, which still belongs to the first update waiting
    // for OTA_READY.
    EXPECT_EQ(service->status().phase, OtaPhase::starting);
    // Lets the first update run into its 5-second limit, so that none is active when the error for
    // the idle service arrives.
    clock->advance(5000);
    ASSERT_TRUE(finished());

    service->reset();
    target.send(R"({"OTA_ERROR":5})");
    ASSERT_TRUE(waitUntil([&] { return service->status().phase == OtaPhase::error; }));
    EXPECT_EQ(service->status().errorText(), "Device error: 5");
    // Without this reset the phase would still be error from the first reply, and the next wait
    // would succeed before the second one arrived.
    service->reset();
    target.send(R"({"OTA_ERROR":null})");
    ASSERT_TRUE(waitUntil([&] { return service->status().phase == OtaPhase::error; }));
    EXPECT_EQ(service->status().errorText(), "Device error: Unknown error");
}

// The synthetic release, placed in the firmware folder as an operator places the maker's, is
// read and installed whole.
TEST_F(OtaTransferTest, InstallsAReleasePlacedInTheFirmwareFolder)
{
    const QByteArray image = firmware_release::place(folder.path());
    ASSERT_FALSE(image.isEmpty());
    const std::optional<FirmwareManifest> manifest = runTask(service->loadManifest());
    ASSERT_TRUE(manifest.has_value());
    EXPECT_TRUE(manifest->isValid());
    EXPECT_EQ(manifest->version, firmware_release::kVersion);
    // The manifest's checksum is compared with the image before the transfer, so a faulty release
    // shows here and not as a failed update.
    EXPECT_EQ(OtaService::checksumMatches(image, manifest->checksum), true);

    connectLink();
    target.answerFirmwareUpdate();
    start();
    ASSERT_TRUE(finished());
    EXPECT_EQ(result, true);
    EXPECT_EQ(target.firmwareImage(), image);
}

// The folder's content is outside input: a manifest that is no regular file, too long or no JSON
// object gives no manifest, and nothing is offered.
TEST_F(OtaTransferTest, AManifestThatCannotBeReadGivesNone)
{
    const QString path = folder.filePath(OtaService::kManifestName);
    const struct
    {
        const char *name;
        std::function<bool()> make;
    } cases[] = {
        {"missing", [] { return true; }},
        {"folder", [&] { return QDir().mkpath(path); }},
        {"pipe", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"too long", [&] {
             // The notes alone fill the permitted length and the JSON around them adds 19 bytes.
             // The text is otherwise well-formed, so only its length can be the reason for
             // refusing it.
             QFile file(path);
             return file.open(QIODevice::WriteOnly) &&
                    file.write("{\"releaseNotes\":\"" + QByteArray(OtaService::kMaxManifestBytes, 'x') + "\"}") > 0;
         }},
        {"not JSON", [&] {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.write("{\"version\": 110,") > 0;
         }},
        {"an array", [&] {
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.write("[110]") > 0;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        EXPECT_EQ(runTask(service->loadManifest()), std::nullopt);
        EXPECT_FALSE(service->hasManifest());
        // The first call removes the case's folder and the second its file or pipe; whichever does
        // not apply has no effect. The path must be free again before the next case creates its
        // own kind of entry.
        QDir(path).removeRecursively();
        QFile::remove(path);
    }
}

} // namespace
