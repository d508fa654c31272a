// The calibration wizard against the fake target on the wire: the reset it sends, the shots it
// collects, the marks placed from the keyboard and by the mouse on its marking view, the picture's
// zoom and viewer, the corrections it writes (asserted as the bytes the target received), and what
// it does when the link goes. With TARVEX_SCREENSHOT_DIR set, every step is saved as a picture at
// each size.

#include "maintenance/calibration/calibration_target_item.h"
#include "maintenance/calibration/calibration_wizard_state.h"

#include "debug_console_sink.h"
#include "fake_target.h"
#include "qml_smoke.h"
#include "quick_view_support.h"
#include "test_environment.h"
#include "wait.h"

#include "link/connection_handler.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"

#include <QQmlApplicationEngine>
#include <QSignalSpy>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_MaintenancePlugin)

using namespace quick_view;

namespace {

const QByteArray kHost = R"QML(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Ui
import Tarvex.Maintenance
ApplicationWindow {
    id: window
    property CalibrationWizardState wizard: null
    property string closedWith: "(open)"
    visible: true
    Material.theme: Material.Dark // as the application's dark theme hosts it
    Binding { target: Responsive; property: "windowWidth"; value: window.width }
    Binding { target: Responsive; property: "windowHeight"; value: window.height }
    Loader {
        anchors.fill: parent
        active: window.wizard !== null
        sourceComponent: CalibrationWizardScreen {
            wizard: window.wizard
            onClosed: notice => window.closedWith = notice
        }
    }
}
)QML";

