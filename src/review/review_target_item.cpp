/*
 * Keeps the painter and the group analysis in step with the review, series position and group
 * switch: each setter ignores an equal value, otherwise stores it, refreshes and then signals.
 */
#include "review/review_target_item.h"

#include "review/session_review_state.h"

ReviewTargetItem::ReviewTargetItem(QQuickItem *parent)
    : TargetFaceItem(parent)
{
}

void ReviewTargetItem::setReview(SessionReviewState *review)
{
    if (m_review == review)
        return;
    m_review = review;
    refresh();
    emit reviewChanged();
}

void ReviewTargetItem::setSeriesPosition(int position)
{
    if (m_seriesPosition == position)
        return;
    m_seriesPosition = position;
    refresh();
    emit seriesPositionChanged();
}

void ReviewTargetItem::setShowGroup(bool show)
{
    if (m_showGroup == show)
        return;
    m_showGroup = show;
    refresh();
    emit showGroupChanged();
}

void ReviewTargetItem::refresh()
{
    // The QPointer also reads null once the review is destroyed.
    if (!m_review) {
        setPainter(nullptr);
        setGroupAnalysis(std::nullopt);
        return;
    }
    setPainter(m_review->targetPainter(m_seriesPosition));
    // The analysis takes no position, so it goes only with the picture of every match shot.
    if (m_showGroup && m_seriesPosition < 0)
        setGroupAnalysis(m_review->groupAnalysis());
    else
        setGroupAnalysis(std::nullopt);
}
