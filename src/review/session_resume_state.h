#pragma once

#include "data/enums.h"
#include "data/match_config.h"
#include "data/player.h"
#include "data/session.h"
#include "review/session_card_model.h"
#include "review/session_review_state.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class SessionArchive;

// The session list of one player and one mode: the unfinished sessions (to resume) and the
// finished ones (to review), the deletion of one session after a confirmation, and the clean-up
// of every session of the mode in which no shot was fired. Its events go to the session log.
//
// A failed load or delete is logged and shown as a red notice; the list keeps what it held. After
// every wait an operation checks that the list is still shown and otherwise ends quietly.
class SessionResumeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root's review states")

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(SessionCardModel *inProgress READ inProgress CONSTANT)
    Q_PROPERTY(SessionCardModel *completed READ completed CONSTANT)
    // The one confirmation on show: a single delete or the clean-up.
    Q_PROPERTY(bool confirmOpen READ confirmOpen NOTIFY confirmChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY confirmChanged)
    Q_PROPERTY(QString confirmText READ confirmText NOTIFY confirmChanged)
    Q_PROPERTY(QString confirmAction READ confirmAction NOTIFY confirmChanged)
    // The progress dialog of the clean-up's deletes.
    Q_PROPERTY(bool cleaning READ cleaning NOTIFY cleaningChanged)

public:
    // The notices' colours: red for a failure, green for a success, orange for a warning.
    enum class NoticeTone { Error, Success, Warning };
    Q_ENUM(NoticeTone)

    struct Services
    {
        SessionArchive *archive = nullptr;
        // What an opened review makes its export actions over; a review opened without it has none.
        std::optional<ReviewExports::Setup> exports;
        // The way from a review into the session's focus analysis; none: the review cannot open it.
        const FocusAnalysisOpener *focusAnalysis = nullptr;
    };

    // Starts loading at once.
    SessionResumeState(Services services, std::optional<Player> player, MatchMode mode, QObject *parent = nullptr);
    ~SessionResumeState() override;

    QString title() const;
    bool loading() const { return m_loading; }
    SessionCardModel *inProgress() const { return m_inProgress; }
    SessionCardModel *completed() const { return m_completed; }
    bool confirmOpen() const { return m_confirm != nullptr; }
    QString confirmTitle() const { return m_confirmTitle; }
    QString confirmText() const { return m_confirmText; }
    QString confirmAction() const { return m_confirmAction; }
    bool cleaning() const { return m_cleaning; }
    QString playerId() const { return m_player ? m_player->id : QString(); }
    MatchMode mode() const { return m_mode; }

    // The refresh action.
    Q_INVOKABLE void loadAllSessions();
    // The delete button of a card: asks first.
    Q_INVOKABLE void deleteSession(const QString &sessionId);
    // "Clean Empty Sessions" and "CLEAN EMPTY".
    Q_INVOKABLE void cleanEmptySessions();
    // The confirmation's answer; closing it any other way is false.
    Q_INVOKABLE void answerConfirm(bool confirmed);
    // "Resume Session": the scoring screen is to take the list's place with this session.
    Q_INVOKABLE void resumeSession(const QString &sessionId);
    // "View Details": the review of a session, owned by `owner` (the view that shows it).
    Q_INVOKABLE SessionReviewState *openReview(const QString &sessionId, QObject *owner);

    // A loaded session, and the preset that resumes it.
    std::optional<Session> session(const QString &sessionId) const;
    std::optional<MatchConfig> resumeConfig(const QString &sessionId) const;

    QCoro::Task<> load();
    QCoro::Task<> clean();

signals:
    void loadingChanged();
    void confirmChanged();
    void cleaningChanged();
    void notice(const QString &text, SessionResumeState::NoticeTone tone);
    // The session to resume on the scoring screen, in place of the list.
    void resumeRequested(const QString &sessionId);

private:
    class Question;

    void setLoading(bool loading);
    void setCleaning(bool cleaning);
    void setSessions(const QList<Session> &sessions);
    // Opens the confirmation and completes with its answer.
    QCoro::Task<bool> ask(QString title, QString text, QString action);

    static QCoro::Task<> runLoad(SessionResumeState *self, std::shared_ptr<bool> shown);
    static QCoro::Task<> runDelete(SessionResumeState *self, std::shared_ptr<bool> shown, QString sessionId);
    static QCoro::Task<> runClean(SessionResumeState *self, std::shared_ptr<bool> shown);

    Services m_services;
    std::optional<Player> m_player;
    MatchMode m_mode;
    bool m_loading = true;
    bool m_cleaning = false;
    SessionCardModel *m_inProgress;
    SessionCardModel *m_completed;
    QList<Session> m_sessions;
    std::shared_ptr<Question> m_confirm;
    QString m_confirmTitle;
    QString m_confirmText;
    QString m_confirmAction;
    std::shared_ptr<bool> m_shown = std::make_shared<bool>(true);
};
