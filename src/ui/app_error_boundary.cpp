#include "ui/app_error_boundary.h"

#include "core/app_logger.h"
#include "core/guarded_zone.h"

#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>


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
        onWarning(warning);
}

void AppErrorBoundary::onWarning(const QQmlError &warning)
{
    const QString text = warning.toString();
    if (m_building > 0) {
        reportToolkitError(text);
        return;
    }
    // An Error the view's own code threw and nobody caught; the engine's own errors (TypeError,
    // ReferenceError, ...) and other reports are warnings about a binding or an assignment.
    const bool escaped = warning.description().startsWith(QLatin1String("Error:"));
    QObject *guard = panelGuardOf(warning.url());
    if (escaped && !guard) {
        reportToolkitError(text);
        return;
    }
    if (escaped) {
        AppLogger::log(QStringLiteral("Widget error caught"),
                       {.tag = {}, .level = LogLevel::error, .error = text, .stackTrace = GuardedZone::currentStackTrace()});
        guard->setProperty("failure", text);
        return;
    }
    AppLogger::log(QStringLiteral("Error boundary caught a toolkit warning"),
                   {.tag = {}, .level = LogLevel::warning, .error = text});
    m_lastWarning = text;
    emit lastWarningChanged();
    if (guard)
        guard->setProperty("lastWarning", text);
}

void AppErrorBoundary::watchPanel(QObject *guard)
{
    if (guard && !m_panelGuards.contains(guard))
        m_panelGuards.append(guard);
}

void AppErrorBoundary::unwatchPanel(QObject *guard)
{
    m_panelGuards.removeAll(guard);
}

namespace {

// Whether an object made from the file at `url` lies in `root`'s tree, visual or not (a Timer or
// a Connections of the file throws as well). An object declared in the file carries the file's
// context; the file's own root carries the context it was declared in, but its type is named
// after the file ("PanelPart_QMLTYPE_3"), so a file that is a single object is found too.
bool holdsObjectOf(QObject *root, const QUrl &url)
{
    const QByteArray rootType = QFileInfo(url.path()).completeBaseName().toUtf8() + "_QMLTYPE_";
    QSet<QObject *> seen;
    QList<QObject *> todo{root};
    while (!todo.isEmpty()) {
        QObject *object = todo.takeLast();
        if (!object || seen.contains(object))
            continue;
        seen.insert(object);
        if (const QQmlContext *context = qmlContext(object); context && context->baseUrl() == url)
            return true;
        if (QByteArray(object->metaObject()->className()).startsWith(rootType))
            return true;
        todo += object->children();
        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            for (QQuickItem *child : item->childItems())
                todo.append(child);
        }
    }
    return false;
}

} // namespace

QObject *AppErrorBoundary::panelGuardOf(const QUrl &url) const
{
    if (url.isEmpty())
        return nullptr;
    for (const QPointer<QObject> &guard : m_panelGuards) {
        if (guard && guard->property("source").toUrl() == url)
            return guard;
    }
    // A file the panel is made of (a part of the panel in a file of its own).
    for (const QPointer<QObject> &guard : m_panelGuards) {
        if (guard && holdsObjectOf(guard->property("item").value<QObject *>(), url))
            return guard;
    }
    return nullptr;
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
