#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class CertificateKinds;
class CertificateScreenState;
class CertificateSharing;
class MatchCertificateState;
class MatchCompletion;

// The factories of the screens the programmes share, over the way a certificate is shared: the
// certificate of an ordinary match, and one a programme's session earned (shown by the kinds the
// programmes registered). Each programme's own
// screens come with its registration (ProgrammeScreens). A state made for `owner` (the view that
// shows it) lives as long as the view.
class ProgrammeStates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")
    Q_MOC_INCLUDE("programmes/shared/match_certificate_state.h")
    Q_MOC_INCLUDE("programmes/shared/certificate_screen_state.h")
    Q_MOC_INCLUDE("scoring_screen/match_completion.h")

public:
    ProgrammeStates(CertificateSharing &sharing, const CertificateKinds &kinds, QObject *parent = nullptr);

    // The certificate the match-complete view of a scoring screen opened, as it stands now; null
    // without one.
    Q_INVOKABLE MatchCertificateState *createMatchCertificateState(QObject *owner, MatchCompletion *completion) const;
    // A programme's result that is a certificate earned by the session just shot (the olympic
    // certificates), and its certificate screen; null for any other result.
    Q_INVOKABLE bool isEarnedCertificate(const QVariant &result) const;
    Q_INVOKABLE CertificateScreenState *createEarnedCertificateState(QObject *owner, const QVariant &result) const;

private:
    CertificateSharing &m_sharing;
    const CertificateKinds &m_kinds;
};
