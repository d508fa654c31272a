#include "maintenance/access/operator_code_state.h"

OperatorCodeState::OperatorCodeState(SettingsService &settings, Clock &clock, const OperatorCode &code, OnMiss onMiss,
                                     AttemptRecords *records, QObject *parent)
    : QObject(parent), m_guard(settings, clock, records, code), m_onMiss(onMiss)
{
}

QString OperatorCodeState::formText() const
{
    return QStringLiteral("The code is %1.").arg(QString::fromLatin1(m_guard.code().formText));
}

void OperatorCodeState::setErrorText(const QString &text)
{
    if (text == m_errorText)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

OperatorCodeState::SubmitOutcome OperatorCodeState::submit(const QString &entered)
{
    if (!m_guard.isSet())
        return SubmitOutcome::NeedsSetup;
    switch (m_guard.check(entered)) {
    case AccessCodeGuard::Result::granted:
    case AccessCodeGuard::Result::created:
        setErrorText(QString());
        return SubmitOutcome::Granted;
    case AccessCodeGuard::Result::waiting:
        setErrorText(QStringLiteral("Wait %1 s before trying again").arg(waitSeconds()));
        return SubmitOutcome::Waiting;
    case AccessCodeGuard::Result::damaged:
        setErrorText(AccessCodeGuard::damagedText());
        return SubmitOutcome::Damaged;
    case AccessCodeGuard::Result::wrong:
    case AccessCodeGuard::Result::malformed:
        break;
    }
    if (m_onMiss == OnMiss::close)
        return SubmitOutcome::Refused;
    setErrorText(QStringLiteral("Wrong password"));
    return SubmitOutcome::Wrong;
}

int OperatorCodeState::waitSeconds() const
{
    return int((m_guard.waitMs() + 999) / 1000);
}

OperatorCodeState::SubmitOutcome OperatorCodeState::setCode(const QString &entered, const QString &repeated)
{
    switch (m_guard.setCode(entered, repeated)) {
    case AccessCodeGuard::SetResult::stored:
        setErrorText(QString());
        emit needsSetupChanged();
        return SubmitOutcome::CodeSet;
    case AccessCodeGuard::SetResult::mismatch:
        setErrorText(QStringLiteral("The two entries differ"));
        break;
    case AccessCodeGuard::SetResult::malformed:
        setErrorText(formText());
        break;
    case AccessCodeGuard::SetResult::alreadySet:
        setErrorText(QStringLiteral("A code is already set"));
        break;
    }
    return SubmitOutcome::CodeNotSet;
}
