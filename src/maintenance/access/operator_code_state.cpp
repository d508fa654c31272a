#include "maintenance/access/operator_code_state.h"

OperatorCodeState::OperatorCodeState(SettingsService &settings, Clock &clock, const OperatorCode &code,
                                     AttemptRecords *records, QObject *parent)
    : QObject(parent), m_guard(settings, clock, records, code)
{
}

QString OperatorCodeState::formText() const
{
    return QStringLiteral("The code is %1.").arg(QString::fromLatin1(m_guard.code().formText));
}

QString OperatorCodeState::submit(const QString &entered)
{
    if (!m_guard.isSet())
        return QStringLiteral("setup");
    switch (m_guard.check(entered)) {
    case AccessCodeGuard::Result::granted:
    case AccessCodeGuard::Result::created:
        return QStringLiteral("granted");
    case AccessCodeGuard::Result::waiting:
        return QStringLiteral("waiting");
    case AccessCodeGuard::Result::damaged:
        return QStringLiteral("damaged");
    default:
        return QStringLiteral("wrong");
    }
}

int OperatorCodeState::waitSeconds() const
{
    return int((m_guard.waitMs() + 999) / 1000);
}

bool OperatorCodeState::setCode(const QString &entered, const QString &repeated)
{
    switch (m_guard.setCode(entered, repeated)) {
    case AccessCodeGuard::SetResult::stored:
        m_setupError.clear();
        emit changed();
        return true;
    case AccessCodeGuard::SetResult::mismatch:
        m_setupError = QStringLiteral("The two entries differ");
        break;
    case AccessCodeGuard::SetResult::malformed:
        m_setupError = formText();
        break;
    case AccessCodeGuard::SetResult::alreadySet:
        m_setupError = QStringLiteral("A code is already set");
        break;
    }
    emit changed();
    return false;
}
