/*
 * Lists one folder as a flat model and turns clicks, keys and typed paths into a selection of
 * files or folders. Changes of folder, mode or filter end in list(), which rereads the folder and
 * drops the old selection. The selection, the anchor and the current entry are row numbers into
 * that listing, so they mean nothing after a reread. Mouse and keyboard selection meet in
 * select(), whose selectionChanged signal also drives the check for a changed answer. Activating a
 * file emits accepted(), while activating a folder opens it.
 */
#include "ui/file_chooser_model.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

FileChooserModel::FileChooserModel(QObject *parent) : QAbstractListModel(parent)
{
    // Whatever moves the selection or the listing may change the answer.
    connect(this, &FileChooserModel::selectionChanged, this, [this] {
        // Compared with the last announced answer, so selecting a folder while files are being
        // chosen raises no chosenPathsChanged.
        const QStringList now = chosenPaths();
        if (now != m_lastChosen) {
            m_lastChosen = now;
            emit chosenPathsChanged();
        }
    });
}

int FileChooserModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant FileChooserModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const QFileInfo &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole: return entry.fileName();
    case PathRole: return entry.absoluteFilePath();
    case IsFolderRole: return entry.isDir();
    case SelectedRole: return m_selected.contains(index.row());
    case DetailRole: return detail(entry);
    default: return {};
    }
}

QHash<int, QByteArray> FileChooserModel::roleNames() const
{
    return {{NameRole, "name"}, {PathRole, "path"}, {IsFolderRole, "isFolder"}, {SelectedRole, "selected"}, {DetailRole, "detail"}};
}

void FileChooserModel::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged();
    // The mode decides whether files are listed at all, so the folder is read again. Before a
    // first folder is set, list() returns at once.
    list(m_folder);
}

void FileChooserModel::setFolder(const QString &folder)
{
    // An empty name means the home folder, and a relative one is resolved against the process's
    // working directory.
    QString wanted = folder.isEmpty() ? QDir::homePath() : QDir::cleanPath(QDir(folder).absolutePath());
    // A folder that is gone (a stick pulled out, a remembered folder deleted): its nearest parent.
    while (!QFileInfo(wanted).isDir() && !QDir(wanted).isRoot())
        wanted = QFileInfo(wanted).absolutePath();
    list(wanted);
}

void FileChooserModel::setNameFilters(const QStringList &filters)
{
    if (filters == m_nameFilters)
        return;
    m_nameFilters = filters;
    // Reset before list() runs, because patterns() reads the filter at this index and the old
    // index may lie beyond the new list.
    m_filterIndex = 0;
    emit nameFiltersChanged();
    emit filterIndexChanged();
    list(m_folder);
}

void FileChooserModel::setFilterIndex(int index)
{
    // With three filters an index of 7 becomes 2 and -1 becomes 0; with none it stays 0.
    index = m_nameFilters.isEmpty() ? 0 : std::clamp(index, 0, int(m_nameFilters.size()) - 1);
    if (index == m_filterIndex)
        return;
    m_filterIndex = index;
    emit filterIndexChanged();
    list(m_folder);
}

QString FileChooserModel::filterText() const
{
    return m_nameFilters.value(m_filterIndex);
}

