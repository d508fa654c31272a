#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <vector>

class QQuickItem;

// One screen of a programme or simulation as its registration names it: the view (a QML file of
// the programme's module), the view's required property that takes its state, and how that state
// is made for the value the screen is opened with (a player, a result, a certificate), with
// `owner` as its parent; null when it cannot be made for that value.
struct ProgrammeScreen
{
    QUrl view;
    QByteArray stateProperty;
    std::function<QObject *(const QVariant &argument, QObject *owner)> state;
    // For a screen that shows a programme's result: the type of that result, which the scoring
    // screen hands on; invalid for every other screen.
    QMetaType result;
};

// A programme's card on the academy hub, as its registration adds it beside the screen the card
// opens: the section and place it takes there, its title, icon (a name of the Icons table) and
// description. Whether a card is ready (opens its screen) is the hub's rule for the player.
struct ProgrammeCard
{
    enum class Section { training, competition };

    // The registered screen a chosen card opens (with the player); also the card's key.
    QString screen;
    Section section = Section::training;
    // Its place in its section: the lower first.
    int order = 0;
    QString title;
    QString iconName;
    QString description;
};

// The screens the programmes and simulations register by name (each in its own registration, in
// the composition root), for the window's one step that opens any of them. The window knows no
// programme: it asks this registry for a screen's view and initial properties, pushes the view,
// and hands it back here (`adopt`), which gives the view its state and turns their requests into
// this registry's signals. A registered screen keeps this contract:
// - its view's `backRequested()`: the screen beneath returns;
// - its state's `launchRequested(QVariant launch)`: the scoring screen takes its place;
// - its state's `screenRequested(QString name, QVariant argument)`: another registered screen
//   opens on top of it.
// A programme's result that the scoring screen hands on opens the screen registered for its type
// in the scoring screen's place.
class ProgrammeScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the programmes' registrations")
    Q_MOC_INCLUDE(<QQuickItem>)

public:
    using QObject::QObject;

    // Registers `screen` as `name`; a later registration of the same name replaces it.
    void add(const QString &name, ProgrammeScreen screen);
    bool has(const QString &name) const { return m_screens.count(name) > 0; }
    // Adds a programme's card on the academy hub; a later card for the same screen replaces it.
    void addCard(ProgrammeCard card);
    // The cards of `section`, in their order (the earlier registration first on a tie).
    QList<ProgrammeCard> cards(ProgrammeCard::Section section) const;

    // The view of `name` as the navigator takes it (the URL's text); empty for an unknown name.
    Q_INVOKABLE QString view(const QString &name) const;
    // The initial properties of a new view of `name` opened for `argument`: its state under the
    // view's state property, owned by `owner` (an item of the window's engine) until `adopt`.
    // Empty when there is no such screen or its state cannot be made for `argument`.
    Q_INVOKABLE QVariantMap properties(const QString &name, const QVariant &argument, QObject *owner);
    // `view`, made from `properties`, takes its state: the state lives as long as the view, and
    // their requests come out of this registry's signals. A null view (the push failed) lets the
    // state go.
    Q_INVOKABLE void adopt(QQuickItem *view, const QVariantMap &properties);
    // The screen registered for a programme's result; empty when none is.
    Q_INVOKABLE QString resultScreen(const QVariant &result) const;

signals:
    // A registered screen's requests, with its view.
    void backRequested(QQuickItem *view);
    void launchRequested(QQuickItem *view, const QVariant &launch);
    void screenRequested(const QString &name, const QVariant &argument);

private slots:
    void viewBack();
    void stateLaunch(const QVariant &launch);
    void stateOpen(const QString &name, const QVariant &argument);

private:
    std::map<QString, ProgrammeScreen> m_screens;
    QList<ProgrammeCard> m_cards;
    // The states `properties` made that no view has taken yet.
    std::vector<QPointer<QObject>> m_pending;
};
