#pragma once

#include "review/session_review_state.h"
#include "target/target_face_item.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>


// A target picture of the review: the shots of one series (or every match shot of the session)
// on the face the review chooses, with the group analysis over it when asked. The painter comes
// from the review, which makes it once per series.
class ReviewTargetItem : public TargetFaceItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(SessionReviewState *review READ review WRITE setReview NOTIFY reviewChanged)
    // The list position of the series; -1 for every match shot.
    Q_PROPERTY(int seriesPosition READ seriesPosition WRITE setSeriesPosition NOTIFY seriesPositionChanged)
    Q_PROPERTY(bool showGroup READ showGroup WRITE setShowGroup NOTIFY showGroupChanged)

public:
    explicit ReviewTargetItem(QQuickItem *parent = nullptr);

    SessionReviewState *review() const { return m_review; }
    void setReview(SessionReviewState *review);
    int seriesPosition() const { return m_seriesPosition; }
    void setSeriesPosition(int position);
    bool showGroup() const { return m_showGroup; }
    void setShowGroup(bool show);

signals:
    void reviewChanged();
    void seriesPositionChanged();
    void showGroupChanged();

private:
    void refresh();

    QPointer<SessionReviewState> m_review;
    int m_seriesPosition = -1;
    bool m_showGroup = false;
};
