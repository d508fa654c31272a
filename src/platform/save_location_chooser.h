#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

// What a save dialog is asked: its title, the name it suggests (shown exactly as given), the folder
// it starts in (empty: the dialog's own default), the one file type it offers, and whether it asks
// before an existing file is replaced.
struct SaveLocationRequest
{
    QString title;
    QString suggestedName;
    QString initialFolder;
    // The type's label ("PDF") and its extension without the dot ("pdf").
    QString typeLabel;
    QString extension;
    bool confirmOverwrite = true;
};

// Raised when the save dialog could not be shown or refused the request.
class SaveLocationError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The platform's file-save dialog. Completes with the absolute path the user chose, or nullopt
// when the user cancelled (also when the user declined to replace an existing file). Writes nothing.
class SaveLocationChooser
{
public:
    virtual ~SaveLocationChooser() = default;
    virtual QCoro::Task<std::optional<QString>> chooseSaveLocation(SaveLocationRequest request) = 0;
};
