/*
 * Runs the saved-device repository against a database file in a temporary home and checks which
 * stored fields finds, connections, toggles, batches and upserts may change. The fixture stacks
 * database, store and repository, and the tests take each repository result through runTask.
 * Devices enter through save() for a scan's find or connectTo() for a connection, while
 * rawInsert() puts rows straight into the table, which is how the unreadable and duplicate rows
 * get there. The repository is given the fixture's virtual clock, so the age of a connection
 * depends on how far the test has advanced it.
 */
#include "core/clock.h"
#include "database_test_access.h"
#include "data/database_helper.h"
#include "data/saved_device_store.h"
#include "discovery/saved_device_repository.h"
#include "test_environment.h"
#include "wait.h"

#include <gtest/gtest.h>

namespace {

using Discovery = SavedDeviceRepository::Discovery;

class SavedDeviceRepositoryTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // The base set-up must come first, because the database path below is built from
        // homePath().
        TempHomeTest::SetUp();
        database = std::make_unique<DatabaseHelper>(homePath() + QStringLiteral("/tarvex.db"));
        store = std::make_unique<SavedDeviceStore>(DatabaseTestAccess(*database).worker());
        repository = std::make_unique<SavedDeviceRepository>(*store, clock);
    }
    void TearDown() override
    {
        // Taken down in the reverse of the order built, since each object was made from the one
        // below it. Leaving this to the members' destructors would be too late: they run after
        // TearDown, when the base class has already finished with the home.
        repository.reset();
        store.reset();
        database.reset();
        TempHomeTest::TearDown();
    }

    static Discovery find(const char *address, std::optional<QString> name, int port = 10901)
    {
        Discovery d;
        d.address = QString::fromLatin1(address);
        d.name = std::move(name);
        d.port = port;
        d.fallbackName = QStringLiteral("Lane%1").arg(d.address.section(QLatin1Char('.'), 3));
        return d;
    }
    // Dereferences the result unchecked, so it suits only finds that are sure to give a device. A
    // find that may yield nothing has to call the repository directly.
    SavedDevice save(const Discovery &d) { return *runTask(repository->saveFromDiscovery(d)); }
    SavedDevice connectTo(const char *address, std::optional<QString> name, int port = 10901)
    {
        DeviceInfo info;
        info.name = std::move(name);
        info.modelNumber = 2;
        info.connectionIp = QString::fromLatin1(address);
        return runTask(repository->saveFromConnection(info, QString::fromLatin1(address), port));
    }
    QStringList names(const QList<SavedDevice> &devices)
    {
        QStringList list;
        for (const SavedDevice &device : devices)
            list << device.name;
        return list;
    }
    // Bypasses the repository's and store's own writing, so the SQL must name the table's real
    // columns.
    void rawInsert(const QString &sql)
    {
        runTask(DatabaseTestAccess(*database).run([sql](SqliteDb &db) { db.exec(sql); }));
    }

    // Handed to the repository at set-up; tests move time with advance() instead of waiting.
    VirtualClock clock;
    std::unique_ptr<DatabaseHelper> database;
    std::unique_ptr<SavedDeviceStore> store;
    std::unique_ptr<SavedDeviceRepository> repository;
};

TEST_F(SavedDeviceRepositoryTest, FindsAddRenameAndNeverDowngradeARow)
{
    // An absent name takes the fallback, whereas the present but empty one below becomes "Unknown
    // Target".
    const SavedDevice laneOnly = save(find("10.109.109.3", std::nullopt));
    EXPECT_EQ(laneOnly.name, QStringLiteral("Lane3"));
    EXPECT_EQ(save(find("10.109.109.4", QString())).name, QStringLiteral("Unknown Target"));

    // Same address as the first find, but with a name, another port, a model and firmware 109, so
    // that one save shows which fields a find may change.
    Discovery named = find("10.109.109.3", QStringLiteral("Range 3"), 10950);
    named.model = TargetModel::model2;
    named.firmwareNumber = 109;
    const SavedDevice renamed = save(named);
    // The equal id shows that the find updated the row already held for this address instead of
    // adding one.
    EXPECT_EQ(renamed.id, laneOnly.id);
    EXPECT_EQ(renamed.name, QStringLiteral("Range 3"));
    EXPECT_EQ(renamed.port, 10901); // a find never moves the stored port
    EXPECT_EQ(renamed.firmwareVersion, QStringLiteral("v1.0.9"));

    // Sets the default flag first, so the loop can show that a later find leaves it on.
    ASSERT_EQ(runTask(repository->toggleDefaultDevice(renamed.id)), true);
    // A basic entry (no name, model or firmware) and an empty name keep everything stored.
    for (const std::optional<QString> &name : {std::optional<QString>(), std::optional<QString>(QString())}) {
        const SavedDevice kept = save(find("10.109.109.3", name));
        EXPECT_EQ(kept.name, QStringLiteral("Range 3"));
        EXPECT_EQ(kept.model, TargetModel::model2);
        EXPECT_EQ(kept.firmwareVersion, QStringLiteral("v1.0.9"));
        EXPECT_TRUE(kept.isDefault);
        // Finds are not connections: four saves of this address leave the count at 0.
        EXPECT_EQ(kept.connectionCount, 0);
    }
    // Five saves over two addresses leave two rows.
    EXPECT_EQ(runTask(repository->getAllDevices()).size(), 2);
}

