// The player list's export and import in a real window over a real database file, by the
// keyboard alone: one player exported (behind the PIN), three selected and exported behind their
// PINs (one wrong) into a folder where one of them cannot be written, and two player files
// imported. The service is the real one
// with fake file dialogs. With TARVEX_SCREENSHOT_DIR set, the selection mode and every result
// dialog are saved there as pictures at a phone, a desktop and a TV size.

#include "fake_file_picker.h"
#include "fake_save_location_chooser.h"
#include "fake_share_sheet.h"
#include "player_road_fixture.h"

#include "data/player_import_store.h"
#include "exchange/player_data_service.h"
#include "players/player_exchange_state.h"
#include "database_test_access.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// Drives the player list from the root view through export and import, with the real exchange
// service between the screen and the database. The fixture adds three players and that service to
// the base fixture's bundle before the view is loaded. Fake choosers supply the paths and record
// what was asked of them, so the test can check both the files and the requests. The one test is a
// single long path: a file written by its first step becomes the input of the import at the end.
Q_IMPORT_QML_PLUGIN(Tarvex_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_PlayersPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

using namespace quick_view;

namespace {

const QSize kPictureSizes[] = {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)};

// Adds the exchange service and its stores to the application fixture. The fakes are members, so a
// test sets the next answer of a file dialog directly before the key press that opens it.
class PlayerExchangeRoadTest : public PlayerRoadFixture
{
protected:
    // The base must run first, because it creates the database and fills `services` as a whole; a
    // field set earlier would be overwritten.
    void SetUp() override
    {
        PlayerRoadFixture::SetUp();
        for (const char *name : {"Anna Berg", "Ben Cole", "Cara Dahl"}) {
            Player player(QString::fromLatin1(name), 30, true, true, QStringLiteral("4827"));
            // The id is 1000 plus the character code of the first letter: Anna gets 1065, Ben 1066
            // and Cara 1067. The test spells these ids out in file names and messages, so a new
            // player here needs a different first letter.
            player.id = QString::number(1000 + name[0]);
            player.eventType = EventType::airPistol10m;
            runTask(database->players().insertPlayer(player));
        }
        // Runs on the database's own worker, obtained through the test access class, and therefore
        // has to be released before the database.
        imports = std::make_unique<PlayerImportStore>(DatabaseTestAccess(*database).worker());
        // Holds nothing but HOME, set to the temporary home, so the runner's own variables do not
        // get into the service by this way.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), homePath());
        playerData = std::make_unique<PlayerDataService>(PlayerDataService::Services{
            .players = database->players(),
            .sessions = database->sessions(),
            .imports = *imports,
            .saveDialog = saveDialog,
            .filePicker = picker,
            .shareSheet = &share,
            .clock = clock,
            .environment = environment,
        });
        // Must be in place before loadApp, which builds the shell states from `services`.
        services.playerData = playerData.get();
    }
    void TearDown() override
    {
        // The states go before the service they use, and the service before the store it refers
        // to. The base resets the states once more, which does nothing on an empty pointer, and
        // then releases the database.
        shellStates.reset();
        playerData.reset();
        imports.reset();
        PlayerRoadFixture::TearDown();
    }

    // Hides the base fixture's member of the same name, so `exchange` means this method within the
    // class and its tests. Null while the player list is not on show.
    PlayerExchangeState *exchange(QmlSmoke &smoke)
    {
        PlayerManagementState *list = listState(smoke);
        return list ? list->exchange() : nullptr;
    }

    // The result rows' titles and texts, as the open results dialog shows them.
    QStringList resultLines(QmlSmoke &smoke)
    {
        QStringList lines;
        const QList<QObject *> titles = allNamed(smoke, QStringLiteral("resultTitle"));
        const QList<QObject *> texts = allNamed(smoke, QStringLiteral("resultText"));
        // Titles and texts are paired by position, which needs both lists in the same row order.
        // The shorter length sets the limit, so a row without its text cannot lead past the end.
        for (qsizetype i = 0; i < std::min(titles.size(), texts.size()); ++i)
            lines << titles[i]->property("text").toString() + QStringLiteral(": ") + texts[i]->property("text").toString();
        // Sorted so that the checks do not depend on the order in which the rows were found.
        lines.sort();
        return lines;
    }

    // Resizes the one open window instead of loading the screen anew, so an open dialog or a
    // selection appears in each picture. It ends at 1280x800, the size the test was loaded with,
    // and the keyboard steps go on from there.
    void pictures(QmlSmoke &smoke, const QString &name)
    {
        for (const QSize size : kPictureSizes) {
            smoke.window()->resize(size);
            QCoreApplication::processEvents();
            quick_view::screenshot(smoke, QStringLiteral("exchange-"), name + QLatin1Char('-') + sizeName(size));
        }
        smoke.window()->resize(QSize(1280, 800));
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        // The file is closed, and so written out, when this object goes out of scope. The content
        // is therefore complete once the helper has returned.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    FakeSaveLocationChooser saveDialog;
    FakeFilePicker picker;
    FakeShareSheet share;
    std::unique_ptr<PlayerImportStore> imports;
    std::unique_ptr<PlayerDataService> playerData;
};

} // namespace

// The steps share their state: the exported file, the selection and the answers of the fakes carry
// over from one to the next. Moving a step therefore changes what the later ones find. A wait
// stands between a key press and the check of its result wherever a dialog or the list has to
// catch up.
TEST_F(PlayerExchangeRoadTest, ExportsOneAndSeveralPlayersAndImportsFilesByTheKeyboardAlone)
{
    QmlSmoke smoke;
    loadApp(smoke, QSize(1280, 800));
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerCard_Anna Berg")) != nullptr; }));

    // One player, behind the PIN: the first card's (the newest player's) export button.
    const QString single = homePath() + QStringLiteral("/cara.txplayer");
    // The fake chooser gives this path as the user's choice when the export asks where to save.
    saveDialog.answer = single;
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("exportPlayerButton")));
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("pinDialog")); }));
    // An open dialog does not yet mean a ready field; digits typed before the focus arrives would
    // not reach it.
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(smoke, QStringLiteral("pinField")); }));
    type(smoke, QStringLiteral("4827"));
    press(smoke, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("exportSuccessDialog")); }));
    EXPECT_EQ(findShown(smoke, QStringLiteral("exportedFileText"))->property("text").toString(), QStringLiteral("File: ") + single);
    // A rough floor that tells a written player from an empty or barely started file.
    EXPECT_TRUE(QFileInfo(single).size() > 100);
    pictures(smoke, QStringLiteral("export-success"));
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("exportSuccessShareButton")));
    press(smoke, Qt::Key_Return);
    // Sharing must do both, close the dialog and pass exactly one file on.
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("exportSuccessDialog")) && share.shared.size() == 1; }));
    EXPECT_EQ(share.shared[0].filePath, single);

    // Selection mode: all three, into a folder where one file cannot be written.
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("selectionModeButton")));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerSelectBox")) != nullptr; }));
    EXPECT_EQ(findShown(smoke, QStringLiteral("exportPlayerButton")), nullptr) << "selection mode hides the card buttons";
    EXPECT_EQ(findShown(smoke, QStringLiteral("importPlayersButton")), nullptr) << "and the bar's import";
    // Nothing selected yet: no folder is asked for.
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("exportSelectedButton")));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return noticeText(smoke) == QStringLiteral("No players selected"); }));
    // The notice alone would not prove that the export stopped early. The empty record shows that
    // the folder chooser was not opened.
    EXPECT_TRUE(picker.folderRequests.isEmpty());
    // Enter on a card selects its player rather than choosing it for a match.
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("playerCard_Ben Cole")));
    press(smoke, Qt::Key_Return);
    // 1066 is Ben's id, 1000 plus 66 for the letter B.
    ASSERT_TRUE(waitUntil([&] { return exchange(smoke)->selectedIds() == QStringList{QStringLiteral("1066")}; }));
    EXPECT_TRUE(findShown(smoke, QStringLiteral("playerManagementScreen")) != nullptr);
    // Select All, with one selected and the others hidden by the search, takes every loaded
    // player; a second press clears them.
    PlayerManagementState *list = listState(smoke);
    list->search()->setQuery(QStringLiteral("ben"));
    // The query is set on the state, so the vanished card is the sign that the filter has reached
    // the screen.
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerCard_Anna Berg")) == nullptr; }));
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("selectAllButton")));
    press(smoke, Qt::Key_Space);
    // Ben alone is visible and was already selected. A count of 3 shows that the hidden players
    // are taken too and that the button does not clear a partial selection.
    ASSERT_TRUE(waitUntil([&] { return exchange(smoke)->selectedCount() == 3; }));
    list->search()->setQuery(QString());
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerCard_Anna Berg")) != nullptr; }));
    EXPECT_EQ(findShown(smoke, QStringLiteral("selectAllButton"))->property("tip").toString(), QStringLiteral("Deselect All"));
    pictures(smoke, QStringLiteral("selection"));
    // The focus is still on the Select All button. This press clears the three and the next one
    // takes them again for the export.
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return exchange(smoke)->selectedCount() == 0; }));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return exchange(smoke)->selectedCount() == 3; }));

    const QString folder = homePath() + QStringLiteral("/team");
    // A directory bearing the name of Ben's file makes the write fail for him alone. mkpath
    // creates the missing parents as well, so this line also makes the target folder itself.
    QDir().mkpath(folder + QStringLiteral("/Ben Cole_AP 10mM_1066.txplayer")); // in the way of Ben's file
    picker.folder = folder;
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("exportSelectedButton")));
    press(smoke, Qt::Key_Space);
    // The PIN of each selected player first, one dialog after the other: Anna's is wrong.
    QStringList asked;
    // The name in the title decides which PIN is typed, so the loop works in whatever order the
    // players are asked for.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("pinDialog")) && focusIsIn(smoke, QStringLiteral("pinField")); }));
        const QString title = findShown(smoke, QStringLiteral("pinDialogTitle"))->property("text").toString();
        asked << title;
        type(smoke, title.endsWith(QStringLiteral("Anna Berg")) ? QStringLiteral("1111") : QStringLiteral("4827"));
        press(smoke, Qt::Key_Return);
        // Without this wait the next pass could find the same dialog still open and type into it
        // again.
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("pinDialog")); }));
        EXPECT_TRUE(picker.folderRequests.isEmpty()) << "no folder before every PIN was asked";
    }
    asked.sort();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Enter PIN for Anna Berg"), QStringLiteral("Enter PIN for Ben Cole"),
                                  QStringLiteral("Enter PIN for Cara Dahl")}));
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("exchangeResultsDialog")); }));
    EXPECT_EQ(findShown(smoke, QStringLiteral("exchangeResultsTitle"))->property("text").toString(), QStringLiteral("Export Results"));
    const QStringList exported = resultLines(smoke);
    // An ASSERT, because the lines below index into the list. Sorting has put Anna at 0, Ben at 1
    // and Cara at 2.
    ASSERT_EQ(exported.size(), 3) << exported.join(u'\n').toStdString();
    EXPECT_EQ(exported[0], QStringLiteral("Anna Berg: Not exported: the PIN was not verified"));
    // Only the start of the message is compared. The remainder is left open.
    EXPECT_TRUE(exported[1].startsWith(QStringLiteral("Ben Cole: Error: Cannot write "))) << exported[1].toStdString();
    EXPECT_EQ(exported[2], QStringLiteral("Cara Dahl: Exported successfully"));
    // One wrong PIN and one failed write must not stop the player after them: Cara's file is
    // there.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Cara Dahl_AP 10mM_1067.txplayer")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Anna Berg_AP 10mM_1065.txplayer"))) << "no file without the PIN";
    pictures(smoke, QStringLiteral("export-results"));
    press(smoke, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(smoke, QStringLiteral("exchangeResultsDialog")); }));
    EXPECT_EQ(exchange(smoke)->selectedCount(), 3) << "the selection stays after an export";
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("selectionModeButton")));
    press(smoke, Qt::Key_Space);
    // Leaving the selection mode drops the selection that the export had kept, and brings the
    // import button back for the next step.
    ASSERT_TRUE(waitUntil([&] { return exchange(smoke)->selectedCount() == 0 && !exchange(smoke)->isSelectionMode(); }));

    // Two files: Cara's own export again (already stored) and a new player's file.
    QByteArray newPlayer;
    {
        QFile file(single);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        newPlayer = file.readAll();
    }
    // Turns Cara's file into one for a new player by swapping the quoted pairs in the raw JSON.
    // The patterns begin with a quote, so a longer key that ends in "id" is not touched. They also
    // need the compact spelling without a space after the colon: if nothing matched, this would
    // remain a copy of Cara's file and the import check below would fail.
    newPlayer.replace("\"id\":\"1067\"", "\"id\":\"2001\"").replace("\"name\":\"Cara Dahl\"", "\"name\":\"Dora Ek\"");
    const QString second = homePath() + QStringLiteral("/dora.txplayer");
    writeFile(second, newPlayer);
    // The stored player comes first, so the second file also shows that a refused one does not end
    // the import.
    picker.files = {single, second};
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("importPlayersButton")));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(smoke, QStringLiteral("exchangeResultsDialog")); }));
    EXPECT_EQ(findShown(smoke, QStringLiteral("exchangeResultsTitle"))->property("text").toString(), QStringLiteral("Import Results"));
    const QStringList imported = resultLines(smoke);
    // Import rows are headed by the file name, unlike the export rows, which carry the player's
    // name.
    EXPECT_EQ(imported,
              (QStringList{QStringLiteral("cara.txplayer: Player with ID 1067 already exists. Use the \"Import with options\" "
                                          "function to handle duplicates."),
                           QStringLiteral("dora.txplayer: Player Dora Ek imported successfully.")}))
        << imported.join(u'\n').toStdString();
    pictures(smoke, QStringLiteral("import-results"));
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("exchangeResultsCloseButton")));
    press(smoke, Qt::Key_Return);
    // The new card has to appear without a reload of the view, which shows that the list follows
    // the import.
    ASSERT_TRUE(waitUntil([&] { return findShown(smoke, QStringLiteral("playerCard_Dora Ek")) != nullptr; }));
    // Three players from SetUp and Dora make four. The count is read from the database and not
    // from the screen.
    EXPECT_EQ(runTask(database->players().loadAllPlayers()).size(), 4) << "the file of a stored player adds nobody";

    // Nothing picked: the notice, no dialog.
    picker.files.clear();
    // An empty answer from the fake picker plays the part of a file dialog closed without a
    // choice.
    ASSERT_TRUE(tabTo(smoke, QStringLiteral("importPlayersButton")));
    press(smoke, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return noticeText(smoke) == QStringLiteral("No files selected"); }));
    EXPECT_FALSE(dialogOpen(smoke, QStringLiteral("exchangeResultsDialog")));
}
