#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlError>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

class QQmlEngine;
class QJSEngine;

// The net around the whole window, sized to what failed. What the QML engine reports is sorted:
// - while a view is being built (between beginBuild and endBuild, or in a GuardedLoader's load) it
//   means the view cannot be built: the error page replaces the application;
// - an error thrown by a live view and caught by nobody ("Error: ...") escapes to the top: the
//   error page too, unless it came from a panel of a GuardedLoader, which then shows its error
//   panel in the panel's place while the rest of the screen stays;
// - anything else (a binding that met null, a value that could not be assigned) is a warning: it
//   is logged, noted on the panel's GuardedLoader when it came from one, and nothing is torn down.
// "Try Again" clears the page and builds the root view from scratch.
class AppErrorBoundary : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ErrorBoundary)
    QML_SINGLETON

    Q_PROPERTY(bool hasError READ hasError NOTIFY reportChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY reportChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY reportChanged)
    // Bumped by "Try Again": the root loader rebuilds its child whenever this changes.
    Q_PROPERTY(int generation READ generation NOTIFY generationChanged)
    // The root view the boundary holds; empty for the window's own default root view.
    Q_PROPERTY(QUrl rootSource READ rootSource WRITE setRootSource NOTIFY rootSourceChanged)
    Q_PROPERTY(bool hasRootSource READ hasRootSource NOTIFY rootSourceChanged)
    // The last toolkit warning caught anywhere (a binding that met null, ...); empty while there
    // was none. A screen that works raises none.
    Q_PROPERTY(QString lastWarning READ lastWarning NOTIFY lastWarningChanged)

public:
    // Not default-constructible on purpose: QML then makes its singleton through `create`, which
    // hands out the engine's one boundary.
    explicit AppErrorBoundary(QQmlEngine *engine);
    ~AppErrorBoundary() override;

    static AppErrorBoundary *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    // The boundary of `engine`, made on first use.
    static AppErrorBoundary *forEngine(QQmlEngine *engine);

    void install(QQmlEngine *engine);

    bool hasError() const { return m_hasError; }
    QString summary() const { return m_summary; }
    QString errorText() const { return m_errorText; }
    int generation() const { return m_generation; }
    QUrl rootSource() const { return m_rootSource; }
    bool hasRootSource() const { return !m_rootSource.isEmpty(); }
    QString lastWarning() const { return m_lastWarning; }
    void setRootSource(const QUrl &source);

    // A toolkit error: logged once, then the error page.
    void reportToolkitError(const QString &description);
    // A view that failed to build: "Widget error caught" in the log, its error panel in its place,
    // then the error page as for any toolkit error (unless the engine reported it already).
    Q_INVOKABLE void reportWidgetError(const QString &description, bool toolkitReported = false);
    Q_INVOKABLE void tryAgain();

    // Brackets the synchronous build of a view: what the engine reports meanwhile is a view that
    // cannot be built. Nested builds count.
    Q_INVOKABLE void beginBuild() { ++m_building; }
    Q_INVOKABLE void endBuild() { m_building = std::max(0, m_building - 1); }
    // A GuardedLoader whose panel (its `source`) the boundary routes the panel's failures and
    // warnings to, through the loader's `failure` and `lastWarning` properties.
    Q_INVOKABLE void watchPanel(QObject *guard);
    Q_INVOKABLE void unwatchPanel(QObject *guard);

signals:
    void reportChanged();
    void generationChanged();
    void rootSourceChanged();
    void lastWarningChanged();

private:
    void onWarnings(const QList<QQmlError> &warnings);
    void onWarning(const QQmlError &warning);
    QObject *panelGuardOf(const QUrl &url) const;

    bool m_hasError = false;
    QString m_summary;
    QString m_errorText;
    int m_generation = 0;
    QUrl m_rootSource;
    QString m_lastWarning;
    int m_building = 0;
    QList<QPointer<QObject>> m_panelGuards;
};
