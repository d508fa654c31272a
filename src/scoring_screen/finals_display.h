#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FinalsAndThreePositions;

// What a final shows: its status line and range commands, the score column's finals panel, the
// command banner over the 10 m final's target and the skip of the opening sighting.
// FinalsAndThreePositions works the values out after every change of a controller.
class FinalsDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's finals")
    // A final's status line and its range commands.
    Q_PROPERTY(QString finalsInfo READ finalsInfo NOTIFY finalsStatusChanged)
    Q_PROPERTY(bool isLoadCommand READ isLoadCommand NOTIFY finalsStatusChanged)
    Q_PROPERTY(bool isFireCommand READ isFireCommand NOTIFY finalsStatusChanged)
    // The score column's finals panel (in the finals modes): its line, and in a three-positions
    // final the position chip beside it.
    Q_PROPERTY(bool finalsPanelVisible READ finalsPanelVisible NOTIFY finalsPanelChanged)
    Q_PROPERTY(bool finalsPanelShowsChip READ finalsPanelShowsChip NOTIFY finalsPanelChanged)
    Q_PROPERTY(QString finalsLine READ finalsLine NOTIFY finalsPanelChanged)
    // The command banner over the 10 m final's target: "LOAD", "START" or nothing.
    Q_PROPERTY(QString commandBannerText READ commandBannerText NOTIFY finalsPanelChanged)
    // A deep amber for LOAD, a deep green for START, each under white text at 4.5:1 or more.
    Q_PROPERTY(QColor commandBannerColor READ commandBannerColor NOTIFY finalsPanelChanged)
    // The skip of a final's opening sighting: "Skip Phase" (10 m) or "Skip Sighting" (3P).
    Q_PROPERTY(bool finalsSkipVisible READ finalsSkipVisible NOTIFY finalsPanelChanged)
    Q_PROPERTY(QString finalsSkipText READ finalsSkipText NOTIFY finalsPanelChanged)

public:
    struct Values
    {
        QString finalsInfo;
        bool isLoadCommand = false;
        bool isFireCommand = false;
        bool finalsPanelVisible = false;
        bool finalsPanelShowsChip = false;
        QString finalsLine;
        QString commandBannerText;
        bool finalsSkipVisible = false;
        QString finalsSkipText;
    };

    explicit FinalsDisplay(FinalsAndThreePositions &finals, QObject *parent = nullptr);

    QString finalsInfo() const { return m_values.finalsInfo; }
    bool isLoadCommand() const { return m_values.isLoadCommand; }
    bool isFireCommand() const { return m_values.isFireCommand; }
    bool finalsPanelVisible() const { return m_values.finalsPanelVisible; }
    bool finalsPanelShowsChip() const { return m_values.finalsPanelShowsChip; }
    QString finalsLine() const { return m_values.finalsLine; }
    QString commandBannerText() const { return m_values.commandBannerText; }
    QColor commandBannerColor() const;
    bool finalsSkipVisible() const { return m_values.finalsSkipVisible; }
    QString finalsSkipText() const { return m_values.finalsSkipText; }

    // The skip of a final's opening sighting (the 10 m sighting, the kneeling sighting).
    Q_INVOKABLE void skipFinalsSighting();

    // Takes the new values and announces the groups that moved.
    void show(const Values &values);

signals:
    void finalsStatusChanged();
    void finalsPanelChanged();

private:
    FinalsAndThreePositions &m_finals;
    Values m_values;
};
