#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

struct DatabaseRecoveryOutcome;
class HelpScreenState;
class PlayerDataExchange;
class SafetyGuidelinesState;
class ShellStates;
class StartupDatabase;
class ShellSettings;
class ThemeService;

// The root view's state: runs the start-up sequence against the database, shows the loading page
// while it runs and the error page when it fails, recovers a damaged database file, offers to
// restore players from automatic backups on a fresh installation and right after a recovery (once
// its notice has been read), and then gives the application frame and its first screen (the
// safety guidelines until accepted, then the player list).
// Made by its factory in ShellStates for each root view; starts its sequence as soon as it
// exists. When the root view is discarded, a run in flight stops quietly at its next check.
class MyAppState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ShellStates")

    Q_PROPERTY(Page page READ page NOTIFY pageChanged)
    // "loading", "error" or "frame": the page the root shows.
    Q_PROPERTY(QString pageName READ pageName NOTIFY pageChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool safetyAccepted READ safetyAccepted NOTIFY safetyAcceptedChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(bool restoreOfferVisible READ restoreOfferVisible NOTIFY restoreOfferVisibleChanged)
    Q_PROPERTY(QString restoreDialogText READ restoreDialogText NOTIFY restoreDialogTextChanged)
    // What the rebuild of a damaged database kept, in plain words; empty when there is nothing to tell.
    Q_PROPERTY(QString recoveryNotice READ recoveryNotice NOTIFY recoveryNoticeChanged)

public:
    enum class Page { Loading, Error, Frame };
    Q_ENUM(Page)

    struct Services
    {
        StartupDatabase *database = nullptr;
        ShellSettings *settings = nullptr;
        PlayerDataExchange *dataExchange = nullptr;
        ThemeService *theme = nullptr;
    };

    // Starts the sequence.
    explicit MyAppState(Services services, QObject *parent = nullptr);
    ~MyAppState() override;

    Page page() const;
    QString pageName() const;
    bool isInitialized() const { return m_isInitialized; }
    QString errorMessage() const { return m_errorMessage; }
    bool safetyAccepted() const { return m_safetyAccepted; }
    bool isRunning() const { return m_running; }
    // After a recovery, once its notice is dismissed.
    bool restoreOfferVisible() const
    {
        return m_isInitialized && hasPendingRestore() && !m_restoring && m_recoveryNotice.isEmpty();
    }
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
    void pageChanged();
    void errorMessageChanged();
    void safetyAcceptedChanged();
    void runningChanged();
    void restoreOfferVisibleChanged();
    void restoreDialogTextChanged();
    void recoveryNoticeChanged();
    // The current screen is to be replaced by a new player list (after a restore).
    void replaceWithPlayerList();
    // A run (with its recovery) has ended, whatever its outcome.
    void runFinished();

private:
    // The sequence and the restore hold the state only through a guarded pointer: the root view may
    // be discarded while they wait.
    static QCoro::Task<> run(QPointer<MyAppState> self, Services services);
    static QCoro::Task<> runRestore(QPointer<MyAppState> self, Services services, QStringList files);
    // What the first screen and the restore offer are made of: the stored acceptance of the
    // guidelines (raises when the settings store cannot be read) and the backups to offer. The
    // background backup starts here when none is offered.
    struct FirstScreen
    {
        bool safetyAccepted = false;
        QStringList offered;
    };
    static QCoro::Task<FirstScreen> readFirstScreen(Services services, bool afterRecovery);
    void finishRun();
    bool hasPendingRestore() const { return !m_backupFiles.isEmpty(); }

    // The property values last announced; `publish` emits the change signal of each property
    // whose value differs from it.
    struct Published
    {
        Page page = Page::Loading;
        QString errorMessage;
        bool safetyAccepted = false;
        bool running = false;
        bool restoreOfferVisible = false;
        QString restoreDialogText;
        QString recoveryNotice;
    };
    Published current() const;
    void publish();

    Services m_services;
    bool m_isInitialized = false;
    bool m_running = false;
    QString m_errorMessage;
    bool m_safetyAccepted = false;
    QStringList m_backupFiles;
    bool m_restoring = false;
    // The backups on offer are offered to a database just rebuilt, not to a new installation.
    bool m_offerAfterRecovery = false;
    int m_playersRecovered = 0;
    QString m_recoveryNotice;
    Published m_published;
};
