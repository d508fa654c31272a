#pragma once

#include <QCoroTask>
#include <QString>

#include <stdexcept>

// What is handed to the share facility: one file, a message and an optional subject.
struct ShareContent
{
    QString filePath;
    QString text;
    QString subject;
};

// Raised when the share facility could not do what the user asked; the text says what failed.
class ShareSheetError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The platform's share facility. Completes when the user has chosen where the file goes and it was
// handed on, or dismissed the sheet (which is not an error); raises ShareSheetError otherwise.
class ShareSheet
{
public:
    virtual ~ShareSheet() = default;
    virtual QCoro::Task<> share(ShareContent content) = 0;
};
