#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class MatchFlow;
class TimerHandle;

// The scoring screen's ways out that end the application: Exit (the exit confirmation's), the
// window's close and a request to end from outside the window (SIGTERM, SIGINT). Each saves the
// session first (MatchFlow::saveOnLeaving, each of its writes bounded by the saver) and then asks
// the application to end (exitRequested()), once, however many ways were taken.
//
// While the session's saves fail, leaving loses the shots not stored: the window's close then
// asks the exit confirmation (exitQuestionRequested()) and ends nothing, unless an exit is under
// way or the screen is leaving another way (the mode change, its disposal), when it goes the way
// of Exit. A request from outside asks nothing: it ends when the save has, or after
// kEndRequestSaveMs, logging what the save could not store.
class ScreenExit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The screen's exit belongs to the scoring screen's state")
    Q_PROPERTY(bool exiting READ exiting NOTIFY exitingChanged)

public:
    // How long a request to end from outside waits for the session's last save: one session write
    // and its resume record, each bounded by the saver's own limit.
    static constexpr int kEndRequestSaveMs = 10000;

    // `match` must outlive this object.
    explicit ScreenExit(MatchFlow &match, QObject *parent = nullptr);
    ~ScreenExit() override;

    // "Exit" of the exit confirmation: saves the match, waits for the save, then asks the
    // application to end. Never throws; a second call while it runs does nothing.
    Q_INVOKABLE void exitApplication();
    bool exiting() const { return m_exiting; }
    // The exit's save is over and the application was asked to end.
    bool exitSaved() const { return m_exitSaved; }
    // The window's close: the exit confirmation while the saves fail (see above), else Exit.
    void answerWindowClose();
    // A request to end from outside, which no one is there to answer: no question, one last save,
    // and the end when it has ended or after kEndRequestSaveMs, whichever comes first.
    void answerEndRequest();
    // The screen is leaving another way (the mode change, its disposal), or stays after all.
    void setLeavingOtherwise(bool leaving) { m_leavingOtherwise = leaving; }

signals:
    void exitingChanged();
    // The session is saved (or its save failed and was logged): the application may end now.
    void exitRequested();
    // The window's close asks the exit confirmation (the session's saves fail).
    void exitQuestionRequested();

private:
    QCoro::Task<> exitAfterSave();
    // The exit's end, once: the application is asked to end.
    void finishExit();

    MatchFlow &m_match;
    bool m_exiting = false;
    bool m_exitSaved = false;
    bool m_leavingOtherwise = false;
    // The limit of a request to end from outside on the exit's save.
    std::unique_ptr<TimerHandle> m_exitLimit;
};
