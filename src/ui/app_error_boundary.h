#pragma once

#include <QList>
#include <QObject>
#include <QQmlError>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The net around the whole window. Errors the toolkit reports while building, laying out or
// painting views and while handling input (the QML engine's warnings) replace the application with
// an error page; "Try Again" clears it and builds the root view from scratch.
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
    void setRootSource(const QUrl &source);

    // A toolkit error: logged once, then the error page.
    void reportToolkitError(const QString &description);
    // A view that failed to build: "Widget error caught" in the log, its error panel in its place,
    // then the error page as for any toolkit error (unless the engine reported it already).
    Q_INVOKABLE void reportWidgetError(const QString &description, bool toolkitReported = false);
    Q_INVOKABLE void tryAgain();

signals:
    void reportChanged();
    void generationChanged();
    void rootSourceChanged();

private:
    void onWarnings(const QList<QQmlError> &warnings);

    bool m_hasError = false;
    QString m_summary;
    QString m_errorText;
    int m_generation = 0;
    QUrl m_rootSource;
};
