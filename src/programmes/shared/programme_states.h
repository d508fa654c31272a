#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class CatchMeScreenState;
class CatchMeService;
class CertificateScreenState;
class CertificateSharing;
class MatchCertificateState;
class MatchCompletion;
class TXSpreadScreenState;
class TXSpreadService;

// The factories of the screens the programmes share, over the services the composition root made
// (the same ones the scoring screen's programmes run on) and the way a certificate is shared: the
// certificate of an ordinary match, and one a programme's session earned. Each programme's own
// screens come with its registration (ProgrammeScreens). A state made for `owner` (the view that
// shows it) lives as long as the view and starts loading at once.
class ProgrammeStates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")
    Q_MOC_INCLUDE("programmes/tx_spread/tx_spread_screen_state.h")
    Q_MOC_INCLUDE("programmes/rediz_id/catch_me_screen_state.h")
    Q_MOC_INCLUDE("programmes/shared/match_certificate_state.h")
    Q_MOC_INCLUDE("programmes/shared/certificate_screen_state.h")
    Q_MOC_INCLUDE("scoring_screen/match_completion.h")

public:
    struct Services
    {
        TXSpreadService &txSpread;
        CatchMeService &catchMe;
        CertificateSharing &sharing;
    };

    explicit ProgrammeStates(Services services, QObject *parent = nullptr);

    // The programmes are shot on 10 m air pistol and air rifle: offered to players of those events.
    Q_INVOKABLE bool programmesAvailable(const QVariant &player) const;
    // The stage screens for a player (a player value, as the views carry it); null without one.
    // The window opens them as their programmes registered them (ProgrammeScreens); these are
    // for the stage screens' own tests.
    TXSpreadScreenState *createTXSpreadScreenState(QObject *owner, const QVariant &player) const;
    CatchMeScreenState *createCatchMeScreenState(QObject *owner, const QVariant &player) const;
    // The certificate the match-complete view of a scoring screen opened, as it stands now; null
    // without one.
    Q_INVOKABLE MatchCertificateState *createMatchCertificateState(QObject *owner, MatchCompletion *completion) const;
    // A programme's result that is a certificate earned by the session just shot (the olympic
    // certificates), and its certificate screen; null for any other result.
    Q_INVOKABLE bool isEarnedCertificate(const QVariant &result) const;
    Q_INVOKABLE CertificateScreenState *createEarnedCertificateState(QObject *owner, const QVariant &result) const;

private:
    Services m_services;
};
