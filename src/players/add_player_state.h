#pragma once

#include "data/enums.h"
#include "players/add_player_errors.h"
#include "players/dob_picker_state.h"
#include "players/further_events_choice.h"
#include "players/photo_picker_state.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Clock;
class ImagePicker;
class PlayerDirectory;
struct Player;

// The add-player dialog: its inputs, their checks, and the one write of the new player with its
// event rows. Every opening starts from empty fields, "Male", "10m Air Pistol", no photo, no date
// of birth and no further events (those are `furtherEvents`' own). "Add Player" is refused while a
// write runs, so a second press never makes a second player; a failed write keeps the dialog open
// with everything entered.
class AddPlayerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the player list's state")

    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY nameChanged)
    Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY pinChanged)
    Q_PROPERTY(QString mobile MEMBER m_mobile NOTIFY mobileChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY emailChanged)
    Q_PROPERTY(QString club MEMBER m_club NOTIFY clubChanged)
    Q_PROPERTY(QString state MEMBER m_state NOTIFY stateChanged)
    Q_PROPERTY(QString country MEMBER m_country NOTIFY countryChanged)
    // The texts under the fields, set by "Add Player"'s check of the form.
    Q_PROPERTY(AddPlayerErrors *errors READ errors CONSTANT)
    Q_PROPERTY(bool isMale READ isMale WRITE setIsMale NOTIFY isMaleChanged)
    Q_PROPERTY(int selectedEvent READ selectedEvent WRITE setSelectedEvent NOTIFY selectedEventChanged)
    Q_PROPERTY(QStringList eventNames READ eventNames CONSTANT)
    // "Add more events (optional)": the events offered beside the main one, and those ticked.
    Q_PROPERTY(FurtherEventsChoice *furtherEvents READ furtherEvents CONSTANT)
    Q_PROPERTY(QString photoSource READ photoSource NOTIFY photoSourceChanged)
    Q_PROPERTY(DobPickerState *dob READ dob NOTIFY dobChanged)
    Q_PROPERTY(PhotoPickerState *photoPicker READ photoPicker CONSTANT)

public:
    AddPlayerState(PlayerDirectory &directory, Clock &clock, ImagePicker &imagePicker, QObject *parent = nullptr);
    ~AddPlayerState() override;

    bool isOpen() const { return m_open; }
    bool busy() const { return m_busy; }
    QString pin() const { return m_pin; }
    // The field never holds more than four characters.
    void setPin(const QString &pin);
    AddPlayerErrors *errors() const { return m_errors; }
    bool isMale() const { return m_isMale; }
    void setIsMale(bool isMale);
    int selectedEvent() const { return int(m_selectedEvent); }
    void setSelectedEvent(int event);
    QStringList eventNames() const;
    FurtherEventsChoice *furtherEvents() const { return m_furtherEvents; }
    QString photoSource() const;
    std::optional<QString> photoPath() const { return m_photoPath; }
    DobPickerState *dob() const { return m_dob; }
    PhotoPickerState *photoPicker() const { return m_photoPicker; }

    // Resets the form and opens the dialog.
    Q_INVOKABLE void openDialog();
    // "Cancel", Escape or a tap outside: closes and writes nothing.
    Q_INVOKABLE void cancel();
    // "Add Player": checks the form, then writes the player. A refused check names the field in
    // error (`fieldsRefused`: the first of the text fields, else the date of birth or the PIN,
    // whose refusal a notice tells), which the dialog brings into view with the keyboard in it.
    // A text under a field goes as soon as the field passes its check; none comes while typing.
    Q_INVOKABLE void submit();

    // The form's field checks, as texts under the fields (empty when the field is fine).
    using FieldErrors = AddPlayerErrors::Texts;
    static FieldErrors checkFields(const QString &name, const QString &mobile, const QString &email,
                                   const QString &club, const QString &state, const QString &country);
    // What stops an add for its date of birth and PIN: the field ("dob" or "pin") and the notice
    // that says why, both empty when they pass.
    struct Refusal
    {
        QString field;
        QString notice;
        bool operator==(const Refusal &) const = default;
    };
    static Refusal checkDobAndPin(const std::optional<QDate> &dob, const QString &trimmedPin);

signals:
    void openChanged();
    void busyChanged();
    void nameChanged();
    void pinChanged();
    void mobileChanged();
    void emailChanged();
    void clubChanged();
    void stateChanged();
    void countryChanged();
    void isMaleChanged();
    void selectedEventChanged();
    void photoSourceChanged();
    void dobChanged();
    void notice(const QString &text, bool isError);
    // "Add Player" found a field in error: a text field as AddPlayerErrors::Texts::firstField
    // names it, or "dob" or "pin".
    void fieldsRefused(const QString &firstField);
    // A player was written; the list reloads.
    void playerAdded(const QString &id);

private:
    void setBusy(bool busy);
    void clearMendedErrors();
    void setPhotoPath(std::optional<QString> path);
    void replaceDob();
    Player buildPlayer() const;
    static QCoro::Task<> write(AddPlayerState *self, std::shared_ptr<bool> shown, Player player);

    PlayerDirectory &m_directory;
    Clock &m_clock;
    bool m_open = false;
    bool m_busy = false;
    QString m_name, m_pin, m_mobile, m_email, m_club, m_state, m_country;
    AddPlayerErrors *m_errors = nullptr;
    bool m_isMale = true;
    EventType m_selectedEvent = EventType::airPistol10m;
    FurtherEventsChoice *m_furtherEvents = nullptr;
    std::optional<QString> m_photoPath;
    DobPickerState *m_dob = nullptr;
    PhotoPickerState *m_photoPicker = nullptr;
    std::shared_ptr<bool> m_shown = std::make_shared<bool>(true);
};
