#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The scoring screen's "finals and three positions" fields. The finals controllers and their
// subscriptions join with the finals wiring.
class FinalsAndThreePositions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    Q_PROPERTY(bool is3PEvent READ is3PEvent NOTIFY is3PEventChanged)
    Q_PROPERTY(bool is3PFinals READ is3PFinals NOTIFY is3PFinalsChanged)
    Q_PROPERTY(bool show3PSightingPrompt READ show3PSightingPrompt NOTIFY show3PSightingPromptChanged)

public:
    using QObject::QObject;

    bool is3PEvent() const { return m_is3PEvent; }
    bool is3PFinals() const { return m_is3PFinals; }
    void setIs3PFinals(bool on)
    {
        if (m_is3PFinals == on)
            return;
        m_is3PFinals = on;
        emit is3PFinalsChanged();
    }
    bool show3PSightingPrompt() const { return m_show3PSightingPrompt; }

signals:
    void is3PEventChanged();
    void is3PFinalsChanged();
    void show3PSightingPromptChanged();

private:
    bool m_is3PEvent = false;
    bool m_is3PFinals = false;
    bool m_show3PSightingPrompt = false;
};
