/*
 * Runs the exports and imports of the player list and holds what its dialogs show. An action
 * starts a static coroutine, which for an export first asks for PINs when the setting wants them,
 * then awaits the PlayerDataService and ends in an exported path, a table of results or a notice
 * on the list. The coroutines share the m_shown flag: the destructor turns it false, and after an
 * await they test it before touching `self`. A batch sets m_progressVerb before it calls the
 * service, because the progressChanged handler builds the progress text from it.
 */
#include "players/player_exchange_state.h"

#include "core/guarded_zone.h"
#include "data/write_fault.h"
#include "players/log_category.h"
#include "players/player_management_state.h"

void ExchangeResultsModel::setRows(QList<Row> rows)
{
    // Compared before the move, while m_rows still holds the old rows. Replacing three rows with
    // three others resets the model but leaves `count` unannounced.
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

int ExchangeResultsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ExchangeResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case TitleRole:
        return row.title;
    case TextRole:
        return row.text;
    case FailedRole:
        return row.failed;
    case SharePathRole:
        return row.sharePath;
    default:
        return {};
    }
}

QHash<int, QByteArray> ExchangeResultsModel::roleNames() const
{
    // QML delegates read these names; TextRole goes by `detail`, not `text`.
    return {{TitleRole, "title"}, {TextRole, "detail"}, {FailedRole, "failed"}, {SharePathRole, "sharePath"}};
}

PlayerExchangeState::PlayerExchangeState(PlayerManagementState &list, PlayerDataService *service, QObject *parent)
    : QObject(parent), m_list(list), m_service(service), m_results(new ExchangeResultsModel(this))
{
    if (m_service) {
        connect(m_service, &PlayerDataService::progressChanged, this, [this](int done, int total) {
            // `done` counts finished items, so the text names the one in work: done 1 of 5 gives
            // "2 of 5". The min keeps the last report at "5 of 5" instead of "6 of 5". A batch of
            // one shows no progress text.
            if (!m_progressVerb.isEmpty() && total > 1)
                setProgressText(m_progressVerb.arg(std::min(done + 1, total)).arg(total));
        });
    }
}

// Coroutines still waiting hold their own copy of the pointer, so they can read the flag after
// this object is gone.
PlayerExchangeState::~PlayerExchangeState()
{
    *m_shown = false;
}

QStringList PlayerExchangeState::selectedIds() const
{
    return QStringList(m_selected.cbegin(), m_selected.cend());
}

bool PlayerExchangeState::allSelected() const
{
    const int loaded = m_list.allPlayers()->count();
    // An empty list does not count as all selected, though both sizes are 0.
    return loaded > 0 && m_selected.size() == loaded;
}

void PlayerExchangeState::setSelection(QSet<QString> selection)
{
    if (selection == m_selected)
        return;
    m_selected = std::move(selection);
    emit selectionChanged();
}

void PlayerExchangeState::toggleSelectionMode()
{
    m_selectionMode = !m_selectionMode;
    // The selection is emptied before the mode change is announced, so listeners to that signal no
    // longer find old ids.
    if (!m_selectionMode)
        setSelection({});
    emit isSelectionModeChanged();
}

void PlayerExchangeState::togglePlayerSelection(const QString &playerId)
{
    QSet<QString> selection = m_selected;
    // remove() returns false when the id was not in the set, which makes this a toggle with one
    // lookup for the removal.
    if (!selection.remove(playerId))
        selection.insert(playerId);
    setSelection(std::move(selection));
}

void PlayerExchangeState::selectAllPlayers()
{
    const QList<Player> &players = m_list.allPlayers()->players();
    if (m_selected.size() == players.size()) {
        setSelection({});
        return;
    }
    QSet<QString> all;
    for (const Player &player : players)
        all.insert(player.id);
    setSelection(std::move(all));
}

// Counts the exports under way, since a second one may start before the first ends. Two
// overlapping exports take the count 0, 1, 2, 1, 0, and isExportingChanged is emitted at the first
// and the last step. Each call with true needs one with false, on the error path too.
void PlayerExchangeState::setExporting(bool on)
{
    const bool before = isExporting();
    m_exporting += on ? 1 : -1;
    if (before != isExporting())
        emit isExportingChanged();
    // The text is shared with the import, so it is cleared when neither kind of work is left.
    if (!isExporting() && !m_importing)
        setProgressText({});
}

void PlayerExchangeState::setImporting(bool on)
{
    if (m_importing == on)
        return;
    m_importing = on;
    emit isImportingChanged();
    if (!on && !isExporting())
        setProgressText({});
}

