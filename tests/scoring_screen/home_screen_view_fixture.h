#pragma once

// The scoring screen's whole view over a real screen state in a window as the application holds
// it, with the helpers its tests share. Any QML warning fails a test; with TARVEX_SCREENSHOT_DIR
// set, each screen is photographed there.

#include "scoring_screen/home_screen_state.h"

#include "screen_services.h"

#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "link/tcp_link_transport.h"
#include "match/match_flow.h"
#include "platform/host_battery.h"
#include "scoring_screen/score_sheet.h"
#include "scoring_screen/screen_layout.h"
#include "scoring_screen/training_and_lanes.h"
#include "target/rapid_fire_layout_state.h"
#include "target/series_grid_model.h"
#include "target/target_display_state.h"
#include "target/target_page_item.h"
#include "ui/theme_service.h"

#include "../match/match_test_support.h"
#include "fake_target.h"
#include "qml_smoke.h"
#include "quick_view_support.h"
#include "stand_in_programmes.h"
#include "wait.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest/QTest>

namespace homescreen {

// The screen as the application's window holds it.
inline const QByteArray kHost = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen
ApplicationWindow {
    id: window
    property HomeScreenState screen: null
    visible: true
    color: Colors.frame
    Binding { target: Responsive; property: "windowWidth"; value: window.width }
    Binding { target: Responsive; property: "windowHeight"; value: window.height }
    KeyboardSupport {}
    Loader {
        anchors.fill: parent
        focus: true
        active: window.screen !== null
        sourceComponent: HomeScreen { screen: window.screen }
    }
}
)";

inline const QList<QSize> kSizes{QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)};

