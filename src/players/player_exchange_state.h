#pragma once

#include "exchange/player_data_service.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class PlayerManagementState;

// The rows of an export or import results dialog: a title (the player's name or the file's), the
// line under it, whether it failed, and the written file a successful export row can share.
class ExchangeResultsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the player list's exchange state")

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { TitleRole = Qt::UserRole + 1, TextRole, FailedRole, SharePathRole };
    Q_ENUM(Role)

    struct Row
    {
        QString title;
        QString text;
        bool failed = false;
        QString sharePath;
    };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_rows.size()); }
    const QList<Row> &rows() const { return m_rows; }
    void setRows(QList<Row> rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Row> m_rows;
};

// The player list's export and import: the selection mode, exporting one player or the selected
// ones (each after his PIN step when the PIN setting asks for it; a selected player whose PIN does
// not pass is left out and listed), importing player files, and the dialogs that report what
// happened. Part of PlayerManagementState.
class PlayerExchangeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the player list's state")

    // False when the list was made without the player data service: the actions are not shown.
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(bool isSelectionMode READ isSelectionMode NOTIFY isSelectionModeChanged)
    Q_PROPERTY(QStringList selectedIds READ selectedIds NOTIFY selectionChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    // Every loaded player is selected: the button reads "Deselect All".
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY selectionChanged)
    Q_PROPERTY(bool isExporting READ isExporting NOTIFY isExportingChanged)
    Q_PROPERTY(bool isImporting READ isImporting NOTIFY isImportingChanged)
    // "Exporting 2 of 5 players", "Importing 1 of 3 files" while work is under way.
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressTextChanged)
    Q_PROPERTY(QString exportedPath READ exportedPath NOTIFY exportedPathChanged)
    Q_PROPERTY(ExchangeResultsModel *results READ results CONSTANT)
    // "Export Results" or "Import Results" while a results dialog is to be shown; empty otherwise.
    Q_PROPERTY(QString resultsTitle READ resultsTitle NOTIFY resultsTitleChanged)

public:
    // The results row of a selected player whose PIN did not pass: his file was not written.
    static constexpr const char *kNotExportedWithoutPin = "Not exported: the PIN was not verified";

    PlayerExchangeState(PlayerManagementState &list, PlayerDataService *service, QObject *parent = nullptr);
    ~PlayerExchangeState() override;

    bool available() const { return m_service != nullptr; }
    bool isSelectionMode() const { return m_selectionMode; }
    QStringList selectedIds() const;
    int selectedCount() const { return int(m_selected.size()); }
    bool allSelected() const;
    bool isExporting() const { return m_exporting > 0; }
    bool isImporting() const { return m_importing; }
    QString progressText() const { return m_progressText; }
    QString exportedPath() const { return m_exportedPath; }
    ExchangeResultsModel *results() const { return m_results; }
    QString resultsTitle() const { return m_resultsTitle; }

    // "Select Multiple" / "Cancel Selection"; leaving the mode empties the selection.
    Q_INVOKABLE void toggleSelectionMode();
    Q_INVOKABLE void togglePlayerSelection(const QString &playerId);
    // Every loaded player (also those the search hides), or none when all are selected.
    Q_INVOKABLE void selectAllPlayers();
    // "Export Player" on a card.
    Q_INVOKABLE void exportPlayer(const QString &playerId);
    // "Export Selected": the PIN of each selected player in the list's order when the setting asks
    // for PINs, then the folder for those whose PIN passed.
    Q_INVOKABLE void exportSelected();
    // "Import Players".
    Q_INVOKABLE void importPlayers();
    // A share button of the success or results dialog (which closes first).
    Q_INVOKABLE void share(const QString &path);
    Q_INVOKABLE void closeExportSuccess();
    Q_INVOKABLE void closeResults();

signals:
    void isSelectionModeChanged();
    void selectionChanged();
    void isExportingChanged();
    void isImportingChanged();
    void progressTextChanged();
    void exportedPathChanged();
    void resultsTitleChanged();

private:
    void setExporting(bool on);
    void setImporting(bool on);
    void setProgressText(const QString &text);
    void setExportedPath(const QString &path);
    void showResults(const QString &title, QList<ExchangeResultsModel::Row> rows);
    void showError(const QString &text);
    void setSelection(QSet<QString> selection);

    static QCoro::Task<> runExportPlayer(PlayerExchangeState *self, std::shared_ptr<bool> shown, Player player);
    static QCoro::Task<> runBatchExport(PlayerExchangeState *self, std::shared_ptr<bool> shown, QList<Player> players);
    static QCoro::Task<> runBatchImport(PlayerExchangeState *self, std::shared_ptr<bool> shown);

    PlayerManagementState &m_list;
    PlayerDataService *m_service;
    ExchangeResultsModel *m_results;
    bool m_selectionMode = false;
    QSet<QString> m_selected;
    int m_exporting = 0;
    bool m_importing = false;
    QString m_progressText;
    QString m_progressVerb;
    QString m_exportedPath;
    QString m_resultsTitle;
    std::shared_ptr<bool> m_shown = std::make_shared<bool>(true);
};
