/*
 * Copies what the exports need out of a review's state into one value, so that they no longer
 * depend on that state. The same input feeds the report values and the CSV header, which are moved
 * into the result together with the event label and page count.
 */
#include "review/review_export_values.h"

#include "review/session_review_state.h"

ReviewExports::Values reviewExportValues(const SessionReviewState &review, const QString &webAddress)
{
    const SessionReviewInput &input = review.input();
    SessionReportInput report;
    report.series = input.series;
    report.eventType = input.eventType;
    report.hasFocusData = review.hasFocusData();
    // Whole seconds widen to the report's microseconds without loss.
    report.duration = std::chrono::seconds(review.actualDurationSeconds());
    report.label = input.matchTypeName;
    report.player = input.player;
    report.decimalScore = input.decimalScore;
    report.totalScore = input.totalScore;
    report.requiredShots = input.requiredShots;
    report.startTime = input.startTime;
    report.targetType = input.targetType;
    report.useDecimal = input.useDecimal;
    report.webAddress = webAddress;
    const QString unknown = QStringLiteral("Unknown");
    CsvMatchInfo csv{.matchType = input.matchTypeName,
                     .playerName = input.player ? input.player->name : unknown,
                     .playerCategory = input.player ? input.player->categoryDisplay() : unknown,
                     .matchDurationSeconds = review.actualDurationSeconds(),
                     .requiredShots = input.requiredShots,
                     .prepTimeIncluded = input.includedPrepTime,
                     .sightingTimeIncluded = input.includedSightingTime,
                     .prepTimeSeconds = input.prepTime,
                     .sightingTimeSeconds = input.sightingTime};
    return {std::move(report), input.player ? input.player->eventDisplay() : QString(), review.totalPages(), std::move(csv)};
}