// The aim zone of each shot of the sequence, with the white-ring zones at `whiteRadius`.
QPointF zone(int index, double whiteRadius = 55)
{
    const QPointF zones[] = {{-30, -30}, {30, -30}, {30, 30}, {-30, 30}, {0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    return index < 5 ? zones[index] : zones[index] * whiteRadius;
}

// Every shot is reported 1.5 mm right and 2 mm high of its hole, which is in the middle of its
// zone (the keyboard's cross reaches each hole in 0.5 mm steps).
const QPointF kReportBias(1.5, -2.0);

class CalibrationWizardTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_previousSink = setDebugConsoleSink([](const QString &) {});
        ASSERT_TRUE(target.listen());
        target.answerIdentification(echoFields);
    }
    void TearDown() override
    {
        smoke.reset();
        wizard.reset();
        handler.reset();
        setDebugConsoleSink(m_previousSink);
        TempHomeTest::TearDown();
    }

    // The link up and identified, then the wizard made as the console makes it.
    void open(EventType event = EventType::airPistol10m, bool isConnected = true)
    {
        handler = std::make_unique<ConnectionHandler>(transports);
        handler->setDeviceDetectionService(&detection);
        runTask(handler->connectToTarget(target.address().toString(), target.port(), TargetType::airPistol, event));
        ASSERT_TRUE(waitUntil([&] { return handler->deviceInfo().has_value(); }));
        target.clearReceived();
        wizard = std::make_unique<CalibrationWizardState>(event, handler.get(), isConnected);
    }

    void show(QSize size)
    {
        smoke = std::make_unique<QmlSmoke>();
        QObject *root = smoke->loadData(kHost, size);
        ASSERT_TRUE(root) << smoke->problems().join(QLatin1Char('\n')).toStdString();
        root->setProperty("wizard", QVariant::fromValue(wizard.get()));
        ASSERT_TRUE(smoke->nextFrame());
        m_size = size;
    }

    void picture(const QString &name)
    {
        ASSERT_TRUE(smoke->nextFrame());
        screenshot(*smoke, QStringLiteral("calibration_") + sizeName(m_size) + QLatin1Char('_'), name);
    }

    // Fires `count` shots of the sequence from the target, starting at `from`, and waits until
    // the link has handed them on.
    void fire(int count, int from = 0, double whiteRadius = 55)
    {
        int handed = 0;
        auto connection = QObject::connect(handler.get(), &ConnectionHandler::shotsReceived,
                                           [&](const QList<Shot> &shots) { handed += int(shots.size()); });
        for (int i = from; i < from + count; ++i) {
            const QPointF at = zone(i % 9, whiteRadius) + kReportBias;
            target.sendShot(at.x(), -at.y()); // the target's y points up
        }
        EXPECT_TRUE(waitUntil([&] { return handed == count; }));
        QObject::disconnect(connection);
    }

    // Every whole object the target received since the last clear, as compact text.
    QStringList wire() const
    {
        QStringList objects;
        for (const FakeTarget::Received &message : target.receivedMessages())
            objects << QString::fromUtf8(message.data);
        return objects;
    }

    // The mouse on the window at a point of `item`; the point the item receives, which the
    // window's whole pixels may move by a fraction.
    QPointF pressOn(QQuickItem *item, QPointF local)
    {
        const QPoint scene = item->mapToScene(local).toPoint();
        QTest::mousePress(smoke->window(), Qt::LeftButton, Qt::NoModifier, scene);
        return item->mapFromScene(QPointF(scene));
    }
    void moveTo(QQuickItem *item, QPointF local) { QTest::mouseMove(smoke->window(), item->mapToScene(local).toPoint()); }
    void releaseOn(QQuickItem *item, QPointF local)
    {
        QTest::mouseRelease(smoke->window(), Qt::LeftButton, Qt::NoModifier, item->mapToScene(local).toPoint());
    }
    void clickOn(const QString &name)
    {
        QQuickItem *item = findShown(*smoke, name);
        ASSERT_TRUE(item && item->isEnabled()) << name.toStdString();
        QTest::mouseClick(smoke->window(), Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // The wheel turned `notches` notches away from the user over a point of `item`.
    void wheel(QQuickItem *item, QPointF local, int notches = 1)
    {
        const QPointF scene = item->mapToScene(local);
        QWheelEvent event(scene, smoke->window()->mapToGlobal(scene), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(smoke->window(), &event);
    }

    // A touchpad's pinch over a point of `item`, spreading by `value` (0.6: 60 % larger).
    void pinch(QQuickItem *item, QPointF local, double value)
    {
        const QPointF scene = item->mapToScene(local);
        QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, scene, scene,
                                  smoke->window()->mapToGlobal(scene), value, QPointF());
        QCoreApplication::sendEvent(smoke->window(), &event);
    }

    QString shown(const QString &name) { return findShown(*smoke, name) ? findShown(*smoke, name)->property("text").toString() : QString(); }

    // Marks the current shot from the keyboard: its hole is 1.5 mm left of and 2 mm below the
    // reported point, where the cross starts.
    void markFromTheKeyboard()
    {
        QQuickItem *picture = findShown(*smoke, QStringLiteral("markingTarget"));
        ASSERT_TRUE(picture);
        picture->forceActiveFocus();
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                            Qt::Key_Down, Qt::Key_Return})
            press(smoke->window(), key);
    }

    QByteArray echoFields = QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 3","DOPPLER":61.5)");
    FakeTarget target;
    DeviceDetectionService detection;
    TcpLinkTransportFactory transports;
    std::unique_ptr<ConnectionHandler> handler;
    std::unique_ptr<CalibrationWizardState> wizard;
    std::unique_ptr<QmlSmoke> smoke;

private:
    DebugConsoleSink m_previousSink;
    QSize m_size;
};

} // namespace

