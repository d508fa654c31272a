#pragma once

#include <QObject>

class SessionReviewState;

// The review's application-wide arrow keys: installed on the application while the review exists,
// it hands every key press delivered to a window to the review, and stops the ones it handled.
class ReviewKeyFilter : public QObject
{
    Q_OBJECT

public:
    explicit ReviewKeyFilter(SessionReviewState &review);
    ~ReviewKeyFilter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SessionReviewState &m_review;
};
