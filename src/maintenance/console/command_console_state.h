#pragma once

#include "data/enums.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ConsoleLogModel;
class OperatorLink;
class ShotCardModel;

// The command console over the scoring screen's message log: the lines with their filters, the
// shot cards, and everything it sends (free commands, the admin panel's commands, the sensor
// angle and per-sensor corrections, the target's name). It never touches the socket: every
// command goes through the OperatorLink the screen gives it. `isConnected` is the screen's flag
// when the console opened; the console does not follow it.
class CommandConsoleState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scoring screen's operator tools")
    Q_MOC_INCLUDE("maintenance/console/console_log_model.h")
    Q_MOC_INCLUDE("maintenance/console/shot_card_model.h")
    Q_PROPERTY(bool isConnected READ isConnected CONSTANT)
    Q_PROPERTY(ConsoleLogModel *log READ log CONSTANT)
    Q_PROPERTY(ShotCardModel *shots READ shots CONSTANT)
    Q_PROPERTY(bool gridView READ gridView WRITE setGridView NOTIFY viewChanged)
    Q_PROPERTY(bool shotsOnly READ shotsOnly WRITE setShotsOnly NOTIFY viewChanged)
    Q_PROPERTY(bool showFormattedJson READ showFormattedJson WRITE setShowFormattedJson NOTIFY viewChanged)
    Q_PROPERTY(bool showRawData READ showRawData WRITE setShowRawData NOTIFY viewChanged)
    Q_PROPERTY(bool autoScroll READ autoScroll WRITE setAutoScroll NOTIFY viewChanged)
    Q_PROPERTY(bool jsonMode READ jsonMode WRITE setJsonMode NOTIFY viewChanged)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY viewChanged)
    Q_PROPERTY(QStringList targetNames READ targetNames CONSTANT)
    Q_PROPERTY(int selectedNameId READ selectedNameId WRITE setSelectedNameId NOTIFY selectedNameIdChanged)
    Q_PROPERTY(QVariantList adminSections READ adminSections CONSTANT)
    Q_PROPERTY(QStringList sensorKeys READ sensorKeys CONSTANT)
    Q_PROPERTY(bool canCalibrate READ canCalibrate CONSTANT)

public:
    // The System button's long press asks for the console's code this long after.
    static constexpr int kAccessDelayMs = 10000;

    struct Setup
    {
        bool isConnected = false;
        QStringList messages;
        std::optional<EventType> eventType;
        MatchMode matchMode = MatchMode::practice;
    };

    CommandConsoleState(Setup setup, OperatorLink &link, QObject *parent = nullptr);
    ~CommandConsoleState() override;

    bool isConnected() const { return m_setup.isConnected; }
    ConsoleLogModel *log() const { return m_log; }
    ShotCardModel *shots() const { return m_shots; }
    bool gridView() const { return m_gridView; }
    void setGridView(bool on);
    bool shotsOnly() const;
    void setShotsOnly(bool on);
    bool showFormattedJson() const;
    void setShowFormattedJson(bool on);
    bool showRawData() const;
    void setShowRawData(bool on);
    bool autoScroll() const { return m_autoScroll; }
    void setAutoScroll(bool on);
    bool jsonMode() const { return m_jsonMode; }
    void setJsonMode(bool on);
    QString filterText() const;
    void setFilterText(const QString &text);
    QStringList targetNames() const;
    int selectedNameId() const { return m_selectedNameId; }
    void setSelectedNameId(int id);
    QVariantList adminSections() const;
    QStringList sensorKeys() const;
    bool canCalibrate() const { return m_setup.isConnected && m_setup.eventType.has_value(); }

    // A new line of the scoring screen's log.
    void takeLine(const QString &line);

    // The command field: true when the field is to be emptied.
    Q_INVOKABLE bool sendCustomCommand(const QString &text);
    // An admin panel button's command text.
    Q_INVOKABLE void sendAdminCommand(const QString &command);
    // "Set Angle": true when the field is to be emptied (every press but one on an empty field).
    Q_INVOKABLE bool setAngle(const QString &text);
    // A per-sensor field's send button; the field keeps its text.
    Q_INVOKABLE void sendSensorValue(const QString &key, const QString &text);
    Q_INVOKABLE void setTargetName();
    // "Calibrate Target": the wizard in practice, else a notice.
    Q_INVOKABLE void calibrate();

signals:
    void viewChanged();
    void selectedNameIdChanged();
    // A line was added to the list on show (the view follows it while auto scroll is on).
    void lineShown();
    // A notice at the foot of the console; `tone` is "error", "success" or "info".
    void notice(const QString &text, const QString &tone);
    void calibrationWizardRequested();

private:
    void sendOneNumber(const QString &key, const QString &text);

    Setup m_setup;
    OperatorLink &m_link;
    ConsoleLogModel *m_log;
    ShotCardModel *m_shots;
    bool m_gridView = true;
    bool m_autoScroll = true;
    bool m_jsonMode = true;
    int m_selectedNameId = 0;
};