void PlayerExchangeState::setProgressText(const QString &text)
{
    if (text == m_progressText)
        return;
    m_progressText = text;
    emit progressTextChanged();
}

void PlayerExchangeState::setExportedPath(const QString &path)
{
    if (path == m_exportedPath)
        return;
    m_exportedPath = path;
    emit exportedPathChanged();
}

void PlayerExchangeState::showResults(const QString &title, QList<ExchangeResultsModel::Row> rows)
{
    // The rows go in before the title, because a title that is not empty is what opens the dialog.
    m_results->setRows(std::move(rows));
    if (m_resultsTitle != title) {
        m_resultsTitle = title;
        emit resultsTitleChanged();
    }
}

void PlayerExchangeState::showError(const QString &text)
{
    // Errors are reported through the list's own notice signal; this class has none.
    emit m_list.notice(text, true);
}

void PlayerExchangeState::closeExportSuccess()
{
    setExportedPath({});
}

void PlayerExchangeState::closeResults()
{
    if (m_resultsTitle.isEmpty())
        return;
    m_resultsTitle.clear();
    emit resultsTitleChanged();
}

void PlayerExchangeState::share(const QString &path)
{
    closeExportSuccess();
    closeResults();
    if (m_service)
        GuardedZone::spawn(m_service->sharePlayerFile(path));
}

void PlayerExchangeState::exportPlayer(const QString &playerId)
{
    const Player *player = m_list.allPlayers()->playerById(playerId);
    if (!m_service || !player)
        return;
    // The player is copied into the coroutine, since the pointer leads into the model's list and a
    // reload during the PIN step would replace it.
    GuardedZone::spawn(runExportPlayer(this, m_shown, *player));
}

QCoro::Task<> PlayerExchangeState::runExportPlayer(PlayerExchangeState *self, std::shared_ptr<bool> shown, Player player)
{
    if (self->m_list.requirePin()) {
        auto verifying = self->m_list.verifyPin(player.id, player.name);
        const bool verified = co_await std::move(verifying);
        if (!*shown || !verified)
            co_return;
    }
    // Set after the PIN step, so that isExporting stays false while the user types or cancels.
    self->setExporting(true);
    QString result;
    try {
        auto exporting = self->m_service->exportPlayer(player);
        result = co_await std::move(exporting);
    } catch (const std::exception &e) {
        qCInfo(lcPlayers).noquote() << QStringLiteral("Error exporting player: ") + QString::fromUtf8(e.what());
        // The log line is written in either case; the state is touched if it still exists.
        if (*shown) {
            self->setExporting(false);
            self->showError(QStringLiteral("Error exporting player: ") + plainErrorText(std::current_exception()));
        }
        co_return;
    }
    if (!*shown)
        co_return;
    self->setExporting(false);
    // The service answers with one string, either the written path or a message. These two forms
    // are messages; anything else is taken as the path and opens the success dialog.
    if (result.startsWith(QStringLiteral("Error:")) || result == QStringLiteral("Export cancelled"))
        self->showError(result);
    else
        self->setExportedPath(result);
}

void PlayerExchangeState::exportSelected()
{
    if (!m_service)
        return;
    if (m_selected.isEmpty()) {
        showError(QStringLiteral("No players selected"));
        return;
    }
    // m_selected is a set without an order, so the list is walked instead: the PIN questions and
    // the result rows then follow the order of the list.
    QList<Player> players;
    for (const Player &player : m_list.allPlayers()->players()) {
        if (m_selected.contains(player.id))
            players << player;
    }
    GuardedZone::spawn(runBatchExport(this, m_shown, std::move(players)));
}

