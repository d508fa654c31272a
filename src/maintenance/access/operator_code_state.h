#pragma once

#include "data/access_code_guard.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AttemptRecords;
class Clock;
class SettingsService;

// One of the operator's access dialogs over its code: until a code is set the dialog asks for a
// new one typed twice; then it compares what is typed, exactly, with the stored digest, and makes
// the next try wait after a miss. Each entry ends in an outcome the dialog only reacts to; the
// line the dialog shows is `errorText`, under the entry `errorField` names.
class OperatorCodeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scoring screen's operator tools")
    Q_PROPERTY(bool needsSetup READ needsSetup NOTIFY needsSetupChanged)
    Q_PROPERTY(QString formText READ formText CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(Field errorField READ errorField NOTIFY errorTextChanged)

public:
    // What a miss does to the dialog: it closes and its opener says so, or it stays open with
    // "Wrong password" under an emptied field.
    enum class OnMiss { close, retry };

    enum class SubmitOutcome {
        Granted,      // the code matched: the dialog closes and grants
        Refused,      // a miss, and the dialog closes: its opener tells the operator
        Wrong,        // a miss told under the field, which is emptied; the dialog stays open
        Waiting,      // a try before the wait after a miss was over: nothing was compared
        Damaged,      // the stored code cannot be read: every entry is refused
        NeedsSetup,   // no code is set yet: nothing was compared
        CodeSet,      // the first code is stored: the dialog now asks for it
        CodeNotSet,   // the new code was not stored (errorText says why)
    };
    Q_ENUM(SubmitOutcome)

    // The entry an error is about: the code asked for, or the new code or its repetition.
    enum class Field { None, Entry, NewCode, RepeatCode };
    Q_ENUM(Field)

    OperatorCodeState(SettingsService &settings, Clock &clock, const OperatorCode &code, OnMiss onMiss,
                      AttemptRecords *records = nullptr, QObject *parent = nullptr);

    bool needsSetup() const { return !m_guard.isSet(); }
    QString formText() const;
    QString errorText() const { return m_errorText; }
    Field errorField() const { return m_errorField; }

    // Compares an entry with the code.
    Q_INVOKABLE SubmitOutcome submit(const QString &entered);
    // The first code, typed twice.
    Q_INVOKABLE SubmitOutcome setCode(const QString &entered, const QString &repeated);
    // Whole seconds until the next try is compared (0: now).
    int waitSeconds() const;

signals:
    void needsSetupChanged();
    void errorTextChanged();

private:
    void setErrorText(const QString &text, Field field);

    AccessCodeGuard m_guard;
    OnMiss m_onMiss;
    QString m_errorText;
    Field m_errorField = Field::None;
};
