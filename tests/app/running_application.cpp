#include "running_application.h"

#include "quick_view_support.h"
#include "wait.h"

#include "app/application_root.h"
#include "app/application_start.h"
#include "core/guarded_zone.h"
#include "scoring_screen/home_screen_state.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

void RunningApplicationTest::TearDown()
{
    engine.reset();
    root.reset();
    window = nullptr;
    TempHomeTest::TearDown();
}

bool RunningApplicationTest::start(std::optional<MatchConfig> startMatch, QSize size)
{
    root = std::make_unique<ApplicationRoot>(std::move(startMatch));
    engine = std::make_unique<QQmlApplicationEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    root->attachEngine(*engine);
    GuardedZone::spawn(startApplication(engine.get(), root.get()));
    if (!waitUntil([&] { return !engine->rootObjects().isEmpty(); }, 30000))
        return false;
    window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
    if (!window)
        return false;
    window->resize(size);
    window->requestActivate();
    return waitUntil([&] { return window->isActive(); }, 5000);
}

HomeScreenState *RunningApplicationTest::scoringState() const
{
    QQuickItem *screen = quick_view::findShown(window, QStringLiteral("homeScreen"));
    return screen ? qvariant_cast<HomeScreenState *>(screen->property("screen")) : nullptr;
}

void RunningApplicationTest::picture(const QString &name) const
{
    const QByteArray folder = qgetenv("TARVEX_SCREENSHOT_DIR");
    if (!folder.isEmpty() && window)
        window->grabWindow().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + picturePrefix + QLatin1Char('-') +
                                  name + QStringLiteral(".png"));
}