TEST_F(CalibrationWizardTest, FromTheResetToTheAppliedOffsetByTheKeyboard)
{
    for (const QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_NO_FATAL_FAILURE(show(size));
        EXPECT_EQ(shown(QStringLiteral("stepText")), "Step 1 of 4");
        wizard->preparation()->setIncludeDoppler(true);
        EXPECT_EQ(wizard->preparation()->currentDopplerText(), "Current DOPPLER: 61.5") << "the target's own value";
        picture(QStringLiteral("1-preparation-doppler"));
        wizard->preparation()->setIncludeDoppler(false);

        ASSERT_TRUE(tabTo(smoke->window(), QStringLiteral("startCalibrationButton")));
        press(smoke->window(), Qt::Key_Space);
        ASSERT_TRUE(target.waitForMessages(3));
        EXPECT_EQ(wire(), QStringList({R"({"INIT":1})", R"({"CAL_X":0})", R"({"CAL_Y":0})"}));
        target.clearReceived();
        EXPECT_EQ(wizard->step(), 1);
        EXPECT_EQ(shown(QStringLiteral("aimText")), "Aim at TOP-LEFT area");
        picture(QStringLiteral("2-shooting-first"));

        // Five shots and a sixth, which the wizard ignores (the scoring screen still gets it).
        fire(2);
        EXPECT_EQ(shown(QStringLiteral("shootingHeading")), "Shot 3 of 5");
        EXPECT_EQ(shown(QStringLiteral("aimText")), "Aim at BOTTOM-RIGHT area");
        picture(QStringLiteral("2-shooting"));
        ASSERT_FALSE(findShown(*smoke, QStringLiteral("nextMarkHolesButton"))->isEnabled());
        fire(4, 2);
        EXPECT_EQ(wizard->shooting()->shots().size(), 5);
        EXPECT_EQ(wizard->shooting()->shotRows().size(), 5);
        EXPECT_EQ(shown(QStringLiteral("shootingHeading")), "All 5 shots received!");
        EXPECT_EQ(wizard->shooting()->shotRows().at(4).toMap().value("text").toString(), "5. Center: (1.5, -2.0)");
        picture(QStringLiteral("2-shooting-done"));
        ASSERT_TRUE(tabTo(smoke->window(), QStringLiteral("nextMarkHolesButton")));
        press(smoke->window(), Qt::Key_Space);
        ASSERT_EQ(wizard->step(), 2);

        // Each hole marked with the cross; the fine buttons wait for a mark.
        ASSERT_TRUE(smoke->nextFrame());
        EXPECT_FALSE(findShown(*smoke, QStringLiteral("nudgeUp"))->isEnabled());
        EXPECT_EQ(shown(QStringLiteral("markedText")), "Marked: Tap on target to mark");
        for (int i = 0; i < 5; ++i) {
            markFromTheKeyboard();
            ASSERT_TRUE(wizard->marking()->currentIsMarked()) << i;
            if (i == 0) {
                EXPECT_EQ(shown(QStringLiteral("markedText")), "Marked: X=-30.0  Y=-30.0");
                EXPECT_EQ(shown(QStringLiteral("errorText")), "Error: 2.50 mm");
                ASSERT_TRUE(smoke->nextFrame());
                EXPECT_TRUE(findShown(*smoke, QStringLiteral("nudgeUp"))->isEnabled());
                picture(QStringLiteral("3-marking"));
                // Zoomed as the zoom-in button does: the marks keep their millimetres.
                wizard->zoomIn();
                wizard->zoomIn();
                picture(QStringLiteral("3-marking-zoomed"));
                EXPECT_EQ(shown(QStringLiteral("zoomText")), "150%");
            }
            if (i < 4)
                wizard->marking()->nextShot();
        }
        EXPECT_FALSE(wizard->marking()->canGoNext());
        ASSERT_TRUE(smoke->nextFrame());
        ASSERT_TRUE(tabTo(smoke->window(), QStringLiteral("confirmMarkingsButton")));
        press(smoke->window(), Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(*smoke, QStringLiteral("confirmMarkingsDialog")); }));
        picture(QStringLiteral("3-confirm"));
        ASSERT_TRUE(tabTo(smoke->window(), QStringLiteral("calculateButton")));
        press(smoke->window(), Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return wizard->step() == 3; }));

        // Every shot off by the same vector: one global offset, in tenths with y up.
        ASSERT_TRUE(wizard->review()->result());
        EXPECT_EQ(wizard->review()->result()->calX, -15);
        EXPECT_EQ(wizard->review()->result()->calY, -20);
        EXPECT_FALSE(wizard->review()->result()->sensorSpecific);
        ASSERT_TRUE(smoke->nextFrame());
        EXPECT_EQ(findShown(*smoke, QStringLiteral("correction_CAL_X"))->property("value").toString(), "-15 (-1.5 mm)");
        EXPECT_EQ(findShown(*smoke, QStringLiteral("correction_CAL_Y"))->property("value").toString(), "-20 (-2.0 mm)");
        EXPECT_EQ(findShown(*smoke, QStringLiteral("correction_NORTH_X")), nullptr);
        picture(QStringLiteral("4-review"));

        ASSERT_TRUE(tabTo(smoke->window(), QStringLiteral("applyCalibrationButton")));
        press(smoke->window(), Qt::Key_Space);
        ASSERT_TRUE(target.waitForMessages(2));
        ASSERT_TRUE(waitUntil([&] { return smoke->window()->property("closedWith").toString() != "(open)"; }));
        EXPECT_EQ(smoke->window()->property("closedWith").toString(), "Sensor calibration applied");
        EXPECT_EQ(wire(), QStringList({R"({"CAL_X":-15})", R"({"CAL_Y":-20})"})) << "exactly two commands";
        EXPECT_TRUE(smoke->problems().isEmpty()) << smoke->problems().join(QLatin1Char('\n')).toStdString();
        smoke.reset();
        wizard.reset();
        handler.reset();
        target.clearReceived();
    }
}

