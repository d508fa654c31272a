#pragma once

#include "rules/stage_25m.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The 25 m start dialog's working copy and everything it shows. Opening copies the session's
// choices in; the choices go back to the session only when START is pressed (`started`), and
// CANCEL or a press outside leaves them as they were. Every text, colour and enabled state is
// decided here; the view lays them out.
class StartDialog25m : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(StartDialog25mState)
    QML_UNCREATABLE("Belongs to the 25 m events of the scoring screen")
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    // The dialog's content; changes together whenever a dialog field changes.
    Q_PROPERTY(bool sighting READ sighting NOTIFY contentChanged)
    Q_PROPERTY(bool choiceForm READ choiceForm NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(bool offersFreeAndCustom READ offersFreeAndCustom NOTIFY contentChanged)
    Q_PROPERTY(bool freeSelected READ freeSelected NOTIFY contentChanged)
    Q_PROPERTY(bool customSelected READ customSelected NOTIFY contentChanged)
    Q_PROPERTY(QString customLabel READ customLabel NOTIFY contentChanged)
    Q_PROPERTY(QVariantList stageRows READ stageRows NOTIFY contentChanged)
    Q_PROPERTY(QVariantList timeChips READ timeChips NOTIFY contentChanged)
    Q_PROPERTY(int shots READ shots NOTIFY contentChanged)
    Q_PROPERTY(bool canDecrementShots READ canDecrementShots NOTIFY contentChanged)
    Q_PROPERTY(bool canIncrementShots READ canIncrementShots NOTIFY contentChanged)
    Q_PROPERTY(QString summarySeriesLine READ summarySeriesLine NOTIFY contentChanged)
    Q_PROPERTY(QString summaryStageName READ summaryStageName NOTIFY contentChanged)
    Q_PROPERTY(QString summaryStageIcon READ summaryStageIcon NOTIFY contentChanged)
    Q_PROPERTY(QColor summaryStageColor READ summaryStageColor NOTIFY contentChanged)
    Q_PROPERTY(QString summaryTimingLine READ summaryTimingLine NOTIFY contentChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY contentChanged)
    Q_PROPERTY(QString startLabel READ startLabel NOTIFY contentChanged)

public:
    // The custom series times on offer, in seconds, and the shot counts.
    static const QList<int> &customTimeChips();
    static constexpr int kMinShots = 1;
    static constexpr int kMaxShots = 10;

    // What the dialog opens with: the session's choices and where the match stands.
    struct Opening
    {
        bool sighting = false;
        bool choiceForm = false;
        EventType event = EventType::standardPistol25m;
        StageType25m stage = StageType25m::precision150s;
        bool freeSeries = false;
        bool customSeries = false;
        int customSeconds = 60;
        int customShots = 5;
        int series = 1;
        int totalSeries = 999;
    };

    using QObject::QObject;

    void open(const Opening &opening);
    bool isVisible() const { return m_visible; }

    // The dialog fields (the working copy).
    std::optional<StageType25m> dialogStage() const { return m_dialogStage; }
    // "timed", "custom" or "free".
    QString dialogTiming() const { return m_dialogTiming; }
    int dialogSeconds() const { return m_dialogSeconds; }
    int dialogShots() const { return m_dialogShots; }
    // The stage a stage row is selected by: the dialog's stage, else the session's.
    StageType25m selectedStage() const { return m_dialogStage.value_or(m_opening.stage); }

    bool sighting() const { return m_opening.sighting; }
    bool choiceForm() const { return m_opening.choiceForm; }
    QString title() const;
    bool offersFreeAndCustom() const { return m_opening.event != EventType::rapidFire25m; }
    bool freeSelected() const { return m_dialogTiming == QLatin1String("free"); }
    bool customSelected() const { return m_dialogTiming == QLatin1String("custom"); }
    QString customLabel() const;
    QVariantList stageRows() const;
    QVariantList timeChips() const;
    int shots() const { return m_dialogShots; }
    bool canDecrementShots() const { return m_dialogShots >= 2; }
    bool canIncrementShots() const { return m_dialogShots <= 9; }
    QString summarySeriesLine() const;
    QString summaryStageName() const;
    QString summaryStageIcon() const;
    QColor summaryStageColor() const;
    QString summaryTimingLine() const;
    QString hint() const;
    QString startLabel() const;

    // A stage row (its stage's value) or the free or custom row was pressed.
    Q_INVOKABLE void selectStage(int stage);
    Q_INVOKABLE void selectFree();
    Q_INVOKABLE void selectCustom();
    Q_INVOKABLE void setSeconds(int seconds);
    Q_INVOKABLE void incrementShots();
    Q_INVOKABLE void decrementShots();
    // START: closes the dialog and reports it; CANCEL and a press outside close it only.
    Q_INVOKABLE void start();
    Q_INVOKABLE void cancel();

signals:
    void visibleChanged();
    void contentChanged();
    // START was pressed (the dialog is closed by then).
    void started();

private:
    void setVisible(bool visible);

    Opening m_opening;
    bool m_visible = false;
    std::optional<StageType25m> m_dialogStage;
    QString m_dialogTiming = QStringLiteral("timed");
    int m_dialogSeconds = 60;
    int m_dialogShots = 5;
};

// The name of the Icons table entry a stage is shown with.
QString stageIconName25m(StageType25m stage);
