#pragma once

#include "data/shot.h"
#include "match/match_display.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The scoring screen's "layout" fields: zoom, the Totals and Analysis switches, the fullscreen and
// focus flags and the last filed shot. It is the display the match flow tells about filed shots;
// the views' animations and page controllers and the automatic zoom join with the screen layout.
class ScreenLayout : public QObject, public MatchDisplay
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
    Q_PROPERTY(bool autoZoom READ autoZoom NOTIFY autoZoomChanged)
    Q_PROPERTY(bool showTotals READ showTotals NOTIFY showTotalsChanged)
    Q_PROPERTY(bool showAnalysis READ showAnalysis NOTIFY showAnalysisChanged)
    Q_PROPERTY(bool isFullscreen READ isFullscreen NOTIFY isFullscreenChanged)
    Q_PROPERTY(bool barsHidden READ barsHidden NOTIFY barsHiddenChanged)
    Q_PROPERTY(bool hasLastShot READ hasLastShot NOTIFY lastShotChanged)

public:
    using QObject::QObject;

    double zoom() const { return m_zoom; }
    bool autoZoom() const { return m_autoZoom; }
    bool showTotals() const { return m_showTotals; }
    bool showAnalysis() const { return m_showAnalysis; }
    bool isFullscreen() const { return m_isFullscreen; }
    bool barsHidden() const { return m_barsHidden; }
    bool hasLastShot() const { return m_lastShot.has_value(); }
    const std::optional<Shot> &lastShot() const { return m_lastShot; }

    // MatchDisplay: remembers the filed shot as the last shot.
    void updateShotDisplay(const Shot &shot) override;

signals:
    void zoomChanged();
    void autoZoomChanged();
    void showTotalsChanged();
    void showAnalysisChanged();
    void isFullscreenChanged();
    void barsHiddenChanged();
    void lastShotChanged();

private:
    double m_zoom = 1.0;
    bool m_autoZoom = false;
    bool m_showTotals = true;
    bool m_showAnalysis = false;
    bool m_isFullscreen = false;
    bool m_barsHidden = false;
    std::optional<Shot> m_lastShot;
};
