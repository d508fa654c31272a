/*
 * Holds the start dialog's state from opening to START. open() copies the Opening and seeds the
 * working fields from it; the select, set and step methods then change those fields alone and emit
 * contentChanged, on which the content properties are read again. The summary texts read
 * m_opening, while the rows, chips and custom label read the working fields, so a new selection
 * leaves the summary as it was. start() and cancel() both hide the dialog, but only start() emits
 * started, and the accessors still return the choices then.
 */
#include "events_25m/start_dialog_25m.h"

#include <QVariantMap>

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// here when an icon is added. The precision case shares the fallback return below it.
QString stageIconName25m(StageType25m stage)
{
    switch (StageType25mExtension::icon(stage)) {
    case StageIcon25m::timer:
        return QStringLiteral("timer");
    case StageIcon25m::lightning:
        return QStringLiteral("flashOn");
    case StageIcon25m::precision:
        break;
    }
    return QStringLiteral("precisionManufacturing");
}

const QList<int> &StartDialog25m::customTimeChips()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const QList<int> chips{5, 10, 15, 20, 30, 45, 60, 90, 120, 150, 180, 240};
    return chips;
}

void StartDialog25m::open(const Opening &opening)
{
    m_opening = opening;
    m_dialogStage = opening.stage;
    // Free wins if both flags are set; with neither, the series runs on its stage's own time.
    m_dialogTiming = opening.freeSeries ? QStringLiteral("free")
                     : opening.customSeries ? QStringLiteral("custom")
                                            : QStringLiteral("timed");
    m_dialogSeconds = opening.customSeconds;
    m_dialogShots = opening.customShots;
    // Content goes out before visibility, so bindings hold the new texts when the dialog appears.
    // On a dialog that is already open, this is the only signal sent.
    emit contentChanged();
    setVisible(true);
}

void StartDialog25m::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit visibleChanged();
}

QString StartDialog25m::title() const
{
    if (m_opening.sighting)
        return QStringLiteral("Start Sighting");
    if (m_opening.choiceForm)
        return QStringLiteral("Start Practice Series");
    return QStringLiteral("Start Series %1").arg(m_opening.series);
}

QString StartDialog25m::customLabel() const
{
    return QStringLiteral("%1s x%2").arg(m_dialogSeconds).arg(m_dialogShots);
}

QVariantList StartDialog25m::stageRows() const
{
    QVariantList rows;
    // The mark follows the stage alone, so a row keeps it while free or custom timing is chosen.
    const StageType25m selected = selectedStage();
    for (const StageType25m stage : stagesOffered25m(m_opening.event)) {
        rows << QVariantMap{
            {QStringLiteral("stage"), int(stage)},
            {QStringLiteral("name"), StageType25mExtension::displayName(stage)},
            {QStringLiteral("timeText"), QStringLiteral("%1s").arg(StageType25mExtension::greenTimeSeconds(stage))},
            {QStringLiteral("colour"), QColor::fromRgb(StageType25mExtension::colour(stage))},
            {QStringLiteral("icon"), stageIconName25m(stage)},
            {QStringLiteral("selected"), stage == selected},
        };
    }
    return rows;
}

QVariantList StartDialog25m::timeChips() const
{
    QVariantList chips;
    // setSeconds() takes any positive number, so a time that is not on offer, such as 25, leaves
    // every chip unselected.
    for (const int seconds : customTimeChips()) {
        chips << QVariantMap{{QStringLiteral("seconds"), seconds},
                             {QStringLiteral("label"), QStringLiteral("%1s").arg(seconds)},
                             {QStringLiteral("selected"), seconds == m_dialogSeconds}};
    }
    return chips;
}

QString StartDialog25m::summarySeriesLine() const
{
    if (m_opening.sighting)
        return {};
    return QStringLiteral("Series %1 of %2").arg(m_opening.series).arg(m_opening.totalSeries);
}

QString StartDialog25m::summaryStageName() const
{
    return StageType25mExtension::displayName(m_opening.stage);
}

QString StartDialog25m::summaryStageIcon() const
{
    return stageIconName25m(m_opening.stage);
}

QColor StartDialog25m::summaryStageColor() const
{
    return QColor::fromRgb(StageType25mExtension::colour(m_opening.stage));
}

QString StartDialog25m::summaryTimingLine() const
{
    return QStringLiteral("%1 shots \u2022 %2s RED \u2192 %3s GREEN")
        .arg(kShotsPerSeries25m)
        .arg(kRedTimeSeconds25m)
        .arg(StageType25mExtension::greenTimeSeconds(m_opening.stage));
}

QString StartDialog25m::hint() const
{
    return m_opening.sighting ? QStringLiteral("Get ready. Press START when prepared.")
                              : QStringLiteral("Get ready. 7 second RED phase will begin.");
}

// The order of the tests decides: sighting comes first, then the plain series form, which ignores
// the working choices. Only the choice form gets as far as the timing, where custom with 30
// seconds and 5 shots gives "START 30s x5".
QString StartDialog25m::startLabel() const
{
    if (m_opening.sighting)
        return QStringLiteral("START SIGHT");
    if (!m_opening.choiceForm)
        return QStringLiteral("START S%1").arg(m_opening.series);
    if (freeSelected())
        return QStringLiteral("START FREE");
    if (customSelected())
        return QStringLiteral("START %1s x%2").arg(m_dialogSeconds).arg(m_dialogShots);
    return QStringLiteral("START ") + StageType25mExtension::shortLabel(selectedStage());
}

void StartDialog25m::selectStage(int stage)
{
    // The view passes a plain int, so a value outside the range is dropped before the cast.
    if (stage < 0 || stage > int(StageType25m::rapidFire4s))
        return;
    m_dialogStage = static_cast<StageType25m>(stage);
    // Picking a stage leaves free or custom timing, but the seconds and shots are kept for a
    // return to custom.
    m_dialogTiming = QStringLiteral("timed");
    emit contentChanged();
}

void StartDialog25m::selectFree()
{
    m_dialogTiming = QStringLiteral("free");
    emit contentChanged();
}

void StartDialog25m::selectCustom()
{
    m_dialogTiming = QStringLiteral("custom");
    emit contentChanged();
}

void StartDialog25m::setSeconds(int seconds)
{
    if (seconds <= 0)
        return;
    m_dialogSeconds = seconds;
    emit contentChanged();
}

void StartDialog25m::incrementShots()
{
    // Checked here as well as in the view: 9 still steps to 10, and a call at 10 does nothing.
    if (!canIncrementShots())
        return;
    ++m_dialogShots;
    emit contentChanged();
}

void StartDialog25m::decrementShots()
{
    if (!canDecrementShots())
        return;
    --m_dialogShots;
    emit contentChanged();
}

void StartDialog25m::start()
{
    // A second press finds the dialog hidden and stops here, so one opening emits started at most
    // once.
    if (!m_visible)
        return;
    setVisible(false);
    emit started();
}

void StartDialog25m::cancel()
{
    setVisible(false);
}
