/*
 * Ends the application after one last save of the session. The window's close and an outside
 * request lead into exitApplication(), unless the close has to ask first; the save then runs as a
 * coroutine, and finishExit() announces the end once it finishes or the time limit runs out.
 * m_exiting lets a single save start, and m_exitSaved lets a single exitRequested() go out.
 */
#include "scoring_screen/screen_exit.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "match/match_flow.h"

#include <QPointer>

namespace {

const QString kTag = QStringLiteral("HomeScreen");

} // namespace

ScreenExit::ScreenExit(MatchFlow &match, QObject *parent) : QObject(parent), m_match(match) {}

ScreenExit::~ScreenExit() = default;

void ScreenExit::exitApplication()
{
    if (m_exiting)
        return;
    m_exiting = true;
    emit exitingChanged();
    GuardedZone::spawn(exitAfterSave());
}

QCoro::Task<> ScreenExit::exitAfterSave()
{
    // This object may be destroyed while the save is awaited, so its members are used afterwards
    // only if this pointer is still set.
    QPointer<ScreenExit> self(this);
    AppLogger::log(QStringLiteral("Exit requested, saving the session first"), {.tag = kTag});
    try {
        // The save bounds each of its writes and logs its own failures.
        QCoro::Task<> save = m_match.saveOnLeaving();
        co_await std::move(save);
    } catch (const std::exception &e) {
        if (self)
            AppLogger::log(QStringLiteral("Error saving session before exit: ") + QString::fromUtf8(e.what()),
                           {.tag = kTag, .level = LogLevel::error});
    }
    if (!self)
        co_return;
    finishExit();
}

void ScreenExit::finishExit()
{
    if (m_exitSaved)
        return;
    // Set before the signal, so a slot that calls back in finds the exit already done.
    m_exitSaved = true;
    emit exitRequested();
}

void ScreenExit::answerWindowClose()
{
    if (!m_exiting && !m_leavingOtherwise && m_match.saver().isFailing()) {
        AppLogger::log(QStringLiteral("Window close while the session's saves fail: asking before the exit"), {.tag = kTag});
        emit exitQuestionRequested();
        return;
    }
    exitApplication();
}

void ScreenExit::answerEndRequest()
{
    if (m_exitSaved)
        return;
    // A repeated request keeps the first limit running. An exit already under way gets the limit
    // too, since exitApplication() below then returns at once.
    if (!m_exitLimit) {
        m_exitLimit = Clock::instance().singleShot(kEndRequestSaveMs, [this] {
            if (m_exitSaved)
                return;
            AppLogger::log(QStringLiteral("The session's last save did not end within %1 seconds: ending without it")
                               .arg(kEndRequestSaveMs / 1000),
                           {.tag = kTag, .level = LogLevel::error});
            // A save that ends after this still reaches finishExit(), where m_exitSaved stops a
            // second signal.
            m_match.logShotsNotStored();
            finishExit();
        });
    }
    exitApplication();
}
