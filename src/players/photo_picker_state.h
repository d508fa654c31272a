#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Clock;
class ImagePicker;

// The photo picker: asks the image picker for one image and copies it, byte for byte, into the
// documents folder as "player_photo_<ms>.jpg", then reports the copy's path. It never deletes a
// file. The owner shows the photo: it keeps the reported path and shows it through
// PlayerPhotos::photoSource.
class PhotoPickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the player screens' factory")

    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    PhotoPickerState(ImagePicker &picker, Clock &clock, QObject *parent = nullptr);
    ~PhotoPickerState() override;

    bool busy() const { return m_busy; }

    // Ignored while a pick runs.
    Q_INVOKABLE void pickImage();

signals:
    void busyChanged();
    void photoSelected(const QString &path);
    // "Failed to pick image"
    void failed(const QString &message);

private:
    void setBusy(bool busy);

    ImagePicker &m_picker;
    Clock &m_clock;
    bool m_busy = false;
    std::shared_ptr<bool> m_shown = std::make_shared<bool>(true);
};
