/*
 * Puts an access code guard behind a dialog: an entry is handed to the guard, and its verdict
 * becomes the outcome returned to the dialog. Along the way the error line and the field it
 * belongs to are updated as a pair. The guard alone knows whether a code is set, so setup and
 * later entries draw on the same state.
 */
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

void OperatorCodeState::setErrorText(const QString &text, Field field)
{
    // Clearing the text drops the field too, so no entry stays flagged without a message.
    if (text.isEmpty())
        field = Field::None;
    // The same text under another field still counts as a change, since both properties share one
    // signal.
    if (text == m_errorText && field == m_errorField)
        return;
    m_errorText = text;
    m_errorField = field;
    emit errorTextChanged();
}

OperatorCodeState::SubmitOutcome OperatorCodeState::submit(const QString &entered)
{
    if (!m_guard.isSet())
        return SubmitOutcome::NeedsSetup;
    switch (m_guard.check(entered)) {
    case AccessCodeGuard::Result::granted:
    case AccessCodeGuard::Result::created:
        setErrorText(QString(), Field::None);
        return SubmitOutcome::Granted;
    case AccessCodeGuard::Result::waiting:
        setErrorText(QStringLiteral("Wait %1 s before trying again").arg(waitSeconds()), Field::Entry);
        return SubmitOutcome::Waiting;
    case AccessCodeGuard::Result::damaged:
        setErrorText(AccessCodeGuard::damagedText(), Field::Entry);
        return SubmitOutcome::Damaged;
    case AccessCodeGuard::Result::wrong:
    case AccessCodeGuard::Result::malformed:
        break;
    }
    // The error line is left untouched here, because the dialog closes.
    if (m_onMiss == OnMiss::close)
        return SubmitOutcome::Refused;
    setErrorText(QStringLiteral("Wrong password"), Field::Entry);
    return SubmitOutcome::Wrong;
}

int OperatorCodeState::waitSeconds() const
{
    // Rounds up, so a wait still running never shows as 0: 1 ms gives 1, 1001 ms gives 2, and 0
    // stays 0.
    return int((m_guard.waitMs() + 999) / 1000);
}

OperatorCodeState::SubmitOutcome OperatorCodeState::setCode(const QString &entered, const QString &repeated)
{
    switch (m_guard.setCode(entered, repeated)) {
    case AccessCodeGuard::SetResult::stored:
        setErrorText(QString(), Field::None);
        // needsSetup is read from the guard, so its change has to be announced here, after the
        // code is stored.
        emit needsSetupChanged();
        return SubmitOutcome::CodeSet;
    // The first entry is judged first: a code of the wrong form is said under it, even where the
    // repetition differs from it as well; only a well-formed code can be repeated wrongly.
    case AccessCodeGuard::SetResult::mismatch:
        setErrorText(QStringLiteral("The two entries differ"), Field::RepeatCode);
        break;
    case AccessCodeGuard::SetResult::malformed:
        setErrorText(formText(), Field::NewCode);
        break;
    case AccessCodeGuard::SetResult::alreadySet:
        setErrorText(QStringLiteral("A code is already set"), Field::NewCode);
        break;
    }
    return SubmitOutcome::CodeNotSet;
}