TEST_F(CalibrationWizardTest, PerSensorAndDopplerCorrectionsGoOutInOrderWithOneDecimal)
{
    struct Case
    {
        const char *name;
        QByteArray doppler;       // the target's ECHO value
        double radialError;       // how far out the white-ring shots read, mm at 100 mm
        QStringList dopplerWire;  // what follows the per-sensor values
    };
    const Case cases[] = {
        {"57.26 is sent as 57.3", "55", 2.26, {R"({"DOPPLER":57.3})"}},
        {"70 is sent as 70.0", "69", 1.0, {R"({"DOPPLER":70.0})"}},
        {"a change of 0.3 is not sent", "55", 0.3, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        echoFields = QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 3","DOPPLER":)") + c.doppler;
        target.answerIdentification(echoFields);
        ASSERT_NO_FATAL_FAILURE(open());
        wizard->preparation()->setIncludeDoppler(true);
        wizard->preparation()->startCalibration();
        ASSERT_TRUE(target.waitForMessages(3));
        target.clearReceived();
        // The white-ring shots read `radialError` out at 100 mm.
        fire(9, 0, 100 + c.radialError);
        wizard->shooting()->goToMarking();
        ASSERT_EQ(wizard->step(), 2);
        // Every hole in the middle of its zone, but the north corner's 2 mm off after the bias.
        for (int i = 0; i < 9; ++i) {
            const QPointF hole = zone(i, 100) + (i == 0 ? QPointF(-2, 2) : QPointF());
            wizard->marking()->markCurrentShot(hole.x(), hole.y());
            wizard->marking()->nextShot();
        }
        ASSERT_TRUE(wizard->marking()->allMarked());
        wizard->marking()->calculateAndShowResults();
        ASSERT_TRUE(wizard->review()->result());
        const CalibrationResult result = *wizard->review()->result();
        EXPECT_TRUE(result.sensorSpecific);
        EXPECT_TRUE(result.hasDoppler);
        QSignalSpy closed(wizard.get(), &CalibrationWizardState::closeRequested);
        wizard->review()->applyCalibration();
        const QStringList expected = QStringList{
            QStringLiteral(R"({"CAL_X":%1})").arg(result.calX), QStringLiteral(R"({"CAL_Y":%1})").arg(result.calY),
            QStringLiteral(R"({"NORTH_X":%1})").arg(result.northX), QStringLiteral(R"({"NORTH_Y":%1})").arg(result.northY),
            QStringLiteral(R"({"EAST_X":0})"), QStringLiteral(R"({"EAST_Y":0})"), QStringLiteral(R"({"SOUTH_X":0})"),
            QStringLiteral(R"({"SOUTH_Y":0})"), QStringLiteral(R"({"WEST_X":0})"), QStringLiteral(R"({"WEST_Y":0})")}
            + c.dopplerWire;
        ASSERT_TRUE(target.waitForMessages(expected.size()));
        QCoreApplication::processEvents();
        EXPECT_EQ(wire(), expected);
        EXPECT_NE(result.northX, 0) << "the north sensor is corrected";
        ASSERT_EQ(closed.size(), 1);
        EXPECT_EQ(closed.at(0).at(0).toString(), "Sensor and Doppler calibration applied");
        wizard.reset();
        handler.reset();
        target.clearReceived();
    }
}

