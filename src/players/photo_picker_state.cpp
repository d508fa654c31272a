/*
 * Runs one image pick at a time as a spawned coroutine: it asks the picker, copies the chosen file
 * under a new name and emits the copy's path. The object and its coroutine share m_shown, which
 * the destructor clears and the coroutine tests before it touches the object again. An error is
 * logged and reported through failed(); a cancelled pick emits nothing.
 */
#include "players/photo_picker_state.h"

#include "core/clock.h"
#include "core/guarded_zone.h"
#include "core/private_files.h"
#include "players/image_picker.h"
#include "players/log_category.h"
#include "players/player_photos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Copies `source` to a new photo file; the name's milliseconds move on past a name in use.
QString copyToNewPhotoFile(const QString &source, qint64 epochMs)
{
    // With the names for 1000 and 1001 in use, a pick at 1000 ms is stored under 1002. QFile::copy
    // does not overwrite, so a taken name would make it fail.
    QString target = PlayerPhotos::newPhotoPath(epochMs);
    while (QFileInfo::exists(target))
        target = PlayerPhotos::newPhotoPath(++epochMs);
    // QFile::copy does not create missing folders.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(source);
    if (!file.copy(target))
        throw std::runtime_error(file.errorString().toStdString());
    // A copy keeps the picked file's permissions; the player's photo is the application's own.
    PrivateFiles::restrict(target);
    return target;
}

QCoro::Task<> pick(PhotoPickerState *self, std::shared_ptr<bool> shown, ImagePicker &picker, Clock &clock)
{
    try {
        auto pending = picker.pickImage();
        const std::optional<QString> chosen = co_await std::move(pending);
        if (!*shown || !chosen)
            co_return;
        const QString target = copyToNewPhotoFile(*chosen, clock.nowMs());
        if (!*shown)
            co_return;
        emit self->photoSelected(target);
    } catch (...) {
        qCInfo(lcPlayers).noquote() << QStringLiteral("Error picking image: ") +
                                          GuardedZone::errorText(std::current_exception());
        if (*shown)
            emit self->failed(QStringLiteral("Failed to pick image"));
    }
}

} // namespace

PhotoPickerState::PhotoPickerState(ImagePicker &picker, Clock &clock, QObject *parent)
    : QObject(parent), m_picker(picker), m_clock(clock)
{
}

// Makes a pick that is still waiting end without touching this object.
PhotoPickerState::~PhotoPickerState()
{
    *m_shown = false;
}

void PhotoPickerState::setBusy(bool busy)
{
    if (busy != m_busy) {
        m_busy = busy;
        emit busyChanged();
    }
}

void PhotoPickerState::pickImage()
{
    if (m_busy)
        return;
    setBusy(true);
    // Everything is passed as a parameter, not captured: captures live in the temporary lambda,
    // which is gone after this statement, while parameters live on in the coroutine.
    GuardedZone::spawn([](PhotoPickerState *self, std::shared_ptr<bool> shown, ImagePicker &picker,
                          Clock &clock) -> QCoro::Task<> {
        auto task = pick(self, shown, picker, clock);
        co_await std::move(task);
        // Reached after a failed pick too, since pick() catches its errors; otherwise the busy
        // flag would block later picks.
        if (*shown)
            self->setBusy(false);
    }(this, m_shown, m_picker, m_clock));
}
