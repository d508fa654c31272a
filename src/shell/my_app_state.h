#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

struct DatabaseRecoveryOutcome;
class PlayerDataExchange;
class StartupDatabase;
class ShellSettings;
class ThemeService;

// The root view's state: runs the start-up sequence against the database, shows the loading page
// while it runs and the error page when it fails, recovers a damaged database file, offers to
// restore players from automatic backups on a fresh installation, and then gives the application
// frame and its first screen (the safety guidelines until accepted, then the player list).
// Made by the root view; starts its sequence as soon as it exists. When the root view is
// discarded, a run in flight stops quietly at its next check.
class MyAppState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // "loading", "error" or "frame": the page the root shows.
    Q_PROPERTY(QString pageName READ pageName NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool safetyAccepted READ safetyAccepted NOTIFY changed)
    Q_PROPERTY(bool running READ isRunning NOTIFY changed)
    Q_PROPERTY(bool restoreOfferVisible READ restoreOfferVisible NOTIFY changed)
    Q_PROPERTY(QString restoreDialogText READ restoreDialogText NOTIFY changed)
    // What the rebuild of a damaged database kept, in plain words; empty when there is nothing to tell.
    Q_PROPERTY(QString recoveryNotice READ recoveryNotice NOTIFY changed)

public:
    enum class Page { loading, error, frame };
    Q_ENUM(Page)

    struct Services
    {
        StartupDatabase *database = nullptr;
        ShellSettings *settings = nullptr;
        PlayerDataExchange *dataExchange = nullptr;
        ThemeService *theme = nullptr;
    };

    // Over the services of the shell context; starts the sequence.
    explicit MyAppState(QObject *parent = nullptr);
    MyAppState(Services services, QObject *parent = nullptr);
    ~MyAppState() override;

    Page page() const;
    QString pageName() const;
    bool isInitialized() const { return m_isInitialized; }
    QString errorMessage() const { return m_errorMessage; }
    bool safetyAccepted() const { return m_safetyAccepted; }
    bool isRunning() const { return m_running; }
    bool restoreOfferVisible() const { return m_isInitialized && hasPendingRestore() && !m_restoring; }
    // The backup files of the restore on offer; empty when none is on offer.
    QStringList backupFiles() const { return m_backupFiles; }
    QString restoreDialogText() const;
    QString recoveryNotice() const { return m_recoveryNotice; }
    static QString recoveryNoticeText(const DatabaseRecoveryOutcome &outcome);

    // Runs the start-up sequence; the error page's "Retry". Does nothing while a run is in
    // progress or once initialised.
    Q_INVOKABLE void initializeApp();
    // The restore offer's "Restore" and "Skip".
    Q_INVOKABLE void restore();
    Q_INVOKABLE void skipRestore();
    // The recovery notice's "OK".
    Q_INVOKABLE void dismissRecoveryNotice();

signals:
    void changed();
    // The current screen is to be replaced by a new player list (after a restore).
    void replaceWithPlayerList();
    // A run (with its recovery) has ended, whatever its outcome.
    void runFinished();

private:
    // The sequence and the restore hold the state only through a guarded pointer: the root view may
    // be discarded while they wait.
    static QCoro::Task<> run(QPointer<MyAppState> self, Services services);
    static QCoro::Task<> runRestore(QPointer<MyAppState> self, Services services, QStringList files);
    void finishRun();
    bool hasPendingRestore() const { return !m_backupFiles.isEmpty(); }

    Services m_services;
    bool m_isInitialized = false;
    bool m_running = false;
    QString m_errorMessage;
    bool m_safetyAccepted = false;
    QStringList m_backupFiles;
    bool m_restoring = false;
    QString m_recoveryNotice;
};