TEST_F(CalibrationWizardTest, ALostLinkNeverEndsInAClaimAndKeepsTheMarks)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(show(QSize(1280, 800)));
    // Nothing opens while the operator is still preparing.
    wizard->preparation()->startCalibration();
    ASSERT_TRUE(target.waitForMessages(3));
    target.clearReceived();
    fire(5);
    wizard->shooting()->goToMarking();
    for (int i = 0; i < 5; ++i) {
        wizard->marking()->nudgeMark(0.3, 0); // a nudge from the reported point marks it
        wizard->marking()->nextShot();
    }
    ASSERT_TRUE(wizard->marking()->confirmMarkings());
    wizard->marking()->calculateAndShowResults();
    ASSERT_EQ(wizard->step(), 3);

    QSignalSpy closed(wizard.get(), &CalibrationWizardState::closeRequested);
    target.stopListening(); // the link stays down: its reconnects are refused
    target.closeClients();
    ASSERT_TRUE(waitUntil([&] { return !handler->isConnected(); }));
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(*smoke, QStringLiteral("calibrationDisconnectDialog")); }));
    picture(QStringLiteral("4-disconnected"));
    wizard->review()->applyCalibration();
    QCoreApplication::processEvents();
    EXPECT_TRUE(closed.isEmpty()) << "nothing claimed";
    EXPECT_EQ(wizard->step(), 3);
    EXPECT_TRUE(wizard->marking()->allMarked()) << "the marking work is kept";
    EXPECT_TRUE(wizard->review()->applyError().contains("not applied"));
    EXPECT_TRUE(target.receivedMessages().isEmpty());

    // Back to the start: the shots go, the choice of doppler stays.
    ASSERT_TRUE(tabTo(smoke->window(), QStringLiteral("backToPreparationButton")));
    press(smoke->window(), Qt::Key_Space);
    EXPECT_EQ(wizard->step(), 0);
    EXPECT_TRUE(wizard->shooting()->shots().isEmpty());
    EXPECT_TRUE(wizard->marking()->shots().isEmpty());
    EXPECT_TRUE(wizard->shots().isEmpty());
    EXPECT_FALSE(wizard->review()->hasResult());
}

// "Reset to Factory" asks first, on Cancel: Escape and Cancel send nothing and give the keyboard
// back to the button; Reset sends the reset.
TEST_F(CalibrationWizardTest, TheResetAsksOnCancelAndSendsOnlyOnReset)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(show(QSize(1280, 800)));
    const auto ask = [&] {
        ASSERT_TRUE(tabTo(smoke->window(), QStringLiteral("resetFactoryButton")));
        press(smoke->window(), Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(*smoke, QStringLiteral("resetCalibrationDialog")); }));
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(*smoke, QStringLiteral("cancelResetButton")); })) << "safe choice first";
    };
    for (const Qt::Key answer : {Qt::Key_Escape, Qt::Key_Space}) {
        SCOPED_TRACE(QKeySequence(answer).toString().toStdString());
        ASSERT_NO_FATAL_FAILURE(ask());
        press(smoke->window(), answer);
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(*smoke, QStringLiteral("resetCalibrationDialog")); }));
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(*smoke, QStringLiteral("resetFactoryButton")); }));
        EXPECT_TRUE(findShown(*smoke, QStringLiteral("resetFactoryButton"))->property("visualFocus").toBool());
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(target.receivedMessages().isEmpty());

    ASSERT_NO_FATAL_FAILURE(ask());
    ASSERT_TRUE(tabTo(smoke->window(), QStringLiteral("confirmResetButton")));
    press(smoke->window(), Qt::Key_Space);
    ASSERT_TRUE(target.waitForMessages(3));
    EXPECT_EQ(wire(), QStringList({R"({"INIT":1})", R"({"CAL_X":0})", R"({"CAL_Y":0})"}));
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(*smoke, QStringLiteral("resetCalibrationDialog")); }));
}

