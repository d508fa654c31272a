#pragma once

#include "data/player.h"
#include "players/player_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class Clock;
class PinAttemptLimiter;
class PlayerDirectory;

// The merge wizard: choose another player, prove the right to remove it with its PIN, read what
// will move, confirm, and the stored merge (one transaction) folds it into the kept player. Made
// by PlayerStates; the view closes when `finished` is sent and the opener reads mergedPlayer.
//
// Wrong PINs count per player like every PIN dialog of the player screens, with the same wait.
class ProfileMergeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by PlayerStates")

    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The players that may be folded into the kept one, most recently active first.
    Q_PROPERTY(PlayerListModel *candidates READ candidates CONSTANT)
    Q_PROPERTY(QString keptName READ keptName CONSTANT)
    Q_PROPERTY(QString selectHeading READ selectHeading CONSTANT)
    Q_PROPERTY(QString pinError READ pinError NOTIFY pinErrorChanged)
    Q_PROPERTY(bool obscurePin READ obscurePin NOTIFY obscurePinChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    // The chosen player, and the kept and chosen columns of the preview: name, photo source,
    // category line, current event's long name, "Sessions", "Best", "Average", and "n event(s)"
    // or empty.
    Q_PROPERTY(QStringList selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(bool selectedIsMale READ selectedIsMale NOTIFY selectedChanged)
    Q_PROPERTY(QStringList keptColumn READ keptColumn NOTIFY selectedChanged)
    Q_PROPERTY(bool keptIsMale READ keptIsMale CONSTANT)
    Q_PROPERTY(QStringList effects READ effects NOTIFY selectedChanged)
    Q_PROPERTY(QString doneText READ doneText NOTIFY selectedChanged)

public:
    enum class Step { SelectPlayer, VerifyPin, Preview, Merging, Done };
    Q_ENUM(Step)

    struct Services
    {
        PlayerDirectory *directory = nullptr;
        Clock *clock = nullptr;
        PinAttemptLimiter *limiter = nullptr;
    };

    // Starts loading the candidates.
    ProfileMergeState(Services services, Player kept, QObject *parent = nullptr);
    ~ProfileMergeState() override;

    Step step() const { return m_step; }
    bool loading() const { return m_loading; }
    PlayerListModel *candidates() const { return m_candidates; }
    QString keptName() const { return m_kept.name; }
    QString selectHeading() const { return QStringLiteral("Select a player to merge into ") + m_kept.name; }
    QString pinError() const { return m_pinError; }
    bool obscurePin() const { return m_obscurePin; }
    bool checking() const { return m_checking; }
    QStringList selected() const;
    bool selectedIsMale() const { return m_selected && m_selected->isMale; }
    QStringList keptColumn() const;
    bool keptIsMale() const { return m_kept.isMale; }
    QStringList effects() const;
    QString doneText() const;
    // The kept player as read again after the merge; nothing before, or when it could not be read.
    const std::optional<Player> &mergedPlayer() const { return m_mergedPlayer; }

    // The events the merge adds to the kept player, in the order the preview lists them.
    static QList<EventType> newEvents(const Player &kept, const Player &merged);
    // The lines of "What will happen".
    static QStringList effectLines(const Player &kept, const Player &merged);

    Q_INVOKABLE void selectCandidate(int index);
    // "Back" on the PIN page.
    Q_INVOKABLE void back();
    Q_INVOKABLE void toggleObscurePin();
    // "Verify" or Enter: the text exactly as typed.
    Q_INVOKABLE void verifyPin(const QString &text);
    // "Cancel" on the preview.
    Q_INVOKABLE void cancelPreview();
    Q_INVOKABLE void confirmMerge();
    // "Done".
    Q_INVOKABLE void finish();

signals:
    void stepChanged();
    void loadingChanged();
    void pinErrorChanged();
    void obscurePinChanged();
    void checkingChanged();
    void selectedChanged();
    void notice(const QString &text, bool isError);
    // "Done": the view closes; mergedPlayer is the result.
    void finished();

private:
    void setStep(Step step);
    void setPinError(const QString &error);
    void setChecking(bool checking);
    QStringList column(const Player &player) const;

    static QCoro::Task<> runLoad(ProfileMergeState *self, std::shared_ptr<bool> shown);
    static QCoro::Task<> runVerify(ProfileMergeState *self, std::shared_ptr<bool> shown, QString text);
    static QCoro::Task<> runMerge(ProfileMergeState *self, std::shared_ptr<bool> shown);

    Services m_services;
    Player m_kept;
    Step m_step = Step::SelectPlayer;
    bool m_loading = true;
    PlayerListModel *m_candidates;
    std::optional<Player> m_selected;
    QString m_pinError;
    bool m_obscurePin = true;
    bool m_checking = false;
    std::optional<Player> m_mergedPlayer;
    std::shared_ptr<bool> m_shown = std::make_shared<bool>(true);
};
