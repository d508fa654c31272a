#pragma once

#include "analysis/analysis_filters.h"
#include "analysis/analysis_pdf_service.h"
#include "analysis/analysis_records.h"
#include "analysis/chart_source.h"
#include "analysis/session_comparison_state.h"
#include "analysis/session_list_model.h"
#include "data/player.h"
#include "data/session.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class Clock;
class SessionStore;
class PdfSaver;
class ReviewStates;
class SessionReviewState;
struct SessionReviewInput;

// The analysis dashboard of one player: loads the sessions under the filters in force, computes the
// statistics once per load and offers every section's texts, the session rows, the charts, the
// comparison and the two reports. A load runs on opening, on every filter chip, on a picked range,
// on a refresh and on "Retry"; while it runs the page shows only its progress indicator, and a
// finished load replaces every data field at once (the comparison starts again with nothing
// picked). A failed load shows the error with its text and keeps the earlier data for export.
class AnalysisDashboardState : public QObject, public analysis::ChartSource
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by AnalysisStates")
    Q_MOC_INCLUDE("review/session_review_state.h")

    Q_PROPERTY(Body body READ body NOTIFY bodyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY bodyChanged)
    Q_PROPERTY(QString playerName READ playerName CONSTANT)
    // "Anna Berg • AP 10m"
    Q_PROPERTY(QString playerLine READ playerLine CONSTANT)
    Q_PROPERTY(QString photoSource READ photoSource CONSTANT)
    // The time and match-type chips, the custom range and its picker; a choice loads again.
    Q_PROPERTY(AnalysisFilters *filters READ filters CONSTANT)
    Q_PROPERTY(bool canExport READ canExport NOTIFY exportChanged)
    Q_PROPERTY(bool reportRunning READ reportRunning NOTIFY exportChanged)
    // Each card: {title, value, subtitle, icon, color}.
    Q_PROPERTY(QVariantList summaryCards READ summaryCards NOTIFY dataChanged)
    Q_PROPERTY(QString sessionSectionTitle READ sessionSectionTitle NOTIFY dataChanged)
    Q_PROPERTY(SessionListModel *sessions READ sessions CONSTANT)
    Q_PROPERTY(int inlineSessionCount READ inlineSessionCount NOTIFY dataChanged)
    Q_PROPERTY(QString showAllText READ showAllText NOTIFY dataChanged)
    Q_PROPERTY(QVariantMap scoreTrends READ scoreTrends NOTIFY dataChanged)
    Q_PROPERTY(QVariantMap shotPlacement READ shotPlacement NOTIFY dataChanged)
    Q_PROPERTY(QVariantMap timing READ timing NOTIFY dataChanged)
    Q_PROPERTY(QVariantMap fatigue READ fatigue NOTIFY dataChanged)
    Q_PROPERTY(QVariantMap practiceVsCompetition READ practiceVsCompetition NOTIFY dataChanged)
    Q_PROPERTY(SessionComparisonState *comparison READ comparison NOTIFY dataChanged)