TEST_F(CalibrationWizardTest, WithoutTheConnectedFlagNothingStartsAndNoDialogOpensInPreparation)
{
    echoFields = QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 3")");
    target.answerIdentification(echoFields);
    ASSERT_NO_FATAL_FAILURE(open(EventType::airPistol10m, false));
    EXPECT_EQ(wizard->preparation()->currentDopplerText(), "Current DOPPLER: 55.0") << "no value from the target: the 10 m default";
    EXPECT_EQ(CalibrationWizardState(EventType::standardPistol25m, nullptr, true).preparation()->currentDopplerText(),
              "Current DOPPLER: 70.0");
    ASSERT_NO_FATAL_FAILURE(show(QSize(1280, 800)));
    EXPECT_FALSE(findShown(*smoke, QStringLiteral("startCalibrationButton"))->isEnabled());
    wizard->preparation()->startCalibration();
    wizard->preparation()->resetToFactory();
    target.stopListening();
    target.closeClients();
    ASSERT_TRUE(waitUntil([&] { return !handler->isConnected(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(wizard->step(), 0);
    EXPECT_FALSE(wizard->disconnectDialogOpen());
    EXPECT_TRUE(target.receivedMessages().isEmpty());
}

// The picture by the mouse, as the operator works it. Shooting: the wheel, a pinch and a drag work
// the viewer over the picture, never the zoom level. Marking: a press marks the hole under the pointer
// at once, at the face's scale of the zoom level (pixels per mm = side / (D x P) x F x zoom);
// moving and letting go change nothing, and neither does the wheel; only the zoom buttons zoom.
TEST_F(CalibrationWizardTest, AMarkLandsWhereThePressDoesAndOnlyTheZoomButtonsZoom)
{
    struct Case
    {
        EventType event;
        double faceMm; // D x P / F of the face's scale
    };
    for (const Case c : {Case{EventType::airPistol10m, 170 * 1.2 / 1.25}, Case{EventType::airRifle10m, 80 * 1.2 / 2.0}}) {
        SCOPED_TRACE(valueName(c.event).toStdString());
        ASSERT_NO_FATAL_FAILURE(open(c.event));
        ASSERT_NO_FATAL_FAILURE(show(QSize(1280, 800)));
        wizard->preparation()->startCalibration();
        ASSERT_TRUE(target.waitForMessages(3));
        ASSERT_TRUE(smoke->nextFrame());
        // The start's notice stands clear of the zoom row, whose presses it would take (judged by
        // where it stands, which holds whether or not its seconds have run out).
        QObject *notice = nullptr;
        for (QObject *n : allNamed(*smoke, QStringLiteral("notice")))
            if (n->property("text").toString().startsWith(QStringLiteral("Previous calibration reset")))
                notice = n;
        ASSERT_TRUE(notice) << "the start's notice was given";
        const QRectF noticeBox(notice->property("x").toDouble(), notice->property("y").toDouble(),
                               notice->property("width").toDouble(), notice->property("height").toDouble());
        ASSERT_FALSE(noticeBox.isEmpty());
        for (const QString &name : {QStringLiteral("zoomInButton"), QStringLiteral("zoomOutButton")}) {
            QQuickItem *button = findShown(*smoke, name);
            ASSERT_TRUE(button) << name.toStdString();
            EXPECT_FALSE(noticeBox.intersects(button->mapRectToScene(QRectF(0, 0, button->width(), button->height()))))
                << name.toStdString() << " lies under the notice";
        }
        fire(5);
        ASSERT_TRUE(smoke->nextFrame());

        QQuickItem *overlay = findShown(*smoke, QStringLiteral("overlayTarget"));
        ASSERT_TRUE(overlay);
        const QPointF centre(overlay->width() / 2, overlay->height() / 2);
        wheel(overlay, centre);
        EXPECT_DOUBLE_EQ(overlay->property("viewScale").toDouble(), CalibrationTargetItem::kWheelNotchScale);
        EXPECT_EQ(shown(QStringLiteral("zoomText")), "100%") << "the wheel leaves the zoom level alone";
        pinch(overlay, centre, 0.6);
        EXPECT_DOUBLE_EQ(overlay->property("viewScale").toDouble(), CalibrationTargetItem::kWheelNotchScale * 1.6)
            << "a touchpad's pinch magnifies it further";
        EXPECT_EQ(shown(QStringLiteral("zoomText")), "100%");
        pressOn(overlay, centre);
        moveTo(overlay, centre + QPointF(20, 15));
        moveTo(overlay, centre + QPointF(40, 30));
        releaseOn(overlay, centre + QPointF(40, 30));
        EXPECT_EQ(overlay->property("pan").toPointF(), QPointF(40, 30)) << "a drag moves the magnified picture";
        EXPECT_FALSE(wizard->shots().at(0).isMarked()) << "no mark while shooting";
        picture(QStringLiteral("2-shooting-viewer"));

        clickOn(QStringLiteral("nextMarkHolesButton"));
        ASSERT_EQ(wizard->step(), 2);
        ASSERT_TRUE(smoke->nextFrame());
        QQuickItem *marking = findShown(*smoke, QStringLiteral("markingTarget"));
        ASSERT_TRUE(marking);
        // Each press is read at the face's scale alone: the shooting step's viewer is gone, and
        // the drag and the wheel before the second press moved nothing.
        for (const int zoomIns : {0, 2}) {
            SCOPED_TRACE(zoomIns);
            const CalibrationShotPair before = wizard->shots().at(0);
            for (int i = 0; i < zoomIns; ++i)
                ASSERT_NO_FATAL_FAILURE(clickOn(QStringLiteral("zoomInButton")));
            EXPECT_EQ(wizard->shots().at(0).markedX, before.markedX) << "a zoom keeps the mark's millimetres";
            EXPECT_EQ(wizard->shots().at(0).markedY, before.markedY);
            const double zoom = 1.0 + CalibrationWizardState::kZoomStep * zoomIns;
            ASSERT_DOUBLE_EQ(wizard->zoomLevel(), zoom);
            const double side = marking->width();
            const double pxPerMm = side / c.faceMm * zoom;
            const QPointF middle(side / 2, side / 2);

            const QPointF pressed = pressOn(marking, middle + QPointF(30, -20));
            const QPointF expected = (pressed - middle) / pxPerMm;
            ASSERT_TRUE(wizard->shots().at(0).isMarked()) << "marked on the press, before any release";
            EXPECT_NEAR(*wizard->shots().at(0).markedX, expected.x(), 1e-9);
            EXPECT_NEAR(*wizard->shots().at(0).markedY, expected.y(), 1e-9);
            moveTo(marking, middle + QPointF(60, 0));
            moveTo(marking, middle + QPointF(90, 40));
            releaseOn(marking, middle + QPointF(90, 40));
            EXPECT_NEAR(*wizard->shots().at(0).markedX, expected.x(), 1e-9) << "a drag moves no mark";
            EXPECT_NEAR(*wizard->shots().at(0).markedY, expected.y(), 1e-9) << "the release sets no mark";
            wheel(marking, middle, 3);
            pinch(marking, middle, 0.6);
            EXPECT_DOUBLE_EQ(wizard->zoomLevel(), zoom) << "neither the wheel nor a pinch zooms";
        }
        EXPECT_EQ(wizard->marking()->markingIndex(), 0) << "every press marked the first shot again";
        picture(QStringLiteral("3-marking-by-mouse"));
        smoke.reset();
        wizard.reset();
        handler.reset();
        target.clearReceived();
    }
}

TEST(CalibrationTargetItem, ATapBecomesMillimetresAtTheFacesScale)
{
    // Air rifle at side 480: 10 px per mm at zoom 1, 15 at 1.5.
    CalibrationWizardState wizard(EventType::airRifle10m, nullptr, false);
    CalibrationTargetItem item;
    item.setSize(QSizeF(480, 480));
    item.setWizard(&wizard);
    EXPECT_EQ(item.toMillimetres(QPointF(240, 240)), QPointF(0, 0));
    EXPECT_EQ(item.toMillimetres(QPointF(250, 240)), QPointF(1.0, 0));
    wizard.zoomIn();
    wizard.zoomIn();
    EXPECT_EQ(item.toMillimetres(QPointF(270, 225)), QPointF(2.0, -1.0));
    // The zoom's limits.
    for (int i = 0; i < 20; ++i)
        wizard.zoomIn();
    EXPECT_EQ(wizard.zoomText(), "400%");
    EXPECT_FALSE(wizard.canZoomIn());
    for (int i = 0; i < 20; ++i)
        wizard.zoomOut();
    EXPECT_EQ(wizard.zoomText(), "50%");
    EXPECT_FALSE(wizard.canZoomOut());
}
