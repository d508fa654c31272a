/*
 * Runs application start-up as a coroutine and turns its outcome into the values QML binds to. The
 * constructor queues initializeApp, which spawns run; that leads to the frame, to the error page,
 * or through a database rebuild to the frame with a notice. Code here changes plain members first
 * and then calls publish, which compares two snapshots and emits the change signals. The
 * coroutines hold the state through a QPointer and test it after waiting, before they touch a
 * member.
 */
#include "shell/my_app_state.h"

#include "core/app_logger.h"
#include "core/guarded_zone.h"
#include "core/queued_call.h"
#include "core/startup_log.h"
#include "data/write_fault.h"
#include "shell/app_database_exception.h"
#include "shell/log_category.h"
#include "ui/shell_settings.h"
#include "shell/startup_services.h"
#include "ui/theme_service.h"

#include <QDir>

#include <stdexcept>
#include <utility>

namespace {

void logMain(const QString &message)
{
    AppLogger::log(message, {.tag = QStringLiteral("MAIN")});
}

// Spawned by run without being awaited, so a theme failure ends here as a warning and cannot stop
// start-up.
QCoro::Task<> initializeTheme(ThemeService *theme)
{
    if (!theme)
        co_return;
    try {
        co_await theme->initialize();
        logMain(QStringLiteral("Theme service initialized"));
    } catch (...) {
        const QString error = GuardedZone::errorText(std::current_exception());
        AppLogger::log(QStringLiteral("Theme service initialization failed: ") + error,
                       {.tag = QStringLiteral("MAIN"), .level = LogLevel::warning, .error = error});
    }
}

QCoro::Task<> backupInBackground(PlayerDataExchange *exchange)
{
    try {
        co_await exchange->triggerBackupIfNeeded();
    } catch (...) {
        // The backup service logs its own failures; start-up does not care.
    }
}

} // namespace

MyAppState::MyAppState(Services services, QObject *parent) : QObject(parent), m_services(services)
{
    // Seeds the snapshot with the initial values, so the first publish announces only what has
    // changed since construction.
    m_published = current();
    // Started without waiting: the first frame shows the loading page.
    queueMicrotask(this, [this] { initializeApp(); });
}

MyAppState::~MyAppState() = default;

MyAppState::Page MyAppState::page() const
{
    // Being initialized wins over an error text, and an error text wins over a run in progress.
    // During a retry the old message is still set, so the error page stays up until the run
    // succeeds or puts a new message there.
    if (m_isInitialized)
        return Page::Frame;
    return m_errorMessage.isEmpty() ? Page::Loading : Page::Error;
}

QString MyAppState::pageName() const
{
    switch (page()) {
    case Page::Loading:
        return QStringLiteral("loading");
    case Page::Error:
        return QStringLiteral("error");
    case Page::Frame:
        break;
    }
    return QStringLiteral("frame");
}

MyAppState::Published MyAppState::current() const
{
    return {.page = page(),
            .errorMessage = m_errorMessage,
            .safetyAccepted = m_safetyAccepted,
            .running = m_running,
            .restoreOfferVisible = restoreOfferVisible(),
            .restoreDialogText = restoreDialogText(),
            .recoveryNotice = m_recoveryNotice};
}

void MyAppState::publish()
{
    // The new snapshot is stored before the first signal goes out, so a handler that re-enters
    // publish compares against up-to-date values. Derived properties such as restoreOfferVisible
    // need no signal code of their own elsewhere, because current() recomputes them.
    const Published before = std::exchange(m_published, current());
    if (before.page != m_published.page)
        emit pageChanged();
    if (before.errorMessage != m_published.errorMessage)
        emit errorMessageChanged();
    if (before.safetyAccepted != m_published.safetyAccepted)
        emit safetyAcceptedChanged();
    if (before.running != m_published.running)
        emit runningChanged();
    if (before.restoreOfferVisible != m_published.restoreOfferVisible)
        emit restoreOfferVisibleChanged();
    if (before.restoreDialogText != m_published.restoreDialogText)
        emit restoreDialogTextChanged();
    if (before.recoveryNotice != m_published.recoveryNotice)
        emit recoveryNoticeChanged();
}

