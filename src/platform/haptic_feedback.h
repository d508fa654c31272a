#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// The platform's haptic feedback: short impulses felt through a phone's vibration motor. A desktop
// has none, so the application's feedback does nothing; tests hand in the recording one.
class HapticFeedback
{
public:
    virtual ~HapticFeedback() = default;
    virtual void mediumImpact() {}
    virtual void heavyImpact() {}

    // The desktop's feedback: nothing to feel.
    static HapticFeedback &none()
    {
        static HapticFeedback feedback;
        return feedback;
    }
};

// Feedback for tests: records each impulse by name ("mediumImpact", "heavyImpact"), in order, and
// can be told to fail.
class RecordingHapticFeedback final : public HapticFeedback
{
public:
    void mediumImpact() override { record(QStringLiteral("mediumImpact")); }
    void heavyImpact() override { record(QStringLiteral("heavyImpact")); }

    QStringList calls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    // Every impulse throws this text until cleared with an empty one.
    void setFailure(const QString &error) { m_failure = error; }

private:
    void record(const QString &call)
    {
        if (!m_failure.isEmpty())
            throw std::runtime_error(m_failure.toStdString());
        m_calls << call;
    }

    QStringList m_calls;
    QString m_failure;
};
