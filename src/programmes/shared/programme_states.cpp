/*
 * Makes the certificate states that QML shows, answering null when there is no certificate to
 * show. Each state gets the view passed as `owner` for its parent and is deleted with it. The
 * sharing facility and the kinds are held by reference, so they must outlive this object.
 */
#include "programmes/shared/programme_states.h"

#include "programmes/shared/certificate_screen_state.h"
#include "programmes/shared/match_certificate_state.h"
#include "scoring_screen/match_completion.h"

#include <QJSEngine>

ProgrammeStates::ProgrammeStates(CertificateSharing &sharing, const CertificateKinds &kinds, QObject *parent)
    : QObject(parent), m_sharing(sharing), m_kinds(kinds)
{
}

MatchCertificateState *ProgrammeStates::createMatchCertificateState(QObject *owner, MatchCompletion *completion) const
{
    if (!completion)
        return nullptr;
    // The details are read once, here, so later changes in `completion` do not reach the texts;
    // the pointer goes along so that close() can reach it.
    auto *state = new MatchCertificateState({.shooterName = completion->certificateName(),
                                             .age = completion->certificateAge(),
                                             .modeLabel = completion->certificateModeLabel(),
                                             .scoreText = completion->certificateScoreText(),
                                             .matchStartTime = completion->certificateStartTime()},
                                            m_sharing, completion, owner);
    // Without this the QML engine could claim an object returned from an invokable call when it
    // has no parent.
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

bool ProgrammeStates::isEarnedCertificate(const QVariant &result) const
{
    return result.canConvert<EarnedCertificate>();
}

CertificateScreenState *ProgrammeStates::createEarnedCertificateState(QObject *owner, const QVariant &result) const
{
    // On a value that cannot be converted, value() would give a default-constructed certificate
    // instead of failing.
    if (!isEarnedCertificate(result))
        return nullptr;
    auto *state = new CertificateScreenState(result.value<EarnedCertificate>(), m_sharing, m_kinds, owner);
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}
