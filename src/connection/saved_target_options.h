#pragma once

#include "discovery/saved_device.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ConnectionDropdownState;

// The option sheet of one saved target in the connection dropdown (a card's long press): the
// target as its card showed it, "Set as Default" / "Remove as Default", and "Delete Device" with
// its question. Each choice closes the sheet and leaves the change to the dropdown, which writes
// it through the repository and loads its lists again.
class SavedTargetOptions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The option sheet belongs to the connection dropdown")
    Q_PROPERTY(bool optionsOpen READ optionsOpen NOTIFY optionsChanged)
    Q_PROPERTY(QString optionsTitle READ optionsTitle NOTIFY optionsChanged)
    Q_PROPERTY(QString optionsAddress READ optionsAddress NOTIFY optionsChanged)
    Q_PROPERTY(QString optionsModeKey READ optionsModeKey NOTIFY optionsChanged)
    Q_PROPERTY(bool optionsIsDefault READ optionsIsDefault NOTIFY optionsChanged)
    Q_PROPERTY(QString defaultActionTitle READ defaultActionTitle NOTIFY optionsChanged)
    Q_PROPERTY(QString defaultActionSubtitle READ defaultActionSubtitle NOTIFY optionsChanged)
    Q_PROPERTY(bool deleteConfirmOpen READ deleteConfirmOpen NOTIFY optionsChanged)
    Q_PROPERTY(QString deleteQuestion READ deleteQuestion NOTIFY optionsChanged)

public:
    explicit SavedTargetOptions(ConnectionDropdownState &dropdown);
    ~SavedTargetOptions() override;

    // "Set as Default" / "Remove as Default" and their subtitles.
    static QString defaultActionTitle(bool isDefault);
    static QString defaultActionSubtitle(bool isDefault);
    // "Lane 1 added to defaults", "Lane 1 removed from defaults".
    static QString defaultNotice(const QString &name, bool wasDefault);
    // "Remove Lane 1 from saved devices?"
    static QString deleteQuestion(const QString &name);

    bool optionsOpen() const { return m_device.has_value() && m_step == Step::sheet; }
    QString optionsTitle() const;
    QString optionsAddress() const;
    QString optionsModeKey() const;
    bool optionsIsDefault() const { return m_device && m_device->isDefault; }
    QString defaultActionTitle() const { return defaultActionTitle(optionsIsDefault()); }
    QString defaultActionSubtitle() const { return defaultActionSubtitle(optionsIsDefault()); }
    bool deleteConfirmOpen() const { return m_device.has_value() && m_step == Step::confirmDelete; }
    QString deleteQuestion() const { return m_device ? deleteQuestion(optionsTitle()) : QString(); }

    // The sheet of the target as its card shows it.
    void show(const SavedDevice &device);
    // The dropdown opened or closed: no sheet and no question.
    void hide();

    // The sheet closed without a choice (a press outside, Escape).
    Q_INVOKABLE void closeOptions();
    // "Set as Default" / "Remove as Default".
    Q_INVOKABLE void toggleDefault();
    // "Delete Device", then the confirmation's answer.
    Q_INVOKABLE void askDelete();
    Q_INVOKABLE void answerDelete(bool yes);

signals:
    void optionsChanged();

private:
    enum class Step { sheet, confirmDelete };

    ConnectionDropdownState &m_dropdown;
    std::optional<SavedDevice> m_device;
    Step m_step = Step::sheet;
};