QString MyAppState::restoreDialogText() const
{
    // The number shown is the count of backup files. The sentence about replacement is added only
    // if the rebuild kept at least one player.
    if (m_offerAfterRecovery)
        return QStringLiteral("Found %1 profile(s) in the automatic backups of Tarvex.\n\nRestore them?").arg(m_backupFiles.size())
               + (m_playersRecovered > 0
                      ? QStringLiteral(" A restored profile takes the place of the recovered one of the same player.")
                      : QString());
    return QStringLiteral("Found %1 profile(s) from a previous install of Tarvex.\n\nRestore them?")
        .arg(m_backupFiles.size());
}

QString MyAppState::recoveryNoticeText(const DatabaseRecoveryOutcome &outcome)
{
    // Only exactly 1 takes the singular, so 0 gives "0 players".
    const auto count = [](int n, const char *one, const char *many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    QString text = outcome.startedEmpty
                       ? QStringLiteral("The database was damaged and nothing in it could be read, so Tarvex starts "
                                        "with an empty one.")
                       : QStringLiteral("The database was damaged. Tarvex built a new one from everything that could "
                                        "still be read.");
    text += QStringLiteral("\n\nRecovered: %1 and %2.")
                .arg(count(outcome.playersRecovered, "player", "players"),
                     count(outcome.sessionsRecovered, "session", "sessions"));
    // An empty start skips the loss line, as the opening sentence already says that nothing could
    // be read. Otherwise a counted loss comes first: recordsLost 1 with lossUncounted set gives
    // "Could not be read: 1 record and some more."
    if (!outcome.startedEmpty) {
        if (outcome.recordsLost > 0)
            text += QStringLiteral("\nCould not be read: %1%2.")
                        .arg(count(outcome.recordsLost, "record", "records"),
                             outcome.lossUncounted ? QStringLiteral(" and some more") : QString());
        else if (outcome.lossUncounted)
            text += QStringLiteral("\nSome records could not be read.");
        else
            text += QStringLiteral("\nNothing was lost.");
    }
    if (!outcome.originalKeptAt.isEmpty())
        text += QStringLiteral("\n\nThe damaged original is kept at:\n") + QDir::toNativeSeparators(outcome.originalKeptAt);
    return text;
}

void MyAppState::dismissRecoveryNotice()
{
    if (m_recoveryNotice.isEmpty())
        return;
    // An empty notice is also a condition of restoreOfferVisible, so this one publish can close
    // the notice and bring up the restore offer.
    m_recoveryNotice.clear();
    publish();
}

void MyAppState::initializeApp()
{
    if (m_isInitialized || m_running)
        return;
    // Set before the coroutine is spawned, so a second call that arrives while the run waits
    // returns at the test above.
    m_running = true;
    publish();
    GuardedZone::spawn(run(QPointer<MyAppState>(this), m_services));
}

// Callers set the members of their outcome first: publish then announces them together with the
// end of the run, and handlers of runFinished see the final state.
void MyAppState::finishRun()
{
    m_running = false;
    publish();
    emit runFinished();
}

// The services are plain pointers and must outlive the coroutine, which goes on using them between
// its checks even after the state is gone.
QCoro::Task<> MyAppState::run(QPointer<MyAppState> self, Services s)
{
    std::exception_ptr failure;
    // Only a health check that found the file itself unfit justifies recreating it.
    bool fileAtFault = false;
    try {
        // The theme is not required here, since initializeTheme accepts null. A missing service
        // ends at the error page, with fileAtFault still false.
        if (!s.database || !s.settings || !s.dataExchange)
            throw std::runtime_error("the application's services are not available");
        AppLogger::initialize();
        logMain(QStringLiteral("Application starting"));
        logStep(QStringLiteral("before ensureDatabaseReady"));
        co_await s.database->ensureDatabaseReady();
        logStep(QStringLiteral("after ensureDatabaseReady"));
        logMain(QStringLiteral("Database initialized successfully"));

        co_await s.database->checkAndFixDatabaseSchema();
        logMain(QStringLiteral("Database schema verified and fixed if needed"));

        // A false result is only logged; whether the start goes on is decided by storageProblem
        // and checkHealth below.
        const bool intact = co_await s.database->verifyDataIntegrity();
        logMain(QStringLiteral("Database integrity check: ") + (intact ? QStringLiteral("PASSED") : QStringLiteral("FAILED")));

        co_await s.dataExchange->initializeExportDirectory();
        logMain(QStringLiteral("Export directory initialized"));

        GuardedZone::spawn(initializeTheme(s.theme));
        logMain(QStringLiteral("Initializing platform-specific implementation for desktop"));

        // A database that cannot be written would take no player and no shot: the start stops
        // here and says why, instead of failing at every later save.
        const QString storage = co_await s.database->storageProblem();
        // An empty text means no problem. The throw comes while fileAtFault is still false, so a
        // database that cannot be written is never recreated for that reason.
        if (!storage.isEmpty())
            throw AppDatabaseException(storage);

        const StartupDatabase::Health health = co_await s.database->checkHealth();
        if (health != StartupDatabase::Health::healthy) {
            // Set before the throw because the code after the handler reads it. Any other
            // unhealthy result leaves it false and ends at the error page.
            fileAtFault = health == StartupDatabase::Health::fileDamaged;
            throw AppDatabaseException(QStringLiteral("Database health check failed"));
        }
        if (!self)
            co_return;

        // Read before any member changes, so a settings failure leaves the state uninitialized and
        // takes the fatal path without a rebuild.
        const FirstScreen first = co_await readFirstScreen(s, false);
        if (!self)
            co_return;
        self->m_isInitialized = true;
        self->m_errorMessage.clear();
        self->m_safetyAccepted = first.safetyAccepted;
        self->m_backupFiles = first.offered;
        self->finishRun();
        co_return;
    } catch (...) {
        // C++ does not allow co_await inside a handler, so the exception is kept and the recovery,
        // which has to wait, runs after the block.
        failure = std::current_exception();
    }

    // The fatal path.
    const QString error = GuardedZone::errorText(failure);
    qCInfo(lcShell).noquote() << QStringLiteral("Fatal initialization error: ") + error;
    AppLogger::log(QStringLiteral("Fatal initialization error: ") + error,
                   {.tag = QStringLiteral("MAIN"), .level = LogLevel::error});
    if (!self)
        co_return;
    // The page says what happened and what to do; the error's own text is in the log above.
    self->m_errorMessage = plainErrorText(failure);
    // The error page appears already before a recovery. m_running stays true until finishRun, so
    // initializeApp refuses a retry while the database is being rebuilt.
    self->publish();

    if (!fileAtFault) {
        // Not about the file's content (an unreadable settings store, a locked file, a full disk):
        // nothing is recreated; the error page offers "Retry".
        self->finishRun();
        co_return;
    }

    std::exception_ptr recoveryFailure;
    DatabaseRecoveryOutcome outcome;
    try {
        // Reached only when checkHealth reported fileDamaged.
        outcome = co_await s.database->resetDatabase();
    } catch (...) {
        recoveryFailure = std::current_exception();
    }
    if (recoveryFailure) {
        const QString recoveryError = GuardedZone::errorText(recoveryFailure);
        qCInfo(lcShell).noquote() << QStringLiteral("Recovery failed: ") + recoveryError;
        if (!self)
            co_return;
        // Replaces the message of the first failure. fileAtFault is local to the run, so a retry
        // goes through the whole sequence and judges the file afresh.
        self->m_errorMessage = QStringLiteral("Database recovery failed: ") + plainErrorText(recoveryFailure);
        self->finishRun();
        co_return;
    }
    if (!self)
        co_return;
    // The settings store is no part of the database: the guidelines accepted before stay
    // accepted. The user is told what the new database holds and where the damaged original is
    // kept, and then offered the backups, which may hold what the rebuild could not read.
    FirstScreen first;
    // Unlike in the normal path, a failed settings read does not stop the start here: the default
    // FirstScreen shows the guidelines again and offers no backups, and the rebuilt database is
    // used.
    try {
        first = co_await readFirstScreen(s, true);
    } catch (...) {
        qCInfo(lcShell).noquote() << QStringLiteral("Reading the settings after the recovery failed: ") +
                                     GuardedZone::errorText(std::current_exception());
    }
    if (!self)
        co_return;
    self->m_isInitialized = true;
    self->m_errorMessage.clear();
    // This text is never empty, so the restore offer stays hidden until dismissRecoveryNotice
    // clears it.
    self->m_recoveryNotice = recoveryNoticeText(outcome);
    self->m_safetyAccepted = first.safetyAccepted;
    self->m_backupFiles = first.offered;
    self->m_offerAfterRecovery = !first.offered.isEmpty();
    self->m_playersRecovered = outcome.playersRecovered;
    self->finishRun();
}

QCoro::Task<MyAppState::FirstScreen> MyAppState::readFirstScreen(Services s, bool afterRecovery)
{
    FirstScreen first;
    // Stands outside the try block below, so a read failure reaches the caller. A value that was
    // never stored counts as not accepted.
    first.safetyAccepted =
        (co_await s.settings->readBool(QString::fromLatin1(ShellSettingKeys::safetyGuidelinesAccepted))).value_or(false);

    // The backups to offer: to an empty database, and to one just rebuilt, whatever it kept. A
    // rebuilt database is not backed up in this run: its backup would replace the files on offer.
    try {
        const int players = co_await s.database->playerCount();
        const QStringList backupFiles = co_await s.dataExchange->findBackupFiles();
        // With 0 players the files found are offered, even if there are none. With 2 players and 3
        // files, a rebuilt database offers the 3 files, while a normal start runs the background
        // backup. A rebuilt database with players but no files is backed up too.
        if (players == 0 || (afterRecovery && !backupFiles.isEmpty()))
            first.offered = backupFiles;
        else if (players > 0)
            GuardedZone::spawn(backupInBackground(s.dataExchange));
    } catch (...) {
        // A failure here costs only the offer or the backup; the acceptance read above is still
        // returned.
        qCInfo(lcShell).noquote() << QStringLiteral("Auto-backup/restore check failed: ") +
                                     GuardedZone::errorText(std::current_exception());
    }
    co_return first;
}

void MyAppState::restore()
{
    if (!hasPendingRestore() || m_restoring)
        return;
    // Hides the offer while m_backupFiles is still filled, and blocks a second restore or a skip
    // until runRestore is done.
    m_restoring = true;
    publish();
    GuardedZone::spawn(runRestore(QPointer<MyAppState>(this), m_services, m_backupFiles));
}

// The restore runs to its end even if the state is discarded meanwhile; only the updates and
// signals are then left out.
QCoro::Task<> MyAppState::runRestore(QPointer<MyAppState> self, Services s, QStringList files)
{
    std::exception_ptr failure;
    try {
        const int restored = co_await s.dataExchange->restoreFromBackupFiles(files);
        logMain(QStringLiteral("Auto-restore completed: %1 player(s) restored").arg(restored));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        // The list is cleared after a failure as well, so the same offer does not come back. Both
        // members change before the single publish, which keeps the offer from reappearing in
        // between.
        self->m_backupFiles.clear();
        self->m_restoring = false;
        self->publish();
        if (!failure)
            emit self->replaceWithPlayerList();
    }
    // Rethrown last, once the members are settled, so the failure leaves the task instead of being
    // swallowed.
    if (failure)
        std::rethrow_exception(failure);
}

void MyAppState::skipRestore()
{
    // A restore under way cannot be skipped: it works on its own copy of the list and clears the
    // member itself.
    if (!hasPendingRestore() || m_restoring)
        return;
    m_backupFiles.clear();
    publish();
}
