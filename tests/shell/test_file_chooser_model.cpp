// The file dialog's listing and selection: what a folder lists, how clicks and keys select, what
// Return, Backspace and a typed path do, and what the dialog answers.

#include "test_environment.h"

#include "ui/file_chooser_model.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Mode = FileChooserModel::Mode;

// Rows of the fixture's folder: 0 alpha/, 1 Zeta/, 2 A.json, 3 b.txplayer, 4 c.json, 5 notes.txt.
class FileChooserModelTest : public ::testing::Test
{
protected:
    // Creates the folders before the files, since Zeta/d.json needs its folder. Names are created
    // out of order and in mixed case, so the expected rows come about only by sorting without
    // regard to case: by character code, Zeta would come before alpha. The two dot entries must
    // not be listed.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char *folder : {"alpha", "Zeta", "Zeta/inner", ".cache"})
            ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
        for (const char *file : {"b.txplayer", "A.json", "c.json", "notes.txt", ".hidden.json", "Zeta/d.json"}) {
            QFile out(root.filePath(QString::fromLatin1(file)));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("{}");
        }
    }

    QStringList names() const
    {
        QStringList all;
        for (int row = 0; row < model.count(); ++row)
            all << model.data(model.index(row), FileChooserModel::NameRole).toString();
        return all;
    }

    // Paths are made relative to the fixture's folder so that the tables can use short names. They
    // come in the order the model returns them, so the order is checked as well.
    QStringList chosenNames() const
    {
        QStringList all;
        for (const QString &path : model.chosenPaths())
            all << QDir(root.path()).relativeFilePath(path);
        return all;
    }

    // Brings the shared model back to a known start: mode, then filters, then folder. The table
    // tests call it for each case and rely on it to drop the selection left by the case before.
    void show(Mode mode, const QStringList &filters = {})
    {
        model.setMode(mode);
        model.setNameFilters(filters);
        model.setFolder(root.path());
    }

    QTemporaryDir root;
    FileChooserModel model;
};

TEST_F(FileChooserModelTest, ListsFoldersFirstByNameWithoutHiddenEntriesAndFiltersFilesAlone)
{
    show(Mode::OpenFiles);
    EXPECT_EQ(names(), QStringList({"alpha", "Zeta", "A.json", "b.txplayer", "c.json", "notes.txt"}));
    EXPECT_TRUE(model.data(model.index(1), FileChooserModel::IsFolderRole).toBool());
    EXPECT_FALSE(model.data(model.index(2), FileChooserModel::IsFolderRole).toBool());

    // The patterns are taken from the parentheses. The first filter removes notes.txt, but the
    // folders stay, because filters apply to files only.
    model.setNameFilters({"Player files (*.txplayer *.json)", "All files (*)"});
    EXPECT_EQ(names(), QStringList({"alpha", "Zeta", "A.json", "b.txplayer", "c.json"}));
    model.setFilterIndex(1);
    EXPECT_EQ(model.filterText(), QStringLiteral("All files (*)"));
    // With the second filter all six rows are back, notes.txt included.
    EXPECT_EQ(names().size(), 6);

    // Called without filters, so the four files are missing because of the mode alone.
    show(Mode::ChooseFolder);
    EXPECT_EQ(names(), QStringList({"alpha", "Zeta"}));
}

