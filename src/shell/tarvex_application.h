#pragma once

#include <QGuiApplication>

// The application object. Its event dispatch is the platform hook for errors that escape a
// handler: such an error is logged as "Platform error caught" at level fatal and treated as handled.
class TarvexApplication : public QGuiApplication
{
    Q_OBJECT

public:
    TarvexApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    static void reportPlatformError(std::exception_ptr error);
};
