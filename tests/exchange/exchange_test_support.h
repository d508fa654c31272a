#pragma once

#include "../announce/qt_printers.h"
#include "../data/stores_test_support.h"

#include "data/pin_hasher.h"
#include "data/player_import_store.h"
#include "exchange/player_data_service.h"
#include "fake_file_picker.h"
#include "fake_save_location_chooser.h"
#include "fake_share_sheet.h"
#include "database_test_access.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <memory>

inline void PrintTo(const ExchangeEntry &entry, std::ostream *os)
{
    *os << '{' << entry.key.toStdString() << ": " << entry.text.toStdString() << '}';
}

// The file's rights as the octal mode a shell shows.
inline int mode(const QString &path)
{
    const int p = int(QFileInfo(path).permissions());
    return ((p >> 12) & 7) * 0100 + ((p >> 4) & 7) * 010 + (p & 7);
}

// A PIN hash with a fixed salt (of "1234"), so that a file holding it has fixed bytes.
inline const QString kFixedPinHash =
    QStringLiteral("pbkdf2-sha256$35000$AQIDBAUGBwgJCgsMDQ4PEA==$z+iJXR8Oix6I6foS2Ia+BB5wLOrEi+0RVGUQUQcDm2g=");

// A database in the test's own home, a player data service over it with fake dialogs, and the
// clock standing at 2026-03-01 09:00.
class ExchangeTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        QDir().mkpath(homePath() + QStringLiteral("/Downloads"));
        makeService();
    }

    void TearDown() override
    {
        service.reset();
        imports.reset();
        StoreTest::TearDown();
    }

    // (Re)makes the service over `db`, e.g. after the test replaced the database.
    void makeService()
    {
        service.reset();
        imports = std::make_unique<PlayerImportStore>(DatabaseTestAccess(*db).worker());
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), homePath());
        service = std::make_unique<PlayerDataService>(PlayerDataService::Services{
            .players = db->players(),
            .sessions = db->sessions(),
            .imports = *imports,
            .saveDialog = saveDialog,
            .filePicker = picker,
            .shareSheet = &share,
            .clock = clock.clock(),
            .environment = environment,
            .photoFolder = appDataPath() + QStringLiteral("/player_photos"),
        });
    }

    QString workFolder() const { return homePath() + QStringLiteral("/Downloads/Tarvex"); }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
        file.write(bytes);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ScopedVirtualClock clock{QDateTime(QDate(2026, 3, 1), QTime(9, 0))};
    FakeSaveLocationChooser saveDialog;
    FakeFilePicker picker;
    FakeShareSheet share;
    std::unique_ptr<PlayerImportStore> imports;
    std::unique_ptr<PlayerDataService> service;
};
