#pragma once

#include "review/review_exports.h"
#include "review/review_player_header.h"
#include "review/session_review_input.h"
#include "target/group_analysis_painter.h"
#include "target/target_painter.h"

#include <QColor>
#include <QHash>
#include <QMap>
#include "review/focus_analysis_opener.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ReviewKeyFilter;

// The paged review of one session: the overview, the target analysis, the series pages (two
// series each) and the analysis page with the focus card. Everything it shows comes from its
// input; the statistics, the texts of the fixed pages and the page count are worked out once when
// it is made, a series card and a target picture when a page asks for them.
//
// While it exists, Left and Right arrow presses anywhere in the application page backwards and
// forwards (key repeats are ignored).
class SessionReviewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the session list or another screen's state")

    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int totalPages READ totalPages CONSTANT)
    Q_PROPERTY(QString sessionId READ sessionId CONSTANT)
    Q_PROPERTY(bool hasFocusData READ hasFocusData CONSTANT)
    Q_PROPERTY(QString focusActionTooltip READ focusActionTooltip CONSTANT)
    // The overview's header.
    Q_PROPERTY(ReviewPlayerHeader *player READ player CONSTANT)
    // Overview sections: lists of {label, value, subtitle} maps.
    Q_PROPERTY(QVariantList matchDetails READ matchDetails CONSTANT)
    Q_PROPERTY(QVariantList scoreSummary READ scoreSummary CONSTANT)
    Q_PROPERTY(QVariantList matchConfiguration READ matchConfiguration CONSTANT)
    // The three positions of a three-positions session ({label, color, total, shots, average,
    // innerTens}); empty for any other event.
    Q_PROPERTY(QVariantList positionBreakdown READ positionBreakdown CONSTANT)
    // The target analysis page's tiles.
    Q_PROPERTY(QVariantList shotAnalysis READ shotAnalysis CONSTANT)
    // The analysis page's rows: the scores 10 to 0 and the clock hours 1 to 12, each
    // {key, count, share}.
    Q_PROPERTY(QVariantList scoreDistribution READ scoreDistribution CONSTANT)
    Q_PROPERTY(QVariantList clockDistribution READ clockDistribution CONSTANT)
    // The optional columns of the series cards' shot tables.
    Q_PROPERTY(bool showFocusColumn READ hasFocusData CONSTANT)
    Q_PROPERTY(bool showShotTimeColumn READ is25mEvent CONSTANT)
    // The columns of the shot tables in order: {key, heading}.
    Q_PROPERTY(QVariantList tableColumns READ tableColumns CONSTANT)
    // The focus card.
    Q_PROPERTY(QString focusCardTitle READ focusCardTitle CONSTANT)
    Q_PROPERTY(QString focusCardLine READ focusCardLine CONSTANT)
    // The reports and the share of this review; null for a review made without them.
    Q_PROPERTY(ReviewExports *exports READ exports CONSTANT)

