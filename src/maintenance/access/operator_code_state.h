#pragma once

#include "data/access_code_guard.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AttemptRecords;
class Clock;
class SettingsService;

// One of the operator's access dialogs over its code: until a code is set the dialog asks for a
// new one typed twice; then it compares what is typed, exactly, with the stored digest, and makes
// the next try wait after a miss.
class OperatorCodeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scoring screen's operator tools")
    Q_PROPERTY(bool needsSetup READ needsSetup NOTIFY changed)
    Q_PROPERTY(QString formText READ formText CONSTANT)
    Q_PROPERTY(QString setupError READ setupError NOTIFY changed)

public:
    OperatorCodeState(SettingsService &settings, Clock &clock, const OperatorCode &code,
                      AttemptRecords *records = nullptr, QObject *parent = nullptr);

    bool needsSetup() const { return !m_guard.isSet(); }
    QString formText() const;
    QString setupError() const { return m_setupError; }

    // "granted", "wrong", "waiting" (a try before the wait after a miss was over: nothing was
    // compared), "damaged" (the stored value is unreadable) or "setup" (no code is set yet).
    Q_INVOKABLE QString submit(const QString &entered);
    // Whole seconds until the next try is compared (0: now).
    Q_INVOKABLE int waitSeconds() const;
    // The first code, typed twice; false with setupError when it is not stored.
    Q_INVOKABLE bool setCode(const QString &entered, const QString &repeated);
    // What the user is told about a damaged code.
    Q_INVOKABLE QString damagedText() const { return AccessCodeGuard::damagedText(); }

signals:
    void changed();

private:
    AccessCodeGuard m_guard;
    QString m_setupError;
};
