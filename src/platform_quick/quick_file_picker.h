#pragma once

#include "platform/file_picker.h"

#include <QPointer>

class QQmlEngine;

// The open-files and folder dialogs over the Qt Quick dialogs (native where the platform offers
// them), parented to the application's window.
class QuickFilePicker final : public FilePicker
{
public:
    explicit QuickFilePicker(QQmlEngine &engine);

    QCoro::Task<QStringList> pickFiles(QString title, QString startFolder) override;
    QCoro::Task<std::optional<QString>> pickFolder(QString title, QString startFolder) override;

    // The dialog on show, for tests.
    QObject *openDialog() const { return m_open; }

private:
    // Shows `dialog` and waits for it to close; true when accepted.
    QCoro::Task<bool> run(QObject *dialog);
    QObject *makeDialog(const QByteArray &qml, const QString &title, const QString &startFolder);

    QQmlEngine &m_engine;
    QPointer<QObject> m_open;
};
