#pragma once

#include <QAbstractListModel>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The listing and the selection of the application's own file dialog (FilePickerDialog): the
// entries of one folder (folders first, then the files the name filters admit, each by name
// without regard to case; hidden entries left out), a current row and the rows selected.
//
// Selection follows the usual rules of a file list, by keys and by the pointer alike: a plain
// click or arrow selects that row alone; Ctrl+click toggles a row and Ctrl+arrow moves the current
// row without selecting; Shift+click and Shift+arrow select the range from the anchor (the row last
// clicked or toggled), Ctrl+Shift adds it to what is selected; Space toggles the current row;
// Ctrl+A selects every file. In `OpenFile` and `ChooseFolder` one row at most is selected.
//
// A folder that is gone opens its nearest existing parent; one that cannot be read lists nothing
// and says so in `problem`. `chosenPaths` is the dialog's answer: the selected files (in listing
// order), or for `ChooseFolder` the selected folder, else the folder shown.
class FileChooserModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    // Filters as "Images (*.png *.jpg)" or "*.json"; empty admits every file.
    Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters NOTIFY nameFiltersChanged)
    // The filter applied (its index in `nameFilters`) and its text.
    Q_PROPERTY(int filterIndex READ filterIndex WRITE setFilterIndex NOTIFY filterIndexChanged)
    Q_PROPERTY(QString filterText READ filterText NOTIFY filterIndexChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    // How many rows Page Up and Page Down move (the view's height in rows, less one).
    Q_PROPERTY(int pageRows READ pageRows WRITE setPageRows NOTIFY pageRowsChanged)
    Q_PROPERTY(int selectedFileCount READ selectedFileCount NOTIFY selectionChanged)
    Q_PROPERTY(QStringList chosenPaths READ chosenPaths NOTIFY chosenPathsChanged)
    Q_PROPERTY(bool canAccept READ canAccept NOTIFY chosenPathsChanged)
    // The accepting button's text: "Open", or "Select Folder".
    Q_PROPERTY(QString acceptText READ acceptText NOTIFY modeChanged)
    // What is chosen, in words ("3 files selected"); while nothing is, the files shown.
    Q_PROPERTY(QString statusText READ statusText NOTIFY selectionChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)
    // Why the folder shows nothing, or what a typed path did not find; empty when all is well.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    enum class Mode { OpenFiles, OpenFile, ChooseFolder };
    Q_ENUM(Mode)
    enum Role { NameRole = Qt::UserRole + 1, PathRole, IsFolderRole, SelectedRole, DetailRole };

    explicit FileChooserModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QString folder() const { return m_folder; }
    // Shows `folder` (its nearest existing parent when it is gone; the home folder when empty).
    void setFolder(const QString &folder);
    QStringList nameFilters() const { return m_nameFilters; }
    void setNameFilters(const QStringList &filters);
    int filterIndex() const { return m_filterIndex; }
    void setFilterIndex(int index);
    QString filterText() const;
    int count() const { return int(m_entries.size()); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int row);
    int pageRows() const { return m_pageRows; }
    void setPageRows(int rows);
    int selectedFileCount() const;
    QStringList chosenPaths() const;
    bool canAccept() const { return !chosenPaths().isEmpty(); }
    QString acceptText() const { return m_mode == Mode::ChooseFolder ? QStringLiteral("Select Folder") : QStringLiteral("Open"); }
    QString statusText() const;
    bool canGoUp() const;
    QString problem() const { return m_problem; }

    // A press on `row` with the keyboard modifiers held (Qt::KeyboardModifiers as a number).
    Q_INVOKABLE void click(int row, int modifiers);
    // A double click, or Return on the row: a folder opens; a file is chosen (alone when it was not
    // selected) and `accepted` follows.
    Q_INVOKABLE void activate(int row);
    // A key pressed in the list; true when it was used (arrows, Home, End, Page Up/Down, Space,
    // Ctrl+A, Return, Backspace and Alt+Up).
    Q_INVOKABLE bool pressKey(int key, int modifiers);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void goUp();
    // A path typed by the user, absolute, relative to the folder shown or starting with "~": a
    // folder opens; an existing file, where files are chosen, is chosen and `accepted` follows;
    // anything else is named in `problem`. True when it was used.
    Q_INVOKABLE bool openPath(const QString &typed);
    // Reads the folder again.
    Q_INVOKABLE void refresh();

signals:
    void modeChanged();
    void folderChanged();
    void nameFiltersChanged();
    void filterIndexChanged();
    void countChanged();
    void currentIndexChanged();
    void pageRowsChanged();
    void selectionChanged();
    void chosenPathsChanged();
    void problemChanged();
    // The user chose what `chosenPaths` holds (Return, a double click, a typed file).
    void accepted();
    // Page Down (`forward`) or Page Up moved the current row a page: the view turns a page with it,
    // the row it came to at its top (or its bottom, going back), one row of the last page kept.
    void paged(bool forward);

private:
    bool multiple() const { return m_mode == Mode::OpenFiles; }
    QStringList patterns() const;
    void list(const QString &folder);
    void setProblem(const QString &problem);
    // Replaces the selection (and tells the rows whose mark changed).
    void select(const QSet<int> &rows);
    void selectRange(int from, int to, bool adding);
    // Moves the current row to `row` as an arrow key with `modifiers` does.
    void moveTo(int row, Qt::KeyboardModifiers modifiers);
    QString detail(const QFileInfo &entry) const;

    Mode m_mode = Mode::OpenFiles;
    QString m_folder;
    QStringList m_nameFilters;
    int m_filterIndex = 0;
    QList<QFileInfo> m_entries;
    QSet<int> m_selected;
    int m_current = -1;
    int m_anchor = -1;
    int m_pageRows = 10;
    QString m_problem;
    bool m_readable = true;
    QStringList m_lastChosen;
};