TEST_F(SavedDeviceRepositoryTest, ConnectionsCountUpAndKeepTheStoredPort)
{
    EXPECT_EQ(connectTo("10.109.109.5", QStringLiteral("Pro 5")).connectionCount, 1);
    // Lacks a name and brings another port; the stored name and port 10901 both survive, and only
    // the count moves on.
    const SavedDevice again = connectTo("10.109.109.5", std::nullopt, 10999);
    EXPECT_EQ(again.connectionCount, 2);
    EXPECT_EQ(again.port, 10901);
    EXPECT_EQ(again.name, QStringLiteral("Pro 5"));
    EXPECT_EQ(again.lastNetworkMode, NetworkMode::lan);
}

TEST_F(SavedDeviceRepositoryTest, FlagsToggleDeleteForgetsAndUnknownIdsChangeNothing)
{
    const SavedDevice device = save(find("10.109.109.6", QStringLiteral("Six")));
    // The toggle returns the new state, hence true and then false.
    EXPECT_EQ(runTask(repository->toggleDefaultDevice(device.id)), true);
    EXPECT_EQ(runTask(repository->toggleDefaultDevice(device.id)), false);
    EXPECT_EQ(runTask(repository->toggleFavorite(device.id)), true);
    // For an unknown id false means that nothing was toggled, the same value as a flag switched
    // off. The list below shows that no other device was touched.
    EXPECT_EQ(runTask(repository->toggleFavorite(QStringLiteral("no-such-id"))), false);
    EXPECT_EQ(names(runTask(repository->getFavoriteDevices())), QStringList{QStringLiteral("Six")});
    EXPECT_TRUE(runTask(repository->getDefaultDevices()).isEmpty());

    EXPECT_TRUE(runTask(repository->deleteDevice(device.id)));
    // The second delete finds no row and reports false instead of failing.
    EXPECT_FALSE(runTask(repository->deleteDevice(device.id)));
    EXPECT_FALSE(runTask(repository->getDeviceById(device.id)).has_value());
}

