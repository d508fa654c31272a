#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

class QQmlEngine;

// The platform's image picker: one image file chosen by the user.
class ImagePicker
{
public:
    virtual ~ImagePicker() = default;
    // The chosen file's local path; nothing when the user chose none. Raises when the picker fails.
    virtual QCoro::Task<std::optional<QString>> pickImage() = 0;
};

// The image picker over the toolkit's file dialog (the platform's own where it has one), shown
// over the window that shows `owner` (an item of a view) at the time of the pick.
class FileDialogImagePicker final : public ImagePicker
{
public:
    FileDialogImagePicker(QQmlEngine *engine, QObject *owner);
    QCoro::Task<std::optional<QString>> pickImage() override;

private:
    QPointer<QQmlEngine> m_engine;
    QPointer<QObject> m_owner;
};
