#pragma once

#include "data/series.h"
#include "match/series_format.h"

#include <QList>
#include <QObject>
#include <QString>

// The series book of one scoring session: the series with their shots, the series that takes the
// next shot and the one to move to, the totals, the shots that remain, and what the views read
// beside them (the sighting page, decimal scores). It decides where a full series leads; it knows
// nothing of the clock, the programme or the store. The views of the series bind to it (the match
// flow's `book`).
class SeriesBook : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int seriesCount READ seriesCount NOTIFY seriesChanged)
    Q_PROPERTY(int currentSeriesIndex READ currentSeriesIndex NOTIFY currentSeriesIndexChanged)
    Q_PROPERTY(int pendingSeriesIndex READ pendingSeriesIndex NOTIFY pendingSeriesIndexChanged)
    Q_PROPERTY(int totalScore READ totalScore NOTIFY totalScoreChanged)
    Q_PROPERTY(double totalDecimalScore READ totalDecimalScore NOTIFY totalDecimalScoreChanged)
    Q_PROPERTY(int shotsRemaining READ shotsRemaining NOTIFY shotsRemainingChanged)
    Q_PROPERTY(bool showSightingPage READ showSightingPage NOTIFY showSightingPageChanged)
    Q_PROPERTY(bool showDecimalScores READ showDecimalScores NOTIFY showDecimalScoresChanged)

public:
    // Where a full series leads.
    enum class AfterFullSeries { stays, nextSeries, matchComplete };

    explicit SeriesBook(SeriesFormat format, QObject *parent = nullptr);

    const SeriesFormat &format() const { return m_format; }
    // The 25 m flow's custom series count.
    void setCustomSeriesShots(std::optional<int> shots) { m_format.customSeriesShots = shots; }
    int shotsPerSeries() const { return m_format.shotsPerSeries(m_currentSeriesIndex); }

    // The session new series belong to.
    void setSessionId(const QString &id) { m_sessionId = id; }
    // A new match: `count` empty series, `totalShots` to fire.
    void begin(int count, int totalShots);
    // A stored session's series; the current series is the last that holds match shots, or the
    // next one when that series is full by its own capacity.
    void restore(QList<Series> series);
    // Every shot and total cleared, `totalShots` to fire again, back at the first series.
    void clearShots(int totalShots);

    // The series of a shot about to be filed: the pending one becomes current.
    void moveToPendingSeries();
    // Files a sighting shot / a match shot (totals and the shots remaining follow) into the series
    // of `index`. Throws std::out_of_range for a series the session does not have.
    void addSightingShot(int index, const Shot &shot);
    void addMatchShot(int index, const Shot &shot);
    // The shot road has filed a shot and dealt with the end of its series: seriesChanged.
    void publishSeries() { emit seriesChanged(); }
    Series &seriesAt(int index);
    // The current series is full: where the match goes, by its mode's rules and `totalShots`.
    AfterFullSeries completeSeries(int totalShots);
    // The next shot goes into the series of this index (a 25 m series that ended with hits
    // missing); series are added up to it. An index at or before the pending one changes nothing.
    void startSeriesAtNextShot(int index);
    // A final's controller moves both indices.
    void advanceToSeries(int index);
    void appendSeries();

    const QList<Series> &series() const { return m_series; }
    int seriesCount() const { return int(m_series.size()); }
    int currentSeriesIndex() const { return m_currentSeriesIndex; }
    void setCurrentSeriesIndex(int index);
    int pendingSeriesIndex() const { return m_pendingSeriesIndex; }
    void setPendingSeriesIndex(int index);
    int totalScore() const { return m_totalScore; }
    double totalDecimalScore() const { return m_totalDecimalScore; }
    void setTotals(int total, double decimalTotal);
    int shotsRemaining() const { return m_shotsRemaining; }
    void setShotsRemaining(int shots);
    // Match shots over all series (sighting shots never count).
    int matchShotsFired() const;
    bool showSightingPage() const { return m_showSightingPage; }
    void setShowSightingPage(bool show);
    bool showDecimalScores() const { return m_showDecimalScores; }
    void setShowDecimalScores(bool show);

signals:
    void seriesChanged();
    void currentSeriesIndexChanged();
    void pendingSeriesIndexChanged();
    void totalScoreChanged();
    void totalDecimalScoreChanged();
    void shotsRemainingChanged();
    void showSightingPageChanged();
    void showDecimalScoresChanged();

private:
    SeriesFormat m_format;
    QString m_sessionId;
    QList<Series> m_series;
    int m_currentSeriesIndex = 0;
    int m_pendingSeriesIndex = 0;
    int m_totalScore = 0;
    double m_totalDecimalScore = 0.0;
    int m_shotsRemaining = 0;
    bool m_showSightingPage = true;
    bool m_showDecimalScores = true;
};
