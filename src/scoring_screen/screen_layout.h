#pragma once

#include "data/shot.h"
#include "match/match_display.h"
#include "scoring_screen/frame_layout.h"
#include "scoring_screen/window_shape.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ScreenViews;

// The scoring screen's "layout" fields: zoom and the automatic zoom switch, the Totals and
// Analysis switches, the last filed shot, and the window's shape (`shape`, how the frame splits
// it). The fullscreen and bars flags and the folded shot column are the screen views' (ScreenViews, the one
// state machine of the three views); this object shows them and hands their changes to it. It is the display the match flow tells about
// filed shots; it passes those calls on as signals to the score sheet, which moves the pages and
// runs the automatic zoom.
class ScreenLayout : public QObject, public MatchDisplay
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
    // The zoom with one decimal and "x" ("3.4x"), as the immersive bar and fullscreen show it.
    Q_PROPERTY(QString zoomValueText READ zoomValueText NOTIFY zoomChanged)
    Q_PROPERTY(QString zoomText READ zoomText NOTIFY zoomTextChanged)
    Q_PROPERTY(bool autoZoom READ autoZoom NOTIFY autoZoomChanged)
    Q_PROPERTY(bool showTotals READ showTotals NOTIFY showTotalsChanged)
    Q_PROPERTY(bool showAnalysis READ showAnalysis NOTIFY showAnalysisChanged)
    Q_PROPERTY(bool isFullscreen READ isFullscreen NOTIFY isFullscreenChanged)
    Q_PROPERTY(bool barsHidden READ barsHidden NOTIFY barsHiddenChanged)
    Q_PROPERTY(bool shotColumnCollapsed READ shotColumnCollapsed NOTIFY shotColumnCollapsedChanged)
    Q_PROPERTY(bool hasLastShot READ hasLastShot NOTIFY lastShotChanged)
    Q_PROPERTY(bool showFocusWidget READ showFocusWidget NOTIFY showFocusWidgetChanged)
    // The window's shape: how the frame splits it.
    Q_PROPERTY(WindowShape *shape READ shape CONSTANT)

public:
    explicit ScreenLayout(ScreenViews &views, QObject *parent = nullptr);

    double zoom() const { return m_zoom; }
    QString zoomValueText() const { return QString::number(m_zoom, 'f', 1) + QLatin1Char('x'); }
    QString zoomText() const { return FrameLayout::zoomText(m_zoom, m_autoZoom); }
    bool autoZoom() const { return m_autoZoom; }
    bool showTotals() const { return m_showTotals; }
    bool showAnalysis() const { return m_showAnalysis; }
    bool isFullscreen() const;
    bool barsHidden() const;
    bool shotColumnCollapsed() const;
    bool hasLastShot() const { return m_lastShot.has_value(); }
    const std::optional<Shot> &lastShot() const { return m_lastShot; }
    bool showFocusWidget() const { return m_showFocusWidget; }

    WindowShape *shape() const { return m_shape; }

    // The toolbar's and the immersive bar's slider: the value (limited to 1..8) replaces the
    // zoom and a pending automatic evaluation is dropped.
    Q_INVOKABLE void setZoomFromSlider(double zoom);
    // The fullscreen slider, the target's double tap and the automatic zoom: the value limited
    // to 1..8.
    Q_INVOKABLE void setZoom(double zoom);
    // The "Auto" button: flips the automatic zoom and, when it is now on, evaluates it.
    Q_INVOKABLE void toggleAutoZoom();
    Q_INVOKABLE void toggleShotColumn() { setShotColumnCollapsed(!shotColumnCollapsed()); }
    void setShotColumnCollapsed(bool collapsed);
    // Hides the bars as the automatic hide does, or shows them.
    Q_INVOKABLE void setBarsHidden(bool hidden);
    Q_INVOKABLE void setShowTotals(bool show);
    Q_INVOKABLE void setShowAnalysis(bool show);
    Q_INVOKABLE void setShowFocusWidget(bool show);

    // MatchDisplay: remembers the filed shot as the last shot and passes the calls on.
    void updateShotDisplay(const Shot &shot) override;
    void clearShotDisplay() override;
    void applyAutoZoom() override { emit autoZoomRequested(); }
    void showFirstTargetPage() override { emit firstTargetPageRequested(); }
    void moveTargetDisplayToCurrentSeries() override { emit currentSeriesPageRequested(); }

signals:
    void zoomChanged();
    void zoomTextChanged();
    void autoZoomChanged();
    void showTotalsChanged();
    void showAnalysisChanged();
    void isFullscreenChanged();
    void barsHiddenChanged();
    void shotColumnCollapsedChanged();
    void lastShotChanged();
    void showFocusWidgetChanged();
    // To the score sheet.
    void shotDisplayed(const Shot &shot);
    void autoZoomRequested();
    void autoZoomCancelled();
    void firstTargetPageRequested();
    void currentSeriesPageRequested();

private:
    ScreenViews &m_views;
    bool m_wasFullscreen = false;
    bool m_wasBarsHidden = false;
    double m_zoom = 1.0;
    bool m_autoZoom = false;
    bool m_showTotals = true;
    bool m_showAnalysis = false;
    bool m_showFocusWidget = false;
    std::optional<Shot> m_lastShot;
    WindowShape *m_shape;
};