public:
    enum class Body { Loading, Error, Empty, Data };
    Q_ENUM(Body)

    struct Services
    {
        SessionStore *sessions = nullptr;
        Clock *clock = nullptr;
        // The save step of the reports; none: the reports are not offered.
        PdfSaver *pdfSaver = nullptr;
        // The session review a row opens (with its exports); none: the rows open nothing.
        const ReviewStates *reviews = nullptr;
        // The web address the reports print in their footer; empty: none.
        QString webAddress;
    };

    static constexpr int kInlineSessions = 20;

    AnalysisDashboardState(Services services, Player player, analysis::MatchTypeFilter initialMatchType,
                           QString photoSource = QString(), QObject *parent = nullptr);
    ~AnalysisDashboardState() override;

    // The filter the scoring screen's review opens the dashboard with for its session's mode.
    static analysis::MatchTypeFilter filterForMode(MatchMode mode);
    // The focus figures of the full report from the loaded shots that carry a focus level.
    static std::optional<QList<analysis::FocusScorePoint>> focusPoints(const QList<analysis::SessionDataPoint> &sessions);
    static std::optional<QMap<QString, double>> focusSummary(const std::optional<QList<analysis::FocusScorePoint>> &points);

    Body body() const { return m_body; }
    QString errorText() const { return m_error; }
    QString playerName() const { return m_player.name; }
    QString playerLine() const;
    QString photoSource() const { return m_photoSource; }
    AnalysisFilters *filters() const { return m_filters; }
    bool canExport() const;
    bool reportRunning() const { return m_reportRunning; }
    QVariantList summaryCards() const;
    QString sessionSectionTitle() const;
    SessionListModel *sessions() const { return m_sessionRows; }
    int inlineSessionCount() const;
    QString showAllText() const;
    QVariantMap scoreTrends() const;
    QVariantMap shotPlacement() const;
    QVariantMap timing() const;
    QVariantMap fatigue() const;
    QVariantMap practiceVsCompetition() const;
    SessionComparisonState *comparison() const { return m_comparison; }

    const QList<analysis::SessionDataPoint> &dataPoints() const { return m_points; }

    // Starts a load (also the refresh and "Retry").
    Q_INVOKABLE void reload();
    Q_INVOKABLE void exportFullReport();
    // Reads the session and, when it is still stored, asks for its review (sessionReviewRequested).
    Q_INVOKABLE void openSessionReview(const QString &sessionId);
    // The review of a stored session as a row opens it: the session's own values, the target and
    // event of the player's current event, the dashboard's decimal rule for the session's mode,
    // the mode's label and 900 s of preparation and sighting.
    SessionReviewInput reviewInput(const Session &session) const;

    // The load as a task, completing when it is over (tests await it).
    QCoro::Task<> loadData();
    QCoro::Task<> runFullReport();

    QList<std::shared_ptr<const analysis::ChartPainter>> chartLayers(analysis::ChartKind kind, double labelSize) const override;

signals:
    void bodyChanged();
    void dataChanged();
    void exportChanged();
    void chartsChanged();
    // A short notice for the page (an error when `isError`).
    void notice(const QString &text, bool isError);
    // The review of a row's session, made for this page (it lives no longer than the dashboard);
    // the page pushes it on top of itself, and the review's view lets it go when it is closed.
    void sessionReviewRequested(SessionReviewState *review);

private:
    // The inputs of the full report over the data in force.
    analysis::FullReportInputs fullReportInputs() const;
    QCoro::Task<> runComparisonReport();
    QList<analysis::SessionDataPoint> matchSessions() const;
    QList<analysis::ShotPoint> scoringShots() const;
    QCoro::Task<> runReport(std::function<QCoro::Task<std::optional<QString>>()> start);
    QCoro::Task<> openReview(QString sessionId);
    void setBody(Body body, const QString &error = QString());
    void rebuildComparison();
    // The heatmap's counts and the spread circle cost most of a load: they are made on a worker
    // after the data shows, and the shot charts follow when they are ready.
    QCoro::Task<> buildShotLayers(int generation);

    Services m_services;
    Player m_player;
    QString m_photoSource;
    AnalysisFilters *m_filters;
    QList<analysis::SessionDataPoint> m_points;
    std::optional<analysis::AnalysisSummary> m_summary;
    std::optional<analysis::RingDistribution> m_rings;
    std::optional<analysis::ClockPositionData> m_clock;
    std::optional<analysis::FatigueAnalysis> m_fatigue;
    std::optional<analysis::ReportTables::NotablePair> m_notable;
    Body m_body = Body::Loading;
    QString m_error;
    bool m_reportRunning = false;
    int m_loadGeneration = 0;
    SessionListModel *m_sessionRows;
    QPointer<SessionComparisonState> m_comparison;
    // The target-face layers, made once per load: the heatmap's counts cost most.
    std::shared_ptr<const analysis::ChartPainter> m_face;
    std::shared_ptr<const analysis::ChartPainter> m_heatmap;
    std::shared_ptr<const analysis::ChartPainter> m_spread;
    QString m_spreadText;
};
