#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// Raised when an open or folder dialog could not be shown.
class FilePickerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Where the file dialogs keep the folder the user last chose in, between runs: the next dialog
// opens there. Either call may raise when the store cannot be read or written.
class FolderMemory
{
public:
    virtual ~FolderMemory() = default;
    // Empty when none was kept.
    virtual QString lastFolder() const = 0;
    virtual void rememberFolder(const QString &folder) = 0;
};

// The platform's open-files and choose-folder dialogs. An empty start folder lets the dialog
// choose its own. A cancelled dialog gives no path.
class FilePicker
{
public:
    virtual ~FilePicker() = default;
    // Any number of existing files of any type; empty when the user chose none.
    virtual QCoro::Task<QStringList> pickFiles(QString title, QString startFolder) = 0;
    virtual QCoro::Task<std::optional<QString>> pickFolder(QString title, QString startFolder) = 0;
};
