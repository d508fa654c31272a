#pragma once

#include "analysis/analysis_records.h"
#include "analysis/focus_score.h"
#include "reports/pdf_blocks.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

// The blocks the analysis reports are built from: the report header and footer, the text styles
// and the tables of summary figures, history, rings, fatigue, notable series, practice against
// competition, series scores, clock positions and session comparison. Each builder reads only its
// arguments. `useDecimal` picks one decimal (or two where noted) over none for scores.
namespace analysis::ReportTables {

inline const PdfTextStyle kHeaderStyle{18, true, QColor(0x42, 0x42, 0x42)};
inline const PdfTextStyle kSubHeaderStyle{13, true, QColor(0x42, 0x42, 0x42)};
inline const PdfTextStyle kLabelStyle{10, false, QColor(0x61, 0x61, 0x61)};
inline const PdfTextStyle kTableCellStyle{9, false, Qt::black};
inline const PdfTextStyle kTableHeaderStyle{9, true, Qt::white};
inline const PdfTextStyle kFooterStyle{8, false, QColor(0x75, 0x75, 0x75)};

using NotablePair = std::pair<std::optional<NotableSeries>, std::optional<NotableSeries>>;

// The dark title block: photo (40 pt, round) and title, then "name  |  event" and the date range
// of the sessions (oldest - newest, "dd MMM yyyy").
PdfBlockPtr reportHeader(const QString &eventName, const std::optional<QImage> &photo, const QString &playerName,
                         const QList<SessionDataPoint> &sessions, const QString &title);
// The rule and the row of the generated line and the web address.
PdfBlockPtr footer(const QString &generatedLine, const QString &webAddress);
// A page title, the "name  |  event" line and the gap under it.
PdfBlockPtr pageTitle(const QString &title, const QString &subtitle, qreal gapAfter);

PdfBlockPtr summaryStatsTable(const AnalysisSummary &summary, bool useDecimal);
PdfBlockPtr focusSummaryRow(const QList<FocusScorePoint> &points, const FocusScoreCorrelation &correlation,
                            const std::optional<QMap<QString, double>> &stats);
PdfBlockPtr sessionListTable(const QList<SessionDataPoint> &sessions, bool useDecimal);
QString statusText(const SessionDataPoint &session);
PdfBlockPtr ringDistributionTable(const RingDistribution &rings);
PdfBlockPtr fatigueSection(const FatigueAnalysis &fatigue, bool useDecimal);
// Nullptr when both members are absent.
PdfBlockPtr notableSeriesSection(const NotablePair &pair, bool useDecimal);
// Nullptr unless there are practice and competition sessions both.
PdfBlockPtr practiceVsCompetitionSection(const QList<SessionDataPoint> &sessions);
// Sum of decimal totals over sum of shots fired; 0 below one shot.
double averagePerShot(const QList<SessionDataPoint> &sessions);
PdfBlockPtr seriesScoreDistribution(const QList<SeriesDataPoint> &series, bool useDecimal);
PdfBlockPtr clockPositionTable(const ClockPositionData &clock);
QString clockPositionLabel(int hour);
// At most kComparisonColumns sessions per table; a longer list continues in further tables.
inline constexpr qsizetype kComparisonColumns = 10;
PdfBlockPtr comparisonTable(const QList<SessionDataPoint> &sessions, bool useDecimal);
// One label-and-value row per entry, columns 2 : 2, no header.
PdfBlockPtr statTable(const QList<std::pair<QString, QString>> &rows);

// The legend of a session picture: a dot in the session's colour and its "MMM d" date, with the
// session's spread label when `withSpread`.
PdfBlockPtr sessionLegend(const QList<SessionDataPoint> &sessions, bool withSpread);

// "count ÷ total × 100" with one decimal and "%".
QString percentText(int count, int total);
// "dd MMM yyyy" with English month names.
QString reportDateText(const QDateTime &date);

} // namespace analysis::ReportTables