TEST_F(SavedDeviceRepositoryTest, ListsComeMostRecentFirstAndRecentOnlyWithinAWeek)
{
    save(find("10.109.109.20", QStringLiteral("Never connected")));
    connectTo("10.109.109.21", QStringLiteral("Old"));
    // Eight days put "Old" outside the week, while "Earlier" is only one minute old when the lists
    // are read.
    clock.advance(8LL * 86400 * 1000);
    connectTo("10.109.109.22", QStringLiteral("Earlier"));
    clock.advance(60'000);
    connectTo("10.109.109.23", QStringLiteral("Latest"));

    // A device without any connection has no time to sort by and comes last.
    EXPECT_EQ(names(runTask(repository->getAllDevices())),
              (QStringList{QStringLiteral("Latest"), QStringLiteral("Earlier"), QStringLiteral("Old"),
                           QStringLiteral("Never connected")}));
    EXPECT_EQ(names(runTask(repository->getRecentDevices())),
              (QStringList{QStringLiteral("Latest"), QStringLiteral("Earlier")}));

    // Twelve more connections one second apart make 14 within the week, so it is the limit and not
    // the age that cuts the list.
    for (int i = 0; i < 12; ++i) {
        clock.advance(1000);
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid while connectTo() copies the text.
        connectTo(QStringLiteral("10.109.109.%1").arg(100 + i).toLatin1().constData(), QStringLiteral("R%1").arg(i));
    }
    EXPECT_EQ(runTask(repository->getRecentDevices()).size(), SavedDeviceStore::kRecentLimit);
}

TEST_F(SavedDeviceRepositoryTest, AnUnreadableRowIsSkippedNotTheWholeList)
{
    const SavedDevice good = save(find("10.109.109.30", QStringLiteral("Good")));
    // Makes the good row a default like the two bad ones, so the default list also has to pick it
    // out from among unreadable rows.
    runTask(repository->toggleDefaultDevice(good.id));
    rawInsert(QStringLiteral(
        "INSERT INTO saved_devices (id, name, ip_address, port, created_at, is_default) VALUES "
        "('bad-date', 'Bad date', '10.109.109.31', 10901, 'garbage', 1),"
        "('bad-port', 'Bad port', '10.109.109.32', 'x', '2026-03-01T09:00:00.000', 1)"));

    EXPECT_EQ(names(runTask(repository->getAllDevices())), QStringList{QStringLiteral("Good")});
    EXPECT_EQ(names(runTask(repository->getDefaultDevices())), QStringList{QStringLiteral("Good")});
    EXPECT_FALSE(runTask(repository->getDeviceByIp(QStringLiteral("10.109.109.31"))).has_value());
    // A find of the unreadable row's address does not write over it with a half-filled row.
    EXPECT_FALSE(runTask(repository->saveFromDiscovery(find("10.109.109.31", QStringLiteral("New")))).has_value());
}

TEST_F(SavedDeviceRepositoryTest, DuplicatesKeepTheMostConnectedThenTheNewest)
{
    // One address in three rows: A loses with 2 connections, B and C tie at 5, and C wins by its
    // later created_at.
    rawInsert(QStringLiteral(
        "INSERT INTO saved_devices (id, name, ip_address, port, created_at, connection_count) VALUES "
        "('a', 'A', '10.109.109.40', 10901, '2026-01-01T09:00:00.000', 2),"
        "('b', 'B', '10.109.109.40', 10901, '2026-01-02T09:00:00.000', 5),"
        "('c', 'C', '10.109.109.40', 10901, '2026-01-03T09:00:00.000', 5)"));
    // The result is the number of rows removed, so a second run over the cleaned table gives 0.
    EXPECT_EQ(runTask(repository->cleanupDuplicates()), 2);
    EXPECT_EQ(names(runTask(repository->getAllDevices())), QStringList{QStringLiteral("C")});
    EXPECT_EQ(runTask(repository->cleanupDuplicates()), 0);
}

TEST_F(SavedDeviceRepositoryTest, ABatchOfFindsOfOneAddressWritesOneRow)
{
    QList<Discovery> batch{find("10.109.109.50", std::nullopt), find("10.109.109.50", QStringLiteral("Fifty")),
                           find("10.109.109.51", QStringLiteral("Fifty-one"))};
    // One result for each find, although the first two share a row: three results, two rows. The
    // second find's name replaces the fallback that the first would have left.
    EXPECT_EQ(runTask(repository->saveFromDiscoveries(batch)).size(), 3);
    EXPECT_EQ(names(runTask(repository->getAllDevices())),
              (QStringList{QStringLiteral("Fifty"), QStringLiteral("Fifty-one")}));
}

TEST_F(SavedDeviceRepositoryTest, UpsertKeepsIdCreatedTimeAndFavourite)
{
    const SavedDevice first = save(find("10.109.109.60", QStringLiteral("Sixty")));
    runTask(repository->toggleFavorite(first.id));
    SavedDevice replacement = first;
    // The address is unchanged, so the upsert has to match the stored row by address and not by
    // this new id.
    replacement.id = QStringLiteral("other");
    replacement.name = QStringLiteral("Renamed");
    // The id, creation time and favourite flag all differ from the stored ones, so each check
    // below would fail if the upsert copied that field; only the new name may go through.
    replacement.createdAt = first.createdAt.addDays(3);
    replacement.isFavorite = false;
    const SavedDevice written = runTask(repository->upsertDevice(replacement));
    EXPECT_EQ(written.id, first.id);
    EXPECT_EQ(written.createdAt, first.createdAt);
    EXPECT_TRUE(written.isFavorite);
    EXPECT_EQ(written.name, QStringLiteral("Renamed"));
}

} // namespace
