#pragma once

#include "maintenance/simulator/dev_shot_simulator.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The simulator's sheet ("Virtual Shot Injector"): Manual or Target Score, the fields with their
// defaults from the shots that remain, the rings a target score may use, the delay, and "Fire",
// which checks the input and hands a run to the simulator (`fired`) or says what is wrong.
class DevToolSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scoring screen's operator tools")
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(QString shotsText MEMBER m_shotsText NOTIFY changed)
    Q_PROPERTY(QString minText MEMBER m_minText NOTIFY changed)
    Q_PROPERTY(QString maxText MEMBER m_maxText NOTIFY changed)
    Q_PROPERTY(QString targetText MEMBER m_targetText NOTIFY changed)
    Q_PROPERTY(int targetShotCount READ targetShotCount CONSTANT)
    Q_PROPERTY(QVariantList rings READ rings NOTIFY changed)
    Q_PROPERTY(QStringList delayLabels READ delayLabels CONSTANT)
    Q_PROPERTY(int delayIndex MEMBER m_delayIndex NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    enum Mode { manual = 0, targetScore = 1 };
    Q_ENUM(Mode)

    explicit DevToolSheetState(int shotsRemaining, QObject *parent = nullptr);

    int mode() const { return m_mode; }
    void setMode(int mode);
    int targetShotCount() const { return m_targetCount; }
    QVariantList rings() const;
    QStringList delayLabels() const;
    QString errorText() const { return m_errorText; }
    Q_INVOKABLE void toggleRing(int ring);
    // The delay chosen, in whole milliseconds (an empty choice counts as one second).
    int delayMs() const;

    // Checks the input; on success emits fired with the run (the sheet then closes), else sets
    // the error text. `dice` makes the target-score plan.
    Q_INVOKABLE void fire();
    void setDice(RandomSource *dice) { m_dice = dice; }

signals:
    void changed();
    void fired(const DevShotSimulator::Run &run);
    // A run was handed on: the sheet closes.
    void started();

private:
    void setError(const QString &text);

    int m_mode = manual;
    QString m_shotsText;
    QString m_minText = QStringLiteral("7.0");
    QString m_maxText = QStringLiteral("10.9");
    QString m_targetText;
    int m_targetCount = 60;
    // Rings 10, 9, 8 and 7, in this order.
    bool m_ringOn[4] = {true, true, false, false};
    int m_delayIndex = 1;
    QString m_errorText;
    RandomSource *m_dice = nullptr;
};
