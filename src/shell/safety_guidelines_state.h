#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class ShellSettings;

// The state of the safety guidelines screen: the acceptance box unlocks once the rules card has
// been scrolled to 90 % of its range (or needs no scrolling at all); CONTINUE unlocks once the box
// is ticked, stores the acceptance without waiting, and asks for the player list in its place.
// Made by its factory in ShellStates.
class SafetyGuidelinesState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ShellStates")

    Q_PROPERTY(bool accepted READ accepted WRITE setAccepted NOTIFY acceptedChanged)
    Q_PROPERTY(bool hasScrolledToEnd READ hasScrolledToEnd NOTIFY hasScrolledToEndChanged)
    Q_PROPERTY(bool canContinue READ accepted NOTIFY acceptedChanged)

public:
    explicit SafetyGuidelinesState(ShellSettings *settings, QObject *parent = nullptr);

    bool accepted() const { return m_accepted; }
    bool hasScrolledToEnd() const { return m_hasScrolledToEnd; }

    // The rules card's scroll position changed: `offset` of `maxExtent` (both in pixels).
    Q_INVOKABLE void onScroll(double offset, double maxExtent);
    // The box changed; ignored while it is locked.
    Q_INVOKABLE void setAccepted(bool accepted);
    // CONTINUE: ignored until the box is ticked.
    Q_INVOKABLE void continuePressed();

signals:
    void acceptedChanged();
    void hasScrolledToEndChanged();
    // The screen is to be replaced (not covered) by the player list.
    void replaceWithPlayerList();

private:
    ShellSettings *m_settings;
    bool m_accepted = false;
    bool m_hasScrolledToEnd = false;
};
