#pragma once

#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QQmlEngine;

// Collects every QML warning and error of a run: what the engine reports about its views (also
// when the error boundary has taken them from the console) and what Qt's QML machinery writes to
// the message log itself ("QQmlComponent: Component is not ready", a QML category, a line that
// names a .qml file). Of watches alive at once, the one made last collects the message log.
class QmlWarningWatch
{
public:
    QmlWarningWatch();
    ~QmlWarningWatch();
    QmlWarningWatch(const QmlWarningWatch &) = delete;
    QmlWarningWatch &operator=(const QmlWarningWatch &) = delete;

    // Also the reports of `engine`, for as long as both live.
    void watch(QQmlEngine &engine);
    void append(const QString &problem);
    QStringList problems() const;

    // Whether a line of the message log comes from Qt's QML machinery.
    static bool fromQml(const char *category, const QString &message);

private:
    mutable QMutex m_mutex;
    QStringList m_problems;
    QmlWarningWatch *m_outer = nullptr;
    QList<QMetaObject::Connection> m_engines;
};
