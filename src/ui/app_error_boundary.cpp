#include "ui/app_error_boundary.h"

#include "core/app_logger.h"
#include "core/guarded_zone.h"

#include <QQmlEngine>

AppErrorBoundary::AppErrorBoundary(QQmlEngine *engine) : QObject(engine) {}

AppErrorBoundary::~AppErrorBoundary() = default;

AppErrorBoundary *AppErrorBoundary::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    AppErrorBoundary *boundary = forEngine(qmlEngine);
    QJSEngine::setObjectOwnership(boundary, QJSEngine::CppOwnership);
    return boundary;
}

AppErrorBoundary *AppErrorBoundary::forEngine(QQmlEngine *engine)
{
    auto *existing = engine->findChild<AppErrorBoundary *>(QString(), Qt::FindDirectChildrenOnly);
    if (existing)
        return existing;
    auto *boundary = new AppErrorBoundary(engine);
    boundary->install(engine);
    return boundary;
}

void AppErrorBoundary::install(QQmlEngine *engine)
{
    // Replaces the engine's default presentation (printing to the console); the boundary's
    // destruction with the engine ends the connection and the default comes back.
    engine->setOutputWarningsToStandardError(false);
    connect(engine, &QQmlEngine::warnings, this, &AppErrorBoundary::onWarnings);
    connect(this, &QObject::destroyed, engine, [engine] { engine->setOutputWarningsToStandardError(true); });
}

void AppErrorBoundary::setRootSource(const QUrl &source)
{
    if (source == m_rootSource)
        return;
    m_rootSource = source;
    emit rootSourceChanged();
}

void AppErrorBoundary::onWarnings(const QList<QQmlError> &warnings)
{
    for (const QQmlError &warning : warnings)
        reportToolkitError(warning.toString());
}

void AppErrorBoundary::reportToolkitError(const QString &description)
{
    AppLogger::log(QStringLiteral("Error boundary caught a toolkit error"),
                   {.tag = {}, .level = LogLevel::error, .error = description,
                    .stackTrace = GuardedZone::currentStackTrace()});
    m_errorText = description;
    m_summary = description.section(QLatin1Char('\n'), 0, 0);
    m_hasError = true;
    emit reportChanged();
}

void AppErrorBoundary::reportWidgetError(const QString &description, bool toolkitReported)
{
    AppLogger::log(QStringLiteral("Widget error caught"),
                   {.tag = {}, .level = LogLevel::error, .error = description,
                    .stackTrace = GuardedZone::currentStackTrace()});
    // A view that cannot be built is also a toolkit error: the whole window goes to the error page.
    if (!toolkitReported)
        reportToolkitError(description);
}

void AppErrorBoundary::tryAgain()
{
    m_hasError = false;
    m_summary.clear();
    m_errorText.clear();
    emit reportChanged();
    ++m_generation;
    emit generationChanged();
}
