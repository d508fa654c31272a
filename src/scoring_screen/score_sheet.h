#pragma once

#include "core/clock.h"
#include "scoring_screen/screen_context.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class RapidFireLayoutState;
class SeriesGridModel;
class TargetDisplayState;
class ThemeService;
struct Shot;

// The score sheet of the scoring screen: makes the live target display, the series grid and the
// rapid-fire layout and feeds them from the screen's context views (filed shots, clock, link,
// modes, programme) and the frame as the sheet sees it (SheetFrame: zoom, switches, view flags)
// whenever what they show changes. It owns the target pages (which page follows a shot, a series change or the first page), answers
// the display's requests (series, zoom, shot column) and runs the automatic zoom.
class ScoreSheet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scoring screen's state")
    Q_MOC_INCLUDE("target/target_display_state.h")
    Q_MOC_INCLUDE("target/series_grid_model.h")
    Q_MOC_INCLUDE("target/rapid_fire_layout_state.h")
    Q_PROPERTY(TargetDisplayState *display READ display CONSTANT)
    Q_PROPERTY(SeriesGridModel *grid READ grid CONSTANT)
    Q_PROPERTY(RapidFireLayoutState *rapidFire READ rapidFire CONSTANT)
    // 25 m rapid fire shows the five-target layout in place of the pages.
    Q_PROPERTY(bool isRapidFire READ isRapidFire CONSTANT)
    // The finals modes (finals and txFinalsComp) add the finals panels.
    Q_PROPERTY(bool isFinalsMode READ isFinalsMode CONSTANT)
    // The match total in the screen's score form: one decimal, or a whole number.
    Q_PROPERTY(QString totalText READ totalText NOTIFY totalTextChanged)
    // The immersive bar's series label: "Sighting" while the sighting page is on view, else
    // "Series " and the current series' number.
    Q_PROPERTY(QString immersiveSeriesLabel READ immersiveSeriesLabel NOTIFY immersiveSeriesLabelChanged)

public:
    static constexpr int kAutoZoomDebounceMs = 200;
    static constexpr int kAutoZoomMinIntervalMs = 500;
    // How long a series change in a match shows the bars (the screen views' rule,
    // ScreenViews::kSeriesChangeShowMs).
    static constexpr int kBarsAutoHideMs = 3000;

    // `theme`: the grid keeps the light palette without one.
    ScoreSheet(const ScreenContext &context, SheetFrame &frame, ThemeService *theme, Clock &clock, QObject *parent = nullptr);
    ~ScoreSheet() override;

    TargetDisplayState *display() const { return m_display; }
    SeriesGridModel *grid() const { return m_grid; }
    RapidFireLayoutState *rapidFire() const { return m_rapidFire; }
    bool isRapidFire() const { return m_isRapidFire; }
    QString totalText() const;
    QString immersiveSeriesLabel() const { return m_immersiveSeriesLabel; }
    bool isFinalsMode() const;

    // Gives every view what it shows now.
    void refresh();
    // A final's series advance: the pages go to the current series.
    void moveToCurrentSeries();
    // The page view settled on a series (the display's report); in fullscreen the fullscreen
    // pages' report, which never shows the bars.
    void onSeriesChanged(int index);
    // Stops the timers; later callbacks do nothing.
    void dispose();

signals:
    void totalTextChanged();
    void immersiveSeriesLabelChanged();

private:
    void refreshDisplay();
    void refreshGrid();
    void refreshRapidFire();
    void showShot(const Shot &shot);
    void applyAutoZoom();
    void evaluateAutoZoom();
    bool isMatchMode() const;
    void refreshMatchPhase();
    void refreshImmersiveSeriesLabel();

    ScreenContext m_c;
    SheetFrame &m_frame;
    ThemeService *m_theme;
    Clock &m_clock;
    TargetDisplayState *m_display;
    SeriesGridModel *m_grid;
    RapidFireLayoutState *m_rapidFire;
    bool m_isRapidFire = false;
    bool m_disposed = false;
    std::unique_ptr<TimerHandle> m_autoZoomTimer;
    QString m_immersiveSeriesLabel;
    std::optional<qint64> m_lastAutoZoomMs;
};
