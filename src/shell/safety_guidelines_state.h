#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class ShellSettings;

// The state of the safety guidelines screen: the acceptance box unlocks once the rules card has
// been scrolled to 90 % of its range (or needs no scrolling at all); CONTINUE unlocks once the box
// is ticked, stores the acceptance, and asks for the player list in its place; an acceptance that
// could not be stored is said first (storeFailed), since the guidelines then show again at the
// next start.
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
    static constexpr const char *kStoreFailedText =
        "Your acceptance could not be saved, so the safety guidelines will be shown again at the next start. "
        "Free some space on the disk or make the Tarvex settings file writable.";

    explicit SafetyGuidelinesState(ShellSettings *settings, QObject *parent = nullptr);

    bool accepted() const { return m_accepted; }
    bool hasScrolledToEnd() const { return m_hasScrolledToEnd; }

    // The rules card's scroll position changed: `offset` of `maxExtent` (both in pixels).
    Q_INVOKABLE void onScroll(double offset, double maxExtent);
    // The box changed; ignored while it is locked.
    Q_INVOKABLE void setAccepted(bool accepted);
    // CONTINUE: ignored until the box is ticked, and once pressed.
    Q_INVOKABLE void continuePressed();

signals:
    void acceptedChanged();
    void hasScrolledToEndChanged();
    // The screen is to be replaced (not covered) by the player list.
    void replaceWithPlayerList();
    // The acceptance could not be stored: what the user is told, just before replaceWithPlayerList.
    void storeFailed(const QString &text);

private:
    static QCoro::Task<> storeAndContinue(SafetyGuidelinesState *state, ShellSettings *settings);

    ShellSettings *m_settings;
    bool m_accepted = false;
    bool m_hasScrolledToEnd = false;
    bool m_continuing = false;
};
