// The firmware manifest and the update's status record.
#include "core/clock.h"
#include "link/firmware_manifest.h"
#include "link/ota_service.h"
#include "link/ota_status.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

TEST(FirmwareManifest, ReadsMissingKeysAsDefaultsAndDropsNonIntegerModels)
{
    // A missing or unreadable date falls back to the current time, so the comparisons with
    // clock->now() hold only while the virtual clock stands still.
    ScopedVirtualClock clock;
    const FirmwareManifest empty = FirmwareManifest::fromJson(Json::object());
    EXPECT_EQ(empty.version, 0);
    EXPECT_TRUE(empty.versionString.isEmpty());
    EXPECT_EQ(empty.size, 0);
    EXPECT_EQ(empty.releaseDate, clock->now());
    EXPECT_TRUE(empty.compatibleModels.isEmpty());
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(empty.formattedVersion(), "v");

    // The models mix types on purpose: 1 and 3 are integers, "2" is text, and the JSON library
    // parses 3.0 as a float. Both odd ones are dropped without failing the read, which leaves {1,
    // 3}.
    const Json models = Json::parse(R"({"compatibleModels":[1,"2",3.0,3],"releaseDate":"2025-03-01"})");
    const FirmwareManifest read = FirmwareManifest::fromJson(models);
    EXPECT_EQ(read.compatibleModels, (QList<qint64>{1, 3}));
    EXPECT_EQ(read.releaseDate, QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    EXPECT_EQ(read.toJson()["releaseDate"], "2025-03-01");
    // Text in place of the array gives an empty list, not an error, unlike the scalar keys in the
    // next test.
    EXPECT_EQ(FirmwareManifest::fromJson(Json::parse(R"({"compatibleModels":"1,2"})")).compatibleModels.size(), 0);
    for (const char *date : {R"({"releaseDate":"soon"})", R"({"releaseDate":20250301})"})
        EXPECT_EQ(FirmwareManifest::fromJson(Json::parse(date)).releaseDate, clock->now()) << date;
}

TEST(FirmwareManifest, FailsOnAPresentValueOfTheWrongType)
{
    for (const char *text : {R"({"version":"110"})", R"({"size":1.5})", R"({"checksum":12})", R"({"filename":[]})"})
        EXPECT_THROW(FirmwareManifest::fromJson(Json::parse(text)), FirmwareManifestError) << text;
    // A null counts as a missing key, so it takes the default and does not throw.
    EXPECT_NO_THROW(FirmwareManifest::fromJson(Json::parse(R"({"version":null,"size":null})")));
}

TEST(FirmwareManifest, TextsValidityAndModels)
{
    // The values sit on both sides of each unit step. 1048575 bytes is still below one MB, so it
    // stays in KB, and 1023.999 rounds up to 1024.0.
    const struct { qint64 bytes; const char *text; } sizes[] = {
        {1023, "1023 B"}, {1024, "1.0 KB"}, {1048575, "1024.0 KB"}, {1048576, "1.00 MB"}};
    for (const auto &size : sizes)
        EXPECT_EQ(formatByteSize(size.bytes), size.text);

    FirmwareManifest manifest;
    manifest.version = 110;
    manifest.versionString = "1.1.0";
    manifest.filename = "a.bin";
    manifest.size = 2048;
    manifest.checksum = "abc";
    manifest.compatibleModels = {2, 3};
    EXPECT_TRUE(manifest.isValid());
    EXPECT_EQ(manifest.toString(), "FirmwareManifest(version: v1.1.0, size: 2.0 KB, models: [2, 3])");
    EXPECT_TRUE(manifest.isCompatibleWithModel(2));
    EXPECT_FALSE(manifest.isCompatibleWithModel(1));
    // An unknown model is never a match for a list that names its models.
    EXPECT_FALSE(manifest.isCompatibleWithModel(std::nullopt));
    // Only the checksum changes here, so it alone turns a valid manifest invalid.
    manifest.checksum.clear();
    EXPECT_FALSE(manifest.isValid());
}

TEST(OtaStatus, ProgressChunkAndElapsedTexts)
{
    ScopedVirtualClock clock;
    // 12288 of 36000 bytes is 34.13 percent, shown with one decimal as 34.1%.
    OtaStatus status = OtaStatus::starting(std::nullopt, "1.1.0", 36000, 9).copyWith(OtaPhase::transferring, 12288, 3);
    EXPECT_EQ(status.chunkProgressText(), "3 of 9");
    EXPECT_EQ(status.progressText(), "34.1%");
    EXPECT_TRUE(status.isInProgress());
    EXPECT_EQ(status.toString(), "OtaStatus(phase: Transferring firmware..., progress: 34.1%, chunk: 3 of 9)");
    EXPECT_EQ(status.copyWith(), status);
    // Fields not passed to copyWith keep their values, so a phase change loses neither the byte
    // count nor the start time.
    const OtaStatus finalizing = status.copyWith(OtaPhase::finalizing);
    EXPECT_EQ(finalizing.transferredBytes, 12288);
    EXPECT_EQ(finalizing.startTime, status.startTime);
    clock->advance(65000);
    EXPECT_EQ(status.elapsedText(), "01:05");
    // The clock already stands at 65 s, so subtracting that lands on exactly 99 minutes. One
    // minute more shows that minutes run on past two digits and don't roll over into hours.
    clock->advance(99 * 60000 - 65000);
    EXPECT_EQ(status.elapsedText(), "99:00");
    clock->advance(60000);
    EXPECT_EQ(status.elapsedText(), "100:00");

    const OtaStatus done = OtaStatus::complete(status.startTime, "1.1.0");
    EXPECT_EQ(done.progressText(), "0.0%");
    EXPECT_EQ(done.chunkProgressText(), "");
    EXPECT_FALSE(done.isInProgress());
    EXPECT_EQ(OtaStatus().elapsedText(), "--:--");
    EXPECT_EQ(OtaStatus().phaseText(), "Ready");
    EXPECT_EQ(textForm(OtaPhase::finalizing), "OtaPhase.finalizing");
    // 50000 of 36000 bytes would be 138.9 percent; the text stops at 100.0%.
    OtaStatus overfull = status.copyWith(std::nullopt, 50000);
    EXPECT_EQ(overfull.progressText(), "100.0%");
}

TEST(OtaService, AcceptsOnlyBareFileNamesAndKnownDigests)
{
    for (const char *name : {"fw.bin", "tarvex-target_1.1.0.bin"})
        EXPECT_TRUE(OtaService::isBareFileName(name)) << name;
    // The dot names consist of characters that are fine inside a name, so they need refusing as
    // whole names. The trailing newline matters because a pattern ending in $ can still match
    // before it.
    for (const char *name : {"../x", "..", ".", "/etc/passwd", "sub/fw.bin", "fw bin", "", "fw.bin\n", "..\\x"})
        EXPECT_FALSE(OtaService::isBareFileName(name)) << name;

    const QByteArray data("firmware");
    EXPECT_EQ(OtaService::checksumMatches(data, QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()), true);
    // A bare digest is read as SHA-256, while MD5 needs its prefix; the hex digits may be in
    // either case.
    EXPECT_EQ(OtaService::checksumMatches(data, "MD5:" + QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper()), true);
    EXPECT_EQ(OtaService::checksumMatches(data, QString(64, QLatin1Char('0'))), false);
    // An unknown digest form gives no answer at all, which callers can tell apart from false, a
    // real mismatch.
    EXPECT_EQ(OtaService::checksumMatches(data, "crc-1234"), std::nullopt);
}
