#include "review/review_key_filter.h"

#include "review/session_review_state.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

ReviewKeyFilter::ReviewKeyFilter(SessionReviewState &review)
    : m_review(review)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ReviewKeyFilter::~ReviewKeyFilter()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool ReviewKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the window first and is then sent on to the item with the focus; taking it at
    // the window sees each press once.
    if (event->type() != QEvent::KeyPress || !qobject_cast<QWindow *>(watched))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    return m_review.handleKeyPress(key->key(), key->isAutoRepeat());
}
