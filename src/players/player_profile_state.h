#pragma once

#include "data/player.h"
#include "players/pin_dialog_state.h"
#include "players/profile_details.h"
#include "players/profile_lists.h"
#include "players/profile_merge_state.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class Clock;
class ImagePicker;
class PhotoPickerState;
class PinAttemptLimiter;
class PlayerDirectory;

// The player profile: one player's photo, statistics, personal data, events and sessions, and
// its edits (PIN, photo, contact data, events) and the way to the merge. Made by PlayerStates.
//
// The sessions are read as summaries from their rows alone; no series or shot is read. Every edit
// needs the shown player's PIN verified during this showing of the profile: a profile opened
// after the player list's PIN step starts verified, one opened without it asks for the PIN
// before the first edit. A write that fails is reported and the screen keeps the stored values.
class PlayerProfileState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by PlayerStates")

    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString playerId READ playerId NOTIFY playerChanged)
    // The player's texts (header, statistics, personal data).
    Q_PROPERTY(ProfileDetails *details READ details CONSTANT)
    Q_PROPERTY(QString photoSource READ photoSource NOTIFY photoSourceChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY hasChangesChanged)
    Q_PROPERTY(ProfileEventsModel *events READ events CONSTANT)
    Q_PROPERTY(ProfileSessionsModel *sessions READ sessions CONSTANT)
    Q_PROPERTY(PinDialogState *pinDialog READ pinDialog CONSTANT)
    Q_PROPERTY(PhotoPickerState *photoPicker READ photoPicker CONSTANT)
    Q_PROPERTY(Dialog dialog READ dialog NOTIFY dialogChanged)
    // The events "Add Event" offers, by display name, in the enum's order.
    Q_PROPERTY(QStringList offeredEvents READ offeredEvents NOTIFY dialogChanged)

public:
    // The dialog of an edit that is open (the PIN dialogs are the pin dialog's).
    enum class Dialog { None, ChangePin, PhotoConfirm, PhotoPicker, Contact, AddEvent };
    Q_ENUM(Dialog)

    struct Services
    {
        PlayerDirectory *directory = nullptr;
        Clock *clock = nullptr;
        PinAttemptLimiter *limiter = nullptr;
        ImagePicker *imagePicker = nullptr;
    };

    // Reads the player, then its sessions. `pinVerified`: the player's PIN was verified on the way
    // here.
    PlayerProfileState(Services services, QString playerId, bool pinVerified, QObject *parent = nullptr);
    ~PlayerProfileState() override;

    const Player &player() const { return m_player; }
    bool pinVerified() const { return m_pinVerified; }
    bool loading() const { return m_loading; }
    bool busy() const { return m_busyCount > 0; }
    QString playerId() const { return m_player.id; }
    ProfileDetails *details() const { return m_details; }
    QString photoSource() const;
    bool hasChanges() const { return m_pendingPhotoPath.has_value() && m_hasChanges; }
    ProfileEventsModel *events() const { return m_events; }
    ProfileSessionsModel *sessions() const { return m_sessions; }
    PinDialogState *pinDialog() const { return m_pinDialog; }
    PhotoPickerState *photoPicker() const { return m_photoPicker; }
    Dialog dialog() const { return m_dialog; }
    QStringList offeredEvents() const;

    Q_INVOKABLE void loadSessions();
    // Closes the open edit dialog (Cancel, Escape, a tap outside).
    Q_INVOKABLE void closeDialog();

    // "Change PIN": "Verify Current PIN", then the dialog "Change PIN".
    Q_INVOKABLE void showChangePinDialog();
    Q_INVOKABLE void updatePin(const QString &newPin, const QString &confirmPin);
    // A tap on the photo: the PIN when needed, then "Update Profile Photo?".
    Q_INVOKABLE void requestPhotoChange();
    // "Change Photo": the picker dialog.
    Q_INVOKABLE void confirmPhotoChange();
    // The picker's chosen file becomes the pending photo.
    Q_INVOKABLE void updatePhoto(const QString &path);
    Q_INVOKABLE void saveChanges();
    Q_INVOKABLE void cancelChanges();
    // "Add Contact Info": the PIN when needed, then "Edit Profile Info".
    Q_INVOKABLE void editContactInfo();
    Q_INVOKABLE void saveContactInfo(const QString &mobile, const QString &email, const QString &club,
                                     const QString &state, const QString &country);
    // "Add": the PIN when needed, then "Add Event" or "All events already added".
    Q_INVOKABLE void showAddEventDialog();
    // "Add" in the dialog: the offered event at `offeredIndex`.
    Q_INVOKABLE void addEvent(int offeredIndex);
    // "Merge Profiles": the PIN when needed, then mergeRequested.
    Q_INVOKABLE void requestMerge();
    // The merge screen closed: a merged player replaces the shown one and the sessions reload.
    Q_INVOKABLE void mergeClosed(ProfileMergeState *merge);

    // The events "Add Event" offers: every event in the enum's order the player has no row for.
    static QList<EventType> offeredEventsFor(const Player &player);

signals:
    void loadingChanged();
    void busyChanged();
    void playerChanged();
    void photoSourceChanged();
    void hasChangesChanged();
    void dialogChanged();
    // A short notice at the bottom of the screen (red when `isError`).
    void notice(const QString &text, bool isError);
    // The merge screen is to be opened for the shown player.
    void mergeRequested();

private:
    enum class Edit { Photo, Contact, AddEvent, Merge };

    void setPlayer(Player player);
    void setLoading(bool loading);
    void setBusy(bool busy);
    void setDialog(Dialog dialog);
    void setPending(std::optional<QString> path, bool hasChanges);
    // Removes the unsaved photo copy the edit picked, when there is one.
    void discardPendingCopy();
    void startEdit(Edit edit);
    void openEdit(Edit edit);

    static void writeFailed(PlayerProfileState *self, const std::shared_ptr<bool> &shown, const QString &prefix);
    static QCoro::Task<> runLoadPlayer(PlayerProfileState *self, std::shared_ptr<bool> shown);
    static QCoro::Task<> runLoadSessions(PlayerProfileState *self, std::shared_ptr<bool> shown);
    static QCoro::Task<> runVerifyThenEdit(PlayerProfileState *self, std::shared_ptr<bool> shown, Edit edit);
    static QCoro::Task<> runChangePin(PlayerProfileState *self, std::shared_ptr<bool> shown);
    static QCoro::Task<bool> runPinStep(PlayerProfileState *self, std::shared_ptr<bool> shown);
    static QCoro::Task<> runUpdatePin(PlayerProfileState *self, std::shared_ptr<bool> shown, QString pin);
    static QCoro::Task<> runSaveChanges(PlayerProfileState *self, std::shared_ptr<bool> shown, QString path);
    static QCoro::Task<> runSaveContact(PlayerProfileState *self, std::shared_ptr<bool> shown, QStringList texts);
    static QCoro::Task<> runAddEvent(PlayerProfileState *self, std::shared_ptr<bool> shown, EventType event);

    Services m_services;
    Player m_player;
    bool m_pinVerified = false;
    bool m_loading = true;
    int m_busyCount = 0;
    bool m_writing = false;
    std::optional<QString> m_pendingPhotoPath;
    bool m_hasChanges = false;
    Dialog m_dialog = Dialog::None;
    QList<EventType> m_offered;
    ProfileDetails *m_details;
    ProfileEventsModel *m_events;
    ProfileSessionsModel *m_sessions;
    PinDialogState *m_pinDialog;
    PhotoPickerState *m_photoPicker;
    std::shared_ptr<bool> m_shown = std::make_shared<bool>(true);
};