QCoro::Task<> PlayerExchangeState::runBatchExport(PlayerExchangeState *self, std::shared_ptr<bool> shown, QList<Player> players)
{
    // A player's file carries his PIN digest and contact data: where the PIN guards a single
    // export it guards each player of a batch too. The PINs are asked before the folder, one
    // player after the other; a player whose PIN did not pass is left out and listed.
    QList<Player> verified;
    // Ids whose PIN did not pass. They are kept apart from the service's results so that these
    // players still get a row below.
    QSet<QString> leftOut;
    if (self->m_list.requirePin()) {
        for (const Player &player : std::as_const(players)) {
            auto verifying = self->m_list.verifyPin(player.id, player.name);
            const bool passed = co_await std::move(verifying);
            if (!*shown)
                co_return;
            if (passed)
                verified.append(player);
            else
                leftOut.insert(player.id);
        }
    } else {
        verified = players;
    }

    ExchangeResults results;
    // When no PIN passed, the service is not called and no folder is asked for; the results dialog
    // then lists the players as not exported.
    if (!verified.isEmpty()) {
        self->setExporting(true);
        self->m_progressVerb = QStringLiteral("Exporting %1 of %2 players");
        try {
            auto exporting = self->m_service->exportMultiplePlayers(std::move(verified));
            results = co_await std::move(exporting);
        } catch (const std::exception &e) {
            qCInfo(lcPlayers).noquote() << QStringLiteral("Error exporting players: ") + QString::fromUtf8(e.what());
            if (*shown) {
                self->setExporting(false);
                self->showError(QStringLiteral("Error exporting players: ") + plainErrorText(std::current_exception()));
            }
            co_return;
        }
        if (!*shown)
            co_return;
        self->setExporting(false);
        // A single entry with the key "error" stands for the batch as a whole and not for a
        // player, so its text becomes a notice and no results dialog opens.
        if (results.size() == 1 && results.first().key == u"error") {
            self->showError(results.first().text);
            co_return;
        }
    }

    // The rows in the list's order, the players left out among them.
    QHash<QString, QString> written;
    // Keyed by player id, so that the service's entries can be matched to `players` whatever order
    // they come in.
    for (const ExchangeEntry &entry : std::as_const(results))
        written.insert(entry.key, entry.text);
    QList<ExchangeResultsModel::Row> rows;
    for (const Player &player : std::as_const(players)) {
        // Looked up again because the list may have been reloaded during the waits; a player no
        // longer in it is shown as "Unknown".
        const Player *listed = self->m_list.allPlayers()->playerById(player.id);
        const QString name = listed ? listed->name : QStringLiteral("Unknown");
        if (leftOut.contains(player.id)) {
            rows.append({name, QString::fromLatin1(kNotExportedWithoutPin), true, QString()});
            continue;
        }
        const QString text = written.value(player.id);
        // An entry's text is either a message starting with "Error" or the path of the written
        // file. A path is not shown but replaced by a fixed line, and becomes the row's share
        // path.
        const bool failed = text.startsWith(QStringLiteral("Error"));
        rows.append({name, failed ? text : QStringLiteral("Exported successfully"), failed, failed ? QString() : text});
    }
    self->showResults(QStringLiteral("Export Results"), std::move(rows));
}

void PlayerExchangeState::importPlayers()
{
    // One import at a time: m_importing is set at the top of the coroutine, before its first wait.
    if (!m_service || m_importing)
        return;
    GuardedZone::spawn(runBatchImport(this, m_shown));
}

QCoro::Task<> PlayerExchangeState::runBatchImport(PlayerExchangeState *self, std::shared_ptr<bool> shown)
{
    // Set before the service is called, so it also covers the time the user spends choosing files.
    self->setImporting(true);
    self->m_progressVerb = QStringLiteral("Importing %1 of %2 files");
    ExchangeResults results;
    try {
        auto importing = self->m_service->importMultiplePlayers();
        results = co_await std::move(importing);
    } catch (const std::exception &e) {
        qCInfo(lcPlayers).noquote() << QStringLiteral("Error importing players: ") + QString::fromUtf8(e.what());
        if (*shown) {
            self->setImporting(false);
            self->showError(QStringLiteral("Error importing players: ") + plainErrorText(std::current_exception()));
        }
        co_return;
    }
    if (!*shown)
        co_return;
    self->setImporting(false);
    if (results.size() == 1 && results.first().key == u"error") {
        self->showError(results.first().text);
        co_return;
    }
    QList<ExchangeResultsModel::Row> rows;
    for (const ExchangeEntry &entry : std::as_const(results)) {
        // Failure is read from the wording, as an entry carries nothing but a key and a text. The
        // first two forms are matched at the start, "already exists" anywhere in the text. A
        // change to these messages in the service has to be made here too.
        const bool failed = entry.text.startsWith(QStringLiteral("Error")) || entry.text.startsWith(QStringLiteral("Invalid file type"))
                         || entry.text.contains(QStringLiteral("already exists"));
        rows.append({entry.key, entry.text, failed, QString()});
    }
    self->showResults(QStringLiteral("Import Results"), std::move(rows));
    // Reloads even when some files failed, since the others may have added players.
    self->m_list.loadPlayers();
}
