// The screens the programmes register for the window: a view takes the state made for the value it
// opens with and lives with it; the view's back and the state's requests come out of the registry
// with that view; a result finds its screen by its type; a state that no view took is let go.

#include "scoring_screen/programme_screens.h"

#include <QPoint>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

// Follows a registry of screens through one view's whole life. A registered maker builds a state
// for the opening value, properties() wraps that state in a map, and adopt() moves it from the
// holder to the view. From then on, signals raised by the view or its state come out of the
// registry. adopt() needs the map that properties() returned, so the two calls go in that order.
// Lookups that find nothing are checked first, and the path is run again at the end with a null
// view.
TEST(ProgrammeScreens, AViewTakesItsStateAndTheirRequestsComeOutWithTheView)
{
    QQmlEngine engine;
    QQmlComponent stateKind(&engine);
    stateKind.setData("import QtQml\n"
                      "QtObject { signal launchRequested(var launch); signal screenRequested(string name, var argument) }",
                      QUrl());
    QQmlComponent viewKind(&engine);
    viewKind.setData("import QtQuick\nItem { signal backRequested() }", QUrl());
    ASSERT_TRUE(stateKind.isReady() && viewKind.isReady()) << stateKind.errorString().toStdString();

    ProgrammeScreens screens;
    QObject holder;
    QVariant madeFor;
    screens.add(QStringLiteral("stage"), {.view = QUrl(QStringLiteral("qrc:/Tarvex/Stage.qml")),
                                          .stateProperty = "stageState",
                                          .state = [&](const QVariant &player, QObject *owner) -> QObject * {
                                              // An invalid value makes no state, and properties()
                                              // answers that with an empty map, which tells the
                                              // caller that there is no screen to open.
                                              if (!player.isValid())
                                                  return nullptr;
                                              madeFor = player;
                                              QObject *state = stateKind.create();
                                              // The QObject parent owns the state between
                                              // properties() and adopt(), so the holder would
                                              // delete it if no view ever came.
                                              state->setParent(owner);
                                              return state;
                                          }});
    screens.add(QStringLiteral("stageResult"), {.view = QUrl(QStringLiteral("qrc:/Tarvex/Result.qml")),
                                                .stateProperty = "result",
                                                .state = [](const QVariant &, QObject *) -> QObject * { return nullptr; },
                                                .result = QMetaType::fromType<QPoint>()});

    EXPECT_EQ(screens.view(QStringLiteral("stage")), QStringLiteral("qrc:/Tarvex/Stage.qml"));
    EXPECT_TRUE(screens.view(QStringLiteral("nothing")).isEmpty());
    EXPECT_TRUE(screens.properties(QStringLiteral("nothing"), 1, &holder).isEmpty());
    EXPECT_TRUE(screens.properties(QStringLiteral("stage"), QVariant(), &holder).isEmpty()) << "no state, no screen";
    EXPECT_EQ(screens.resultScreen(QVariant::fromValue(QPoint(1, 2))), QStringLiteral("stageResult"));
    EXPECT_EQ(screens.resultScreen(QVariant(3)), QString());
    EXPECT_EQ(screens.resultScreen(QVariant()), QString());

    QVariantMap properties = screens.properties(QStringLiteral("stage"), QStringLiteral("Ada"), &holder);
    ASSERT_EQ(properties.keys(), QStringList{QStringLiteral("stageState")});
    EXPECT_EQ(madeFor, QVariant(QStringLiteral("Ada")));
    // A QPointer turns null when its object is destroyed, so the checks below can see the deletion
    // without touching freed memory.
    QPointer<QObject> state = properties.value(QStringLiteral("stageState")).value<QObject *>();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->parent(), &holder) << "held by its owner until its view takes it";
    std::unique_ptr<QObject> made(viewKind.create());
    auto *view = qobject_cast<QQuickItem *>(made.get());
    ASSERT_TRUE(view);
    screens.adopt(view, properties);
    EXPECT_EQ(state->parent(), view);

    QSignalSpy back(&screens, &ProgrammeScreens::backRequested);
    QSignalSpy launch(&screens, &ProgrammeScreens::launchRequested);
    QSignalSpy open(&screens, &ProgrammeScreens::screenRequested);
    // These signals are declared in QML and have no C++ member to emit, so they are raised by name
    // through the meta-object.
    QMetaObject::invokeMethod(view, "backRequested");
    QMetaObject::invokeMethod(state, "launchRequested", Q_ARG(QVariant, QVariant(7)));
    QMetaObject::invokeMethod(state, "screenRequested", Q_ARG(QString, QStringLiteral("stageResult")), Q_ARG(QVariant, QVariant(8)));
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0][0].value<QQuickItem *>(), view);
    ASSERT_EQ(launch.size(), 1);
    EXPECT_EQ(launch[0][0].value<QQuickItem *>(), view);
    EXPECT_EQ(launch[0][1], QVariant(7));
    ASSERT_EQ(open.size(), 1);
    // Unlike the back and launch requests, this one does not lead with the view: its first
    // argument is the name of the screen to open.
    EXPECT_EQ(open[0][0].toString(), QStringLiteral("stageResult"));
    EXPECT_EQ(open[0][1], QVariant(8));

    made.reset();
    EXPECT_TRUE(state.isNull()) << "the state lives as long as its view";

    // The view could not be made: the state made for it goes.
    properties = screens.properties(QStringLiteral("stage"), QStringLiteral("Bo"), &holder);
    state = properties.value(QStringLiteral("stageState")).value<QObject *>();
    ASSERT_TRUE(state);
    // No event loop turn lies between this call and the check, so adopt() has to delete the state
    // at once. A deleteLater() would leave the pointer set.
    screens.adopt(nullptr, properties);
    EXPECT_TRUE(state.isNull());
}
