#pragma once

#include "platform/file_picker.h"

#include <QPointer>

class QQmlEngine;

// The open-files and folder dialogs over the Qt Quick dialogs (native where the platform offers
// them), parented to the application's window, each modal and worked by the keyboard
// (keyboardForFileDialog).
class QuickFilePicker final : public FilePicker
{
public:
    explicit QuickFilePicker(QQmlEngine &engine);

    QCoro::Task<QStringList> pickFiles(QString title, QString startFolder) override;
    QCoro::Task<std::optional<QString>> pickFolder(QString title, QString startFolder) override;
    // One existing file among those `nameFilters` admit ("Images (*.png *.jpg)"); nothing when
    // the user chose none. Modal, with the keyboard of the other file dialogs.
    QCoro::Task<std::optional<QString>> pickFile(QString title, QString startFolder, QStringList nameFilters);

    // The dialog on show, for tests.
    QObject *openDialog() const { return m_open; }

private:
    // Shows `dialog` with the keyboard support of the Qt Quick file dialogs, given the class of its
    // implementation ("QQuickFileDialogImpl", "QQuickFolderDialogImpl"); true when accepted.
    QCoro::Task<bool> runWithKeyboard(QObject *dialog, const char *implementation);
    QObject *makeDialog(const QByteArray &qml, const QString &title, const QString &startFolder);

    QQmlEngine &m_engine;
    QPointer<QObject> m_open;
};
