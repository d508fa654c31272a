#pragma once

#include "platform/file_picker.h"

#include <QList>

// Open and folder dialogs that record what they were asked and answer as told.
class FakeFilePicker final : public FilePicker
{
public:
    struct Request
    {
        QString title;
        QString startFolder;
    };

    QCoro::Task<QStringList> pickFiles(QString title, QString startFolder) override
    {
        fileRequests.append({title, startFolder});
        co_return QStringList(files);
    }
    QCoro::Task<std::optional<QString>> pickFolder(QString title, QString startFolder) override
    {
        folderRequests.append({title, startFolder});
        co_return std::optional<QString>(folder);
    }

    QList<Request> fileRequests;
    QList<Request> folderRequests;
    QStringList files;              // empty: cancelled
    std::optional<QString> folder;  // nothing: cancelled
};