inline QString sizeName(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace homescreen

using homescreen::kSizes;
using homescreen::sizeName;

class HomeScreenViewsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        theme = std::make_unique<ThemeService>(nullptr);
        ThemeService::setInstance(theme.get());
        battery.setLevel(64);
    }
    void TearDown() override
    {
        smoke.reset();
        store.release();
        if (state)
            waitUntil([this] { return !state->matchFlow()->saver().isSaving(); });
        state.reset();
        ThemeService::setInstance(nullptr);
        TempHomeTest::TearDown();
    }

    HomeScreenState &make(MatchConfig config, LinkTransportFactory &transports)
    {
        smoke.reset();
        state.reset();
        state = std::make_unique<HomeScreenState>(
            std::move(config), std::nullopt,
            withStandIns(HomeScreenState::Services{.store = &store,
                                      .transports = &transports,
                                      .theme = theme.get(),
                                      .battery = &battery,
                                      .programmes = programmes}));
        state->initState();
        return *state;
    }
    HomeScreenState &make(MatchConfig config) { return make(std::move(config), network); }
    // The programmes the next screen is made with.
    const ProgrammeRegistry *programmes = &standInProgrammes();

    // `activate`: the window takes the keyboard focus (only tests that type need it; the lock
    // of the UI tests serialises them).
    void show(QSize size, bool activate = true)
    {
        smoke.reset(); // one message handler at a time
        smoke = std::make_unique<QmlSmoke>();
        QObject *root = smoke->loadData(homescreen::kHost, size);
        ASSERT_NE(root, nullptr) << smoke->problems().join(u'\n').toStdString();
        root->setProperty("screen", QVariant::fromValue(state.get()));
        if (activate) {
            ASSERT_TRUE(quick_view::activated(*smoke));
        }
        ASSERT_TRUE(atRest()) << "the screen never came to rest";
    }

    // The status box pulses while data comes from the target and for a moment after the last
    // message; on the virtual clock that moment passes only when the test lets it.
    void dataIndicatorOut()
    {
        if (state && state->messageLog()->isDataActive())
            clock->advance(MessageLog::kDataIndicatorMs);
    }

    // Every fold, fade and transition of the screen has ended (the data indicator gone out first).
    ::testing::AssertionResult atRest()
    {
        dataIndicatorOut();
        return quick_view::atRest(*smoke);
    }

    // The shown item of that name, else any: a hidden one of the object tree or, made by a
    // Repeater (the parts' and the programme's overlays), of the item tree.
    QQuickItem *item(const char *name) const
    {
        const QString objectName = QString::fromLatin1(name);
        if (QQuickItem *shown = smoke->findShown(objectName))
            return shown;
        if (auto *found = qobject_cast<QQuickItem *>(smoke->find(objectName)))
            return found;
        return quick_view::findItem(smoke->window()->contentItem(), objectName);
    }

    void expectNoProblems() const
    {
        EXPECT_TRUE(smoke->problems().isEmpty()) << smoke->problems().join(u'\n').toStdString();
    }

    // Every named part lies inside the window.
    void expectInside(std::initializer_list<const char *> names) const
    {
        const QRectF window(QPointF(0, 0), QSizeF(smoke->window()->size()));
        for (const char *name : names) {
            QQuickItem *part = item(name);
            ASSERT_NE(part, nullptr) << name;
            const QRectF box = part->mapRectToScene(QRectF(0, 0, part->width(), part->height()));
            EXPECT_TRUE(window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box))
                << name << " at " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        }
    }

    // Two named parts that are both shown do not cover each other.
    void expectApart(const char *first, const char *second) const
    {
        QQuickItem *a = item(first);
        QQuickItem *b = item(second);
        ASSERT_NE(a, nullptr) << first;
        ASSERT_NE(b, nullptr) << second;
        const QRectF boxA = a->mapRectToScene(QRectF(0, 0, a->width(), a->height()));
        const QRectF boxB = b->mapRectToScene(QRectF(0, 0, b->width(), b->height()));
        EXPECT_FALSE(boxA.intersects(boxB)) << first << " and " << second << " overlap";
    }

    void screenshot(const QString &name)
    {
        const QByteArray folder = qgetenv("TARVEX_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        EXPECT_TRUE(atRest()) << name.toStdString();
        smoke->window()->grabWindow().save(QString::fromLocal8Bit(folder) + QStringLiteral("/home-") + name +
                                           QStringLiteral(".png"));
    }

    void key(Qt::Key k)
    {
        quick_view::press(*smoke, k);
        smoke->nextFrame();
    }

    void click(QQuickItem *target)
    {
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(smoke->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        smoke->nextFrame();
    }

    // A quick downward swipe that starts on `target`.
    void swipeDown(QQuickItem *target)
    {
        const QPoint from = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mousePress(smoke->window(), Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(smoke->window(), from + QPoint(0, step * 15), 5);
        QTest::mouseRelease(smoke->window(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 120), 5);
        smoke->nextFrame();
    }

    // The popup of that name; a popup of a part's view (a delegate of the panel column, of the
    // bars or of the overlays) is reached through the item tree only.
    QObject *popup(const char *name) const
    {
        if (QObject *dialog = smoke->find(QString::fromLatin1(name)))
            return dialog;
        const QList<QObject *> named = quick_view::allNamed(smoke->window(), QString::fromLatin1(name));
        return named.isEmpty() ? nullptr : named.constFirst();
    }

    // Waits out a popup's transition; true when it ends up open. A dialog that is closed goes
    // away with its loader.
    // The popup `name` opens, now or once what it waits for is done (an operator code is checked
    // on a worker thread).
    bool opens(const char *name) const
    {
        return waitUntil([&] {
            const QObject *dialog = popup(name);
            return dialog && dialog->property("opened").toBool();
        });
    }

    bool isOpen(const char *name) const
    {
        QPointer<QObject> dialog = popup(name);
        if (!dialog)
            return false;
        waitUntil([&] { return !dialog || dialog->property("opened").toBool() == dialog->property("visible").toBool(); });
        return dialog && dialog->property("opened").toBool();
    }

    DeviceDetectionService detection;
    std::unique_ptr<ThemeService> theme;
    // The host's battery the app bar shows (discharging, set to 64 % at set-up).
    FakeHostBattery battery;
    ScopedVirtualClock clock;
    FakeMatchStore store;
    InProcessLinkNetwork network;
    std::unique_ptr<HomeScreenState> state;
    std::unique_ptr<QmlSmoke> smoke;
};