TEST_F(FileChooserModelTest, ClicksAndKeysSelectAsAFileListDoes)
{
    // Each step: a click on a row (with modifiers), or a key (row -1).
    struct Step
    {
        // A row of 0 or more is a click and leaves key unused; -1 means that key is pressed
        // instead.
        int row;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        int key = 0;
    };
    struct Case
    {
        const char *what;
        Mode mode;
        std::vector<Step> steps;
        // Names in the order of the rows, not of the clicks: clicking row 5 and then
        // Shift+clicking row 3 gives rows 3, 4 and 5.
        QStringList chosen;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    // In the Ctrl+Shift case, row 2 is clicked and row 5 added, which moves the anchor to 5; the
    // last click adds 3 to 5 and keeps 2. Shift+Page Up from row 3 reaches row 0, yet only rows 2
    // and 3 are chosen, because folders do not count as files. Ctrl+Down twice from row 2 moves to
    // row 4 and leaves the selection alone, so Space adds row 4 to row 2.
    const Case cases[] = {
        {"Ctrl+click adds", Mode::OpenFiles, {{2}, {4, ctrl}, {5, ctrl}}, {"A.json", "c.json", "notes.txt"}},
        {"Ctrl+click takes away", Mode::OpenFiles, {{2}, {3, ctrl}, {2, ctrl}}, {"b.txplayer"}},
        {"a plain click selects that row alone", Mode::OpenFiles, {{2}, {3, ctrl}, {4}}, {"c.json"}},
        {"Shift+click selects the range from the anchor", Mode::OpenFiles, {{2}, {4, shift}}, {"A.json", "b.txplayer", "c.json"}},
        {"Shift+click upwards", Mode::OpenFiles, {{5}, {3, shift}}, {"b.txplayer", "c.json", "notes.txt"}},
        {"Ctrl+Shift+click adds the range", Mode::OpenFiles, {{2}, {5, ctrl}, {3, ctrl | shift}}, {"A.json", "b.txplayer", "c.json", "notes.txt"}},
        {"Ctrl+A selects every file, no folder", Mode::OpenFiles, {{0}, {-1, ctrl, Qt::Key_A}}, {"A.json", "b.txplayer", "c.json", "notes.txt"}},
        {"arrows select the current row alone", Mode::OpenFiles, {{-1, {}, Qt::Key_End}, {-1, {}, Qt::Key_Up}}, {"c.json"}},
        {"Shift+arrows extend from the anchor", Mode::OpenFiles,
         {{-1, {}, Qt::Key_Home}, {-1, {}, Qt::Key_Down}, {-1, {}, Qt::Key_Down}, {-1, shift, Qt::Key_Down}, {-1, shift, Qt::Key_Down}},
         {"A.json", "b.txplayer", "c.json"}},
        {"Ctrl+arrows move without selecting, Space toggles", Mode::OpenFiles,
         {{2}, {-1, ctrl, Qt::Key_Down}, {-1, ctrl, Qt::Key_Down}, {-1, {}, Qt::Key_Space}}, {"A.json", "c.json"}},
        {"Space takes a selected row away", Mode::OpenFiles, {{2}, {3, ctrl}, {-1, {}, Qt::Key_Space}}, {"A.json"}},
        {"Page Down selects a page further, at most the last row", Mode::OpenFiles, {{0}, {-1, {}, Qt::Key_PageDown}}, {"notes.txt"}},
        {"Shift+Page Up extends to the first row", Mode::OpenFiles, {{3}, {-1, shift, Qt::Key_PageUp}}, {"A.json", "b.txplayer"}},
        {"Shift+End from the anchor", Mode::OpenFiles, {{3}, {-1, shift, Qt::Key_End}}, {"b.txplayer", "c.json", "notes.txt"}},
        {"a selected folder is no file chosen", Mode::OpenFiles, {{1}}, {}},
        {"one file: Ctrl+click replaces", Mode::OpenFile, {{2}, {4, ctrl}}, {"c.json"}},
        {"one file: Shift+click replaces", Mode::OpenFile, {{2}, {4, shift}}, {"c.json"}},
        {"one file: Ctrl+A keeps the one", Mode::OpenFile, {{3}, {-1, ctrl, Qt::Key_A}}, {"b.txplayer"}},
        {"one file: Shift+Down selects the next alone", Mode::OpenFile, {{3}, {-1, shift, Qt::Key_Down}}, {"c.json"}},
        {"a folder: nothing selected answers the folder shown", Mode::ChooseFolder, {}, {"."}},
        {"a folder: the one selected", Mode::ChooseFolder, {{1}}, {"Zeta"}},
        {"a folder: one at most", Mode::ChooseFolder, {{0}, {1, ctrl}}, {"Zeta"}},
    };
    for (const Case &c : cases) {
        show(c.mode);
        for (const Step &step : c.steps) {
            if (step.row >= 0)
                model.click(step.row, int(step.modifiers));
            else
                EXPECT_TRUE(model.pressKey(step.key, int(step.modifiers))) << c.what;
        }
        QStringList chosen = chosenNames();
        // The fixture's folder relative to itself can come out empty; it is written as a dot to
        // match the table.
        for (QString &name : chosen)
            if (name.isEmpty())
                name = QStringLiteral(".");
        EXPECT_EQ(chosen, c.chosen) << c.what;
        // The dialog can be accepted exactly when something is chosen. Choosing a folder with
        // nothing selected still has an answer, the folder shown.
        EXPECT_EQ(model.canAccept(), !c.chosen.isEmpty()) << c.what;
    }
}

TEST_F(FileChooserModelTest, ReturnOpensAFolderOrChoosesTheFileAndBackspaceGoesBackUp)
{
    show(Mode::OpenFiles);
    QSignalSpy accepted(&model, &FileChooserModel::accepted);
    // Moves the keyboard to Zeta without clicking it, so Return has to work from the current row.
    model.setCurrentIndex(1);
    EXPECT_TRUE(model.pressKey(Qt::Key_Return, Qt::NoModifier));
    EXPECT_EQ(model.folder(), root.filePath("Zeta"));
    EXPECT_EQ(names(), QStringList({"inner", "d.json"}));
    // Return on a folder only opens it, so the dialog has not answered yet.
    EXPECT_EQ(accepted.count(), 0);

    EXPECT_TRUE(model.pressKey(Qt::Key_Backspace, Qt::NoModifier));
    EXPECT_EQ(model.folder(), QDir::cleanPath(root.path()));
    EXPECT_EQ(model.currentIndex(), 1) << "the keyboard comes back to the folder it left";
    // Enters Zeta a second time, now by activating its row, so that Alt+Up can be checked as
    // another way back up.
    model.activate(1);
    EXPECT_TRUE(model.pressKey(Qt::Key_Up, Qt::AltModifier));
    EXPECT_EQ(model.folder(), QDir::cleanPath(root.path()));

    // Return on a file among several selected chooses them all.
    model.click(2, Qt::NoModifier);
    // Rows 2 and 4 are selected and row 4 is current, so Enter, the keypad key, falls on a
    // selected row and the whole selection is the answer.
    model.click(4, Qt::ControlModifier);
    EXPECT_TRUE(model.pressKey(Qt::Key_Enter, Qt::NoModifier));
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(chosenNames(), QStringList({"A.json", "c.json"}));
    // On a file not selected, it chooses that file alone.
    model.setCurrentIndex(5);
    // Row 5 was made current without being selected, so activating it drops rows 2 and 4 from the
    // answer.
    model.activate(5);
    EXPECT_EQ(chosenNames(), QStringList({"notes.txt"}));
    EXPECT_FALSE(model.pressKey(Qt::Key_Left, Qt::NoModifier)) << "a key the list has no use for goes on";
    EXPECT_FALSE(model.pressKey(Qt::Key_Tab, Qt::NoModifier));
}

TEST_F(FileChooserModelTest, ATypedPathOpensItsFolderOrChoosesItsFileAndAnythingElseIsNamed)
{
    struct Case
    {
        const char *what;
        Mode mode;
        QStringList filters;
        QString typed;
        // What openPath returns: whether the typed text led to a folder or a file.
        bool used;
        QString folder; // relative to the fixture, or absolute
        QStringList chosen;
        const char *problem; // a part of it; empty for none
    };
    const QString home = QDir::homePath();
    // Blanks around the text are dropped, so the first case opens Zeta/inner. A typed file also
    // opens the folder it is in: Zeta/d.json shows Zeta with that file chosen. Refused text leaves
    // the folder as it was, and a field of blanks is refused without naming a problem.
    const Case cases[] = {
        {"a folder by its relative name", Mode::OpenFiles, {}, "  Zeta/inner ", true, "Zeta/inner", {}, ""},
        {"the home folder", Mode::OpenFiles, {}, "~", true, home, {}, ""},
        {"a file by its absolute path", Mode::OpenFiles, {}, root.filePath("Zeta/d.json"), true, "Zeta", {"Zeta/d.json"}, ""},
        {"a file by a path with ..", Mode::OpenFile, {}, "alpha/../b.txplayer", true, ".", {"b.txplayer"}, ""},
        {"nothing there", Mode::OpenFiles, {}, "missing.json", false, ".", {}, "There is no file or folder "},
        {"a file where a folder is chosen", Mode::ChooseFolder, {}, "c.json", false, ".", {"."}, "c.json is a file"},
        {"a file the filter leaves out", Mode::OpenFiles, {"Players (*.json)"}, "notes.txt", false, ".", {}, "notes.txt is not among"},
        {"an empty field", Mode::OpenFiles, {}, "   ", false, ".", {}, ""},
    };
    for (const Case &c : cases) {
        show(c.mode, c.filters);
        // Made anew for each case and after show, so it counts only what openPath causes.
        QSignalSpy accepted(&model, &FileChooserModel::accepted);
        EXPECT_EQ(model.openPath(c.typed), c.used) << c.what;
        // absoluteFilePath returns an absolute path unchanged, which lets the home folder share
        // this column with names relative to the fixture.
        EXPECT_EQ(model.folder(), QDir::cleanPath(QDir(root.path()).absoluteFilePath(c.folder))) << c.what;
        QStringList chosen = chosenNames();
        for (QString &name : chosen)
            if (name.isEmpty())
                name = QStringLiteral(".");
        EXPECT_EQ(chosen, c.chosen) << c.what;
        // Only a chosen file ends the dialog. Folder mode is left out because its answer is never
        // empty: the refused c.json still has the dot as chosen, yet nothing was accepted.
        EXPECT_EQ(accepted.count(), !c.chosen.isEmpty() && c.mode != Mode::ChooseFolder ? 1 : 0) << c.what;
        const QString problem = QString::fromLatin1(c.problem);
        // Every string contains the empty string, so a case that expects no problem needs a check
        // of its own.
        EXPECT_TRUE(problem.isEmpty() ? model.problem().isEmpty() : model.problem().contains(problem)) << c.what << ": " << model.problem().toStdString();
    }
}

TEST_F(FileChooserModelTest, AFolderThatIsGoneOpensItsParentAndOneThatCannotBeReadSaysSo)
{
    show(Mode::OpenFiles);
    // Neither gone nor deeper exists, so the model climbs two levels to Zeta, the nearest folder
    // that does, and reports no problem.
    model.setFolder(root.filePath("Zeta/gone/deeper"));
    EXPECT_EQ(model.folder(), root.filePath("Zeta"));
    EXPECT_TRUE(model.problem().isEmpty());

    // Permission bits do not keep root from reading a folder, so the rest needs an ordinary user
    // and is skipped where there is none. The check of the missing folder has already run by then.
    OrdinaryUser user(root.path());
    if (!user.ready())
        GTEST_SKIP() << user.reason().toStdString();
    // Leaves the owner the right to write but not to read, so the folder exists but cannot be
    // listed.
    ASSERT_TRUE(QFile::setPermissions(root.filePath("alpha"), QFileDevice::WriteOwner));
    model.setFolder(root.filePath("alpha"));
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.problem(), QStringLiteral("This folder cannot be read: ") + root.filePath("alpha"));
    EXPECT_FALSE(model.canAccept());
    // Opening a readable folder must clear the message and bring back all six rows.
    model.setFolder(root.path());
    EXPECT_TRUE(model.problem().isEmpty());
    EXPECT_EQ(model.count(), 6);
    // Gives the rights back so that the temporary folder can be cleared away. The checks since the
    // change are all EXPECTs, so a failed one does not skip this line.
    QFile::setPermissions(root.filePath("alpha"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
