#pragma once

#include "core/clock.h"
#include "data/series.h"
#include "target/group_analysis_painter.h"
#include "target/shot_details_model.h"
#include "target/stage_type_25m.h"
#include "target/target_pages_model.h"
#include "target/target_painter.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// What the scoring screen gives the live target display on every change.
struct TargetDisplayInputs
{
    QList<Series> seriesList;
    int currentSeriesIndex = 0;
    double zoomLevel = 1.0;
    TargetType targetType = TargetType::airPistol;
    std::optional<EventType> eventType; // absent: the face of the target kind
    bool showGroupAnalysis = false;
    bool showSightingShots = false;
    bool isConnected = false;
    MatchMode matchMode = MatchMode::practice;
    MatchPhase currentPhase = MatchPhase::preparation;
    bool finalsInSighting = false; // the 10 m final's phase is sighting
    std::optional<StageType25m> stageType25m;
    bool showRings = true;
    std::optional<double> spreadCircleRadius;
    std::optional<double> spreadThreshold;
    std::optional<double> previousMecX;
    std::optional<double> previousMecY;
    std::optional<QList<Shot>> spreadShots;
    std::optional<QList<QList<Shot>>> opponentShotsBySeries;
    bool shotColumnCollapsed = false;
    bool canToggleShotColumn = true; // the fullscreen view has no handle
    bool hideSeriesHeader = false;
    bool focusConnected = false; // the headband is connected
};

// The live target display: a page of sighting shots (when asked for and there are any) and one
// page per series, each drawn by the event's painter with the optional group analysis; the shot
// details column for the page on show; the double-tap zoom. The scoring screen owns the current
// series and the zoom: the display asks for changes through its signals.
class TargetDisplayState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scoring screen's state")
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pagesChanged)
    // The pages as rows, for the page view.
    Q_PROPERTY(TargetPagesModel *pages READ pages CONSTANT)
    Q_PROPERTY(bool hasSightingPage READ hasSightingPage NOTIFY pagesChanged)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
    Q_PROPERTY(bool columnShown READ columnShown NOTIFY columnShownChanged)
    Q_PROPERTY(bool canToggleShotColumn READ canToggleShotColumn NOTIFY inputsChanged)
    Q_PROPERTY(bool hideSeriesHeader READ hideSeriesHeader NOTIFY inputsChanged)
    Q_PROPERTY(bool breathing READ breathing NOTIFY breathingChanged)
    Q_PROPERTY(ShotDetailsModel *shotDetails READ shotDetails CONSTANT)

public:
    static constexpr int kZoomReportDelayMs = 50;
    static constexpr int kBreathingMs = 1200;
    static constexpr double kSwipeVelocity = 200.0;

    explicit TargetDisplayState(Clock &clock, QObject *parent = nullptr);
    ~TargetDisplayState() override;

    void setInputs(TargetDisplayInputs inputs);
    const TargetDisplayInputs &inputs() const { return m_inputs; }

    int pageCount() const;
    TargetPagesModel *pages() const { return m_pages; }
    bool hasSightingPage() const { return !m_sightingShots.isEmpty(); }
    int currentPage() const { return m_currentPage; }
    // The sighting page is on show (the view was put there, by the shot road or the shooter).
    bool isOnSightingPage() const { return m_onSightingPage; }
    // The page controller moved: a series page reports its series to the scoring screen.
    void setCurrentPage(int page);
    QString title() const;
    double zoom() const { return m_zoom; }
    bool columnShown() const { return !m_inputs.shotColumnCollapsed; }
    bool canToggleShotColumn() const { return m_inputs.canToggleShotColumn; }
    bool hideSeriesHeader() const { return m_inputs.hideSeriesHeader; }
    bool breathing() const { return m_inputs.opponentShotsBySeries.has_value(); }
    ShotDetailsModel *shotDetails() const { return m_details; }
    bool isInSightingPhase() const;
    bool shouldShowSightingIndicator() const;

    // The series a page shows (-1 for the sighting page).
    int seriesOfPage(int page) const { return hasSightingPage() ? page - 1 : page; }
    Q_INVOKABLE bool pageAvailable(int page) const;
    // The picture of a page at a breathing value (1.0 when nothing breathes); null for a page
    // whose series is missing.
    std::shared_ptr<const TargetPainter> painterForPage(int page, double breathingValue) const;
    std::optional<GroupAnalysisPainter> overlayForPage(int page) const;

    Q_INVOKABLE void handleDoubleTap();
    Q_INVOKABLE void tapShotColumnHandle();
    // A horizontal swipe over the handle that ended at this velocity (px/s, + to the right).
    Q_INVOKABLE void swipeShotColumnHandle(double velocityX);

signals:
    void pagesChanged();
    void currentPageChanged();
    void titleChanged();
    void zoomChanged();
    void columnShownChanged();
    void inputsChanged();
    void breathingChanged();
    // Requests to the scoring screen.
    void seriesChangeRequested(int seriesIndex);
    void zoomChangeRequested(double zoom);
    void toggleShotColumnRequested();

private:
    QList<Shot> shotsOfPage(int page) const;
    void updateColumn();
    void setZoom(double zoom);

    Clock &m_clock;
    TargetDisplayInputs m_inputs;
    QList<Shot> m_sightingShots;
    int m_currentPage = 0;
    bool m_onSightingPage = false; // the controller put the view on the sighting page
    double m_zoom = 1.0;
    ShotDetailsModel *m_details;
    TargetPagesModel *m_pages;
    std::unique_ptr<TimerHandle> m_zoomReport;
};
