#pragma once

#include "platform/file_picker.h"

#include <QPointer>

class QQmlEngine;
class QQuickWindow;

// The open-files, open-file and folder dialogs as the application's own dialog (Tarvex.Ui's
// FilePickerDialog) inside the window that asks, the same on every desktop: several files by
// Ctrl, Shift and Ctrl+A, a path to type, worked by the keyboard alone. Each opens in the folder
// the last accepted dialog showed (`FolderMemory`), else in the start folder it is given, else in
// the home folder, and remembers the folder it was accepted in.
class QuickFilePicker final : public FilePicker
{
public:
    QuickFilePicker(QQmlEngine &engine, FolderMemory &folders);
    ~QuickFilePicker() override;

    QCoro::Task<QStringList> pickFiles(QString title, QString startFolder) override;
    QCoro::Task<std::optional<QString>> pickFolder(QString title, QString startFolder) override;
    // One existing file among those the first of `nameFilters` admits ("Images (*.png *.jpg)"; the
    // user may switch to the others); nothing when the user chose none.
    QCoro::Task<std::optional<QString>> pickFile(QString title, QString startFolder, QStringList nameFilters);

    // The dialog on show, for tests.
    QObject *openDialog() const { return m_open; }

private:
    enum class Kind { files, file, folder };
    // Shows the dialog of `kind`; the paths chosen, empty when it was cancelled.
    QCoro::Task<QStringList> run(Kind kind, QString title, QString startFolder, QStringList nameFilters);
    // The window's dialog, made on its first use and kept (a child of the window's content): it
    // lives on after an answer while it closes and gives the focus back.
    QObject *dialogIn(QQuickWindow &window);
    QString startIn(const QString &startFolder) const;

    QQmlEngine &m_engine;
    FolderMemory &m_folders;
    QPointer<QObject> m_dialog;
    QPointer<QObject> m_open;
};
