/*
 * Holds the registered certificate kinds in a list searched by type. Every text goes through of(),
 * which tries the certificate's own kind, then the fallback, then an empty kind, so the text
 * methods need no null check.
 */
#include "scoring_screen/certificate_kinds.h"

#include "data/tx_trainer_stages.h"

void CertificateKinds::add(CertificateKind kind)
{
    for (CertificateKind &known : m_kinds) {
        if (known.type == kind.type) {
            known = std::move(kind);
            return;
        }
    }
    // Appending may move the list's storage, so pointers from find() and references from of() must
    // not be kept across a registration.
    m_kinds.append(std::move(kind));
}

void CertificateKinds::addFallback(CertificateKind kind)
{
    // The name has to be copied before the next line moves `kind` away.
    m_fallback = kind.type.name;
    add(std::move(kind));
}

const CertificateKind *CertificateKinds::find(const CertificateType &type) const
{
    for (const CertificateKind &known : m_kinds) {
        if (known.type == type)
            return &known;
    }
    return nullptr;
}

const CertificateKind &CertificateKinds::of(const CertificateType &type) const
{
    if (const CertificateKind *own = find(type))
        return *own;
    if (m_fallback) {
        // The fallback is looked up by name on each call, so registering that name again also
        // changes what unknown types show.
        if (const CertificateKind *fallback = find(CertificateType{*m_fallback}))
            return *fallback;
    }
    // Static, so the returned reference outlives the call.
    static const CertificateKind kNone;
    return kNone;
}

QString CertificateKinds::title(const TXTrainerCertificate &certificate) const
{
    const QString &title = of(certificate.certificateType).title;
    if (!title.contains(QLatin1String("%1")))
        return title;
    return title.arg(TXTrainerStageExtension::displayName(certificate.stage).toUpper());
}

QString CertificateKinds::message(const TXTrainerCertificate &certificate) const
{
    const CertificateKind &kind = of(certificate.certificateType);
    // Calling an unset std::function would throw, hence the test.
    return kind.message ? kind.message(certificate) : QString();
}

std::optional<QString> CertificateKinds::nextStageInfo(const TXTrainerCertificate &certificate) const
{
    const CertificateKind &kind = of(certificate.certificateType);
    return kind.nextStage ? kind.nextStage(certificate) : std::nullopt;
}
