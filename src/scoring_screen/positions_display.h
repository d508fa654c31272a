#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class FinalsAndThreePositions;

// What the three-positions elements show: the position prompt, the floating Start Match button,
// the qualification's progress bar and the compact position chip. FinalsAndThreePositions works
// the values out after every change of a controller or of the prompt.
class PositionsDisplay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's finals")
    // The position prompt: shown over a dimmed screen while `promptVisible`.
    Q_PROPERTY(bool promptVisible READ promptVisible NOTIFY promptChanged)
    Q_PROPERTY(QString promptPositionName READ promptPositionName NOTIFY promptChanged)
    Q_PROPERTY(QString promptColor READ promptColor NOTIFY promptChanged)
    Q_PROPERTY(QString previousPositionName READ previousPositionName NOTIFY promptChanged)
    Q_PROPERTY(int promptShotsCompleted READ promptShotsCompleted NOTIFY promptChanged)
    // The floating Start Match button.
    Q_PROPERTY(bool startMatchVisible READ startMatchVisible NOTIFY startMatchChanged)
    Q_PROPERTY(QString startMatchColor READ startMatchColor NOTIFY startMatchChanged)
    // The qualification's progress bar: a list of {shortName, color, count, total, done, active}.
    Q_PROPERTY(bool progressVisible READ progressVisible NOTIFY progressChanged)
    Q_PROPERTY(QVariantList progressSegments READ progressSegments NOTIFY progressChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    // The compact position chip.
    Q_PROPERTY(bool chipVisible READ chipVisible NOTIFY chipChanged)
    Q_PROPERTY(QString chipLabel READ chipLabel NOTIFY chipChanged)
    Q_PROPERTY(QString chipColor READ chipColor NOTIFY chipChanged)
    Q_PROPERTY(bool chipShowsCount READ chipShowsCount NOTIFY chipChanged)
    Q_PROPERTY(QString chipCountText READ chipCountText NOTIFY chipChanged)

public:
    struct Values
    {
        bool promptVisible = false;
        QString promptPositionName;
        QString promptColor;
        QString previousPositionName;
        int promptShotsCompleted = 0;
        bool startMatchVisible = false;
        QString startMatchColor;
        bool progressVisible = false;
        QVariantList progressSegments;
        QString progressText;
        bool chipVisible = false;
        QString chipLabel;
        QString chipColor;
        bool chipShowsCount = false;
        QString chipCountText;
    };

    explicit PositionsDisplay(FinalsAndThreePositions &finals, QObject *parent = nullptr);

    bool promptVisible() const { return m_values.promptVisible; }
    QString promptPositionName() const { return m_values.promptPositionName; }
    QString promptColor() const { return m_values.promptColor; }
    QString previousPositionName() const { return m_values.previousPositionName; }
    int promptShotsCompleted() const { return m_values.promptShotsCompleted; }
    bool startMatchVisible() const { return m_values.startMatchVisible; }
    QString startMatchColor() const { return m_values.startMatchColor; }
    bool progressVisible() const { return m_values.progressVisible; }
    QVariantList progressSegments() const { return m_values.progressSegments; }
    QString progressText() const { return m_values.progressText; }
    bool chipVisible() const { return m_values.chipVisible; }
    QString chipLabel() const { return m_values.chipLabel; }
    QString chipColor() const { return m_values.chipColor; }
    bool chipShowsCount() const { return m_values.chipShowsCount; }
    QString chipCountText() const { return m_values.chipCountText; }

    // The prompt's Start Sighting.
    Q_INVOKABLE void startSighting();
    // The prompt's Skip Sighting, once the shooter confirmed it in the skip dialog.
    Q_INVOKABLE void skipSightingConfirmed();
    // The Start Match button.
    Q_INVOKABLE void startMatch();

    // Takes the new values and announces the groups that moved.
    void show(const Values &values);

signals:
    void promptChanged();
    void startMatchChanged();
    void progressChanged();
    void chipChanged();

private:
    FinalsAndThreePositions &m_finals;
    Values m_values;
};