QStringList FileChooserModel::patterns() const
{
    // "Images (*.png *.jpg)" names its patterns in brackets; a bare filter is its own patterns.
    static const QRegularExpression inBrackets(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QString filter = filterText();
    const QRegularExpressionMatch match = inBrackets.match(filter);
    // "Images (*.png *.jpg)" yields "*.png" and "*.jpg", and a bare "*.txt" yields itself. With no
    // filter the result is empty, and QDir then lists every file.
    return (match.hasMatch() ? match.captured(1) : filter).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void FileChooserModel::list(const QString &folder)
{
    if (folder.isEmpty())
        return;
    // Both old values are taken before the reset overwrites them; they decide below which signals
    // are due.
    const bool moved = folder != m_folder;
    const int countBefore = count();
    beginResetModel();
    m_folder = folder;
    // These hold rows of the old listing, and must go before anything looks them up in the new
    // entries.
    m_selected.clear();
    m_anchor = -1;
    QDir dir(folder);
    QDir::Filters filters = QDir::AllDirs | QDir::NoDotAndDotDot;
    if (m_mode != Mode::ChooseFolder)
        filters |= QDir::Files;
    dir.setFilter(filters);
    dir.setSorting(QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    // AllDirs lists every folder whatever the patterns: they filter the files alone.
    dir.setNameFilters(m_mode == Mode::ChooseFolder ? QStringList() : patterns());
    m_entries = dir.entryInfoList();
    // On Unix a folder needs the execute permission as well as read permission before its entries
    // can be examined.
    const bool readable = QFileInfo(folder).isReadable() && QFileInfo(folder).isExecutable();
    m_readable = readable;
    if (!readable)
        m_entries.clear();
    m_current = m_entries.isEmpty() ? -1 : 0;
    endResetModel();
    // Signals go out after the reset has ended, so handlers see the finished listing. A readable
    // folder also clears any earlier problem text, which is why openPath() reports its own problem
    // after changing folder.
    setProblem(readable ? QString() : QStringLiteral("This folder cannot be read: %1").arg(folder));
    if (moved)
        emit folderChanged();
    if (count() != countBefore)
        emit countChanged();
    // Sent even when the row number is unchanged, since row 0 now stands for another entry. The
    // selection signal likewise lets the answer follow the folder when folders are chosen.
    emit currentIndexChanged();
    emit selectionChanged();
}

void FileChooserModel::refresh()
{
    // Goes through setFolder() so that a folder deleted meanwhile gives way to its nearest
    // existing parent.
    setFolder(m_folder);
}

void FileChooserModel::setProblem(const QString &problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    emit problemChanged();
}

void FileChooserModel::setCurrentIndex(int row)
{
    row = count() == 0 ? -1 : std::clamp(row, 0, count() - 1);
    if (row == m_current)
        return;
    m_current = row;
    emit currentIndexChanged();
}

void FileChooserModel::setPageRows(int rows)
{
    // At least one row, so that the page keys still move.
    rows = std::max(1, rows);
    if (rows == m_pageRows)
        return;
    m_pageRows = rows;
    emit pageRowsChanged();
}

int FileChooserModel::selectedFileCount() const
{
    return int(std::count_if(m_selected.cbegin(), m_selected.cend(), [this](int row) { return !m_entries.at(row).isDir(); }));
}

QStringList FileChooserModel::chosenPaths() const
{
    // A QSet has no fixed order; sorting the rows returns the paths in listing order.
    QList<int> rows(m_selected.cbegin(), m_selected.cend());
    std::sort(rows.begin(), rows.end());
    QStringList paths;
    for (int row : rows)
        if (m_entries.at(row).isDir() == (m_mode == Mode::ChooseFolder))
            paths.append(m_entries.at(row).absoluteFilePath());
    // With no folder selected, the open folder itself is the answer, provided it can be read.
    if (m_mode == Mode::ChooseFolder && paths.isEmpty() && m_readable && !m_folder.isEmpty())
        paths.append(m_folder);
    return paths;
}

QString FileChooserModel::statusText() const
{
    if (m_mode == Mode::ChooseFolder) {
        const QStringList chosen = chosenPaths();
        return chosen.isEmpty() ? QStringLiteral("No folder chosen") : QStringLiteral("Folder chosen: %1").arg(chosen.first());
    }
    const int files = selectedFileCount();
    if (files == 1)
        return QStringLiteral("1 file selected");
    if (files > 1)
        return QStringLiteral("%1 files selected").arg(files);
    return m_nameFilters.isEmpty() ? QStringLiteral("No file selected") : QStringLiteral("No file selected; shows %1").arg(filterText());
}

bool FileChooserModel::canGoUp() const
{
    return !m_folder.isEmpty() && !QDir(m_folder).isRoot();
}

void FileChooserModel::select(const QSet<int> &rows)
{
    if (rows == m_selected)
        return;
    // Only rows whose state flips are announced: going from {1, 2} to {2, 3} gives {3} plus {1},
    // and row 2 is left alone.
    const QSet<int> changed = (rows - m_selected) + (m_selected - rows);
    m_selected = rows;
    for (int row : changed)
        emit dataChanged(index(row), index(row), {SelectedRole});
    emit selectionChanged();
}

void FileChooserModel::selectRange(int from, int to, bool adding)
{
    QSet<int> rows = adding ? m_selected : QSet<int>();
    // Both ends are included and either may come first: an anchor at 5 and a click on 2 select
    // rows 2 to 5.
    for (int row = std::min(from, to); row <= std::max(from, to); ++row)
        rows.insert(row);
    select(rows);
}

void FileChooserModel::click(int row, int modifiers)
{
    if (row < 0 || row >= count())
        return;
    const auto held = Qt::KeyboardModifiers(modifiers);
    setCurrentIndex(row);
    // The anchor stays put here, so a further Shift-click spans from the same starting row instead
    // of from the last click.
    if (multiple() && held & Qt::ShiftModifier && m_anchor >= 0) {
        selectRange(m_anchor, row, held & Qt::ControlModifier);
        return;
    }
    m_anchor = row;
    if (held & Qt::ControlModifier) {
        // Without multiple selection the set starts empty, so Ctrl-click on another row replaces
        // the selection and on the selected row clears it.
        QSet<int> rows = multiple() ? m_selected : QSet<int>();
        if (m_selected.contains(row))
            rows.remove(row);
        else
            rows.insert(row);
        select(rows);
        return;
    }
    select({row});
}

void FileChooserModel::activate(int row)
{
    if (row < 0 || row >= count())
        return;
    // A copy, not a reference: setFolder() replaces m_entries while the entry's path is still in
    // use.
    const QFileInfo entry = m_entries.at(row);
    if (entry.isDir()) {
        setFolder(entry.absoluteFilePath());
        return;
    }
    // A row that is already selected leaves the selection as it is, so Enter on one of several
    // selected files accepts them all.
    if (!m_selected.contains(row)) {
        m_anchor = row;
        select({row});
    }
    setCurrentIndex(row);
    emit accepted();
}

void FileChooserModel::moveTo(int row, Qt::KeyboardModifiers modifiers)
{
    if (count() == 0)
        return;
    row = std::clamp(row, 0, count() - 1);
    setCurrentIndex(row);
    if (modifiers & Qt::ShiftModifier && multiple()) {
        if (m_anchor < 0)
            m_anchor = row;
        selectRange(m_anchor, row, modifiers & Qt::ControlModifier);
        return;
    }
    // Ctrl moves the current row alone; Space can then toggle it without losing the rest of the
    // selection.
    if (modifiers & Qt::ControlModifier && multiple())
        return;
    m_anchor = row;
    select({row});
}

bool FileChooserModel::pressKey(int key, int modifiers)
{
    // Other modifier flags, such as the keypad's, are masked out. The result tells the caller
    // whether the key was used.
    const auto held = Qt::KeyboardModifiers(modifiers) & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int current = std::max(m_current, 0);
    if (held & Qt::AltModifier) {
        if (key != Qt::Key_Up)
            return false;
        goUp();
        return true;
    }
    switch (key) {
    case Qt::Key_Up: moveTo(m_current < 0 ? 0 : current - 1, held); return true;
    case Qt::Key_Down: moveTo(m_current < 0 ? 0 : current + 1, held); return true;
    case Qt::Key_PageUp:
        // May run past the ends, as moveTo() clamps: from row 3 with 10 rows a page, -7 becomes 0.
        moveTo(current - m_pageRows, held);
        emit paged(false);
        return true;
    case Qt::Key_PageDown:
        moveTo(current + m_pageRows, held);
        emit paged(true);
        return true;
    case Qt::Key_Home: moveTo(0, held); return true;
    case Qt::Key_End: moveTo(count() - 1, held); return true;
    case Qt::Key_Space:
        if (m_current < 0)
            return false;
        // Space acts as a Ctrl-click, toggling the row and making it the anchor.
        click(m_current, Qt::ControlModifier);
        return true;
    case Qt::Key_A:
        if (!(held & Qt::ControlModifier))
            return false;
        selectAll();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_current < 0)
            return false;
        activate(m_current);
        return true;
    case Qt::Key_Backspace: goUp(); return true;
    default: return false;
    }
}

void FileChooserModel::selectAll()
{
    if (!multiple())
        return;
    QSet<int> rows;
    // Folders are skipped, so Ctrl+A selects files alone.
    for (int row = 0; row < count(); ++row)
        if (!m_entries.at(row).isDir())
            rows.insert(row);
    select(rows);
}

void FileChooserModel::goUp()
{
    if (!canGoUp())
        return;
    // Kept before setFolder() overwrites it, to find the row of the folder just left. If that row
    // is not listed, the first row stays current.
    const QString from = m_folder;
    setFolder(QFileInfo(m_folder).absolutePath());
    // The keyboard comes back to the folder it left.
    for (int row = 0; row < count(); ++row)
        if (m_entries.at(row).absoluteFilePath() == from) {
            setCurrentIndex(row);
            break;
        }
}

bool FileChooserModel::openPath(const QString &typed)
{
    QString path = typed.trimmed();
    if (path.isEmpty())
        return false;
    // "~/a" becomes the home path plus "/a"; a form such as "~name" is not expanded and counts as
    // a relative name.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    // Relative names are resolved against the folder on show, while absolute ones are kept.
    path = QDir::cleanPath(QDir(m_folder).absoluteFilePath(path));
    const QFileInfo entry(path);
    if (entry.isDir()) {
        setFolder(path);
        return true;
    }
    if (!entry.exists()) {
        setProblem(QStringLiteral("There is no file or folder %1").arg(path));
        return false;
    }
    if (m_mode == Mode::ChooseFolder) {
        setProblem(QStringLiteral("%1 is a file: choose a folder").arg(path));
        return false;
    }
    // The file's folder has to be listed first, because activate() works on rows. Finding the file
    // there selects it and accepts the dialog.
    setFolder(entry.absolutePath());
    for (int row = 0; row < count(); ++row)
        if (m_entries.at(row).absoluteFilePath() == entry.absoluteFilePath()) {
            activate(row);
            return true;
        }
    // A file the filters leave out of the listing.
    setProblem(QStringLiteral("%1 is not among the files this dialog opens (%2)").arg(entry.fileName(), filterText()));
    return false;
}

// The C locale keeps dates and sizes the same on every host. Sizes use steps of 1024 with one
// decimal, so 1536 bytes show as 1.5 of the next unit.
QString FileChooserModel::detail(const QFileInfo &entry) const
{
    const QString modified = QLocale::c().toString(entry.lastModified(), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (entry.isDir())
        return QStringLiteral("Folder, %1").arg(modified);
    return QStringLiteral("%1, %2").arg(QLocale::c().formattedDataSize(entry.size(), 1, QLocale::DataSizeTraditionalFormat), modified);
}