public:
    enum class PageKind { Overview, TargetAnalysis, Series, Analysis };
    Q_ENUM(PageKind)

    explicit SessionReviewState(SessionReviewInput input, QObject *parent = nullptr);
    // The same with its export actions, made over the given services.
    SessionReviewState(SessionReviewInput input, const ReviewExports::Setup &exports, QObject *parent = nullptr);
    ~SessionReviewState() override;

    const SessionReviewInput &input() const { return m_input; }
    QString sessionId() const { return m_input.sessionId; }

    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    int totalPages() const { return m_totalPages; }
    // Overview, target analysis, the series pages and the analysis page. The series pages are as
    // many as the mode's match has (three for the 60-shot matches, two for 40, five for the finals,
    // one per two series for practice), and more when the session holds more series than that
    // (a 25 m match of twelve five-shot series), so that every series can be reached.
    static int calculateTotalPages(MatchMode mode, int seriesCount);

    Q_INVOKABLE void nextPage();
    Q_INVOKABLE void previousPage();
    Q_INVOKABLE void goToPage(int page);
    // The arrow keys' rule: Left and Right page and are handled (also where nothing moves); key
    // repeats and every other key are not handled.
    bool handleKeyPress(int key, bool isAutoRepeat);

    Q_INVOKABLE SessionReviewState::PageKind pageKind(int page) const;
    // The list positions (from 0) of the series on a series page: one or two.
    Q_INVOKABLE QVariantList seriesOnPage(int page) const;
    // The card of the series at a list position: {number, total, focusChip, focusChipColor, rows},
    // rows being {number, score, pos, arrowAngle, focus, focusColor, shotTime, shotTimeColor, time,
    // timeColor, empty}. A position past the end gives the card of a series without shots.
    Q_INVOKABLE QVariantMap seriesCard(int position) const;
    Q_INVOKABLE void openFocusAnalysis();
    // The focus analysis' state and view, where the review was given the way there.
    Q_INVOKABLE QObject *createFocusAnalysis(bool analysis) const;
    Q_INVOKABLE QUrl focusAnalysisView() const;

    // A review with the exports and the way into the focus analysis where they are given.
    static SessionReviewState *make(SessionReviewInput input, const std::optional<ReviewExports::Setup> &exports,
                                    const FocusAnalysisOpener *focus, QObject *owner);
    // The view is done with the review: it goes on the next turn of the event loop.
    Q_INVOKABLE void dispose() { deleteLater(); }

    // The picture of the shots of one series (position -1: every match shot of the session).
    std::shared_ptr<const TargetPainter> targetPainter(int position) const;
    // The group analysis over the picture of every match shot.
    GroupAnalysisPainter groupAnalysis() const;

    // Statistics.
    const QMap<int, int> &scoreCounts() const { return m_scoreCounts; }
    int innerTenCount() const { return m_innerTenCount; }
    // From the first to the last match shot; the elapsed time without match shots.
    qint64 actualDurationSeconds() const;

    ReviewPlayerHeader *player() const { return m_player; }
    bool hasFocusData() const { return m_hasFocusData; }
    ReviewExports *exports() const { return m_exports; }
    bool is25mEvent() const;
    QString focusActionTooltip() const;
    QVariantList matchDetails() const { return m_matchDetails; }
    QVariantList scoreSummary() const { return m_scoreSummary; }
    QVariantList matchConfiguration() const { return m_matchConfiguration; }
    QVariantList positionBreakdown() const { return m_positionBreakdown; }
    QVariantList shotAnalysis() const { return m_shotAnalysis; }
    QVariantList tableColumns() const;
    QVariantList scoreDistribution() const;
    QVariantList clockDistribution() const;
    QString focusCardTitle() const;
    QString focusCardLine() const;


signals:
    void currentPageChanged();
    // The focus analysis of the session (analysis: true) or the headband's presentation (false).
    void focusAnalysisRequested(const QString &sessionId, bool analysis);

private:
    QString averageScoreText() const;
    QString bestSeriesText() const { return seriesExtremeText(true); }
    QString lowestSeriesText() const { return seriesExtremeText(false); }
    // Rows of the shot table of a series card.
    int rowsForSeries(int number) const;
    void setFocusAnalysisOpener(const FocusAnalysisOpener *opener) { m_focusOpener = opener; }
    void calculateStatistics();
    void buildFixedTexts();
    const Series *seriesAt(int position) const;
    QString seriesExtremeText(bool highest) const;

    SessionReviewInput m_input;
    ReviewPlayerHeader *m_player; // a child
    QList<Shot> m_allShots;
    int m_currentPage = 0;
    int m_totalPages = 3;
    QMap<int, int> m_scoreCounts;
    QMap<int, int> m_clockCounts;
    int m_innerTenCount = 0;
    bool m_hasFocusData = false;
    const FocusAnalysisOpener *m_focusOpener = nullptr;
    QVariantList m_matchDetails;
    QVariantList m_scoreSummary;
    QVariantList m_matchConfiguration;
    QVariantList m_positionBreakdown;
    QVariantList m_shotAnalysis;
    // Painters made on first use, by list position (-1 for every shot).
    mutable QHash<int, std::shared_ptr<const TargetPainter>> m_painters;
    std::unique_ptr<ReviewKeyFilter> m_keys;
    ReviewExports *m_exports = nullptr; // a child
};
