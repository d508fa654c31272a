/*
 * Keeps the log's lines as a flat list model and drives the data indicator beside it. Each line is
 * masked before it is stored or published, so both the views and the listeners of lineAdded get
 * the masked text.
 */
#include "scoring_screen/message_log.h"

#include "core/ip_mask.h"

#include <QPointer>

MessageLog::MessageLog(QObject *parent) : QAbstractListModel(parent) {}

MessageLog::~MessageLog() = default;

int MessageLog::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant MessageLog::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    if (role == TextRole || role == Qt::DisplayRole)
        return m_lines.at(index.row());
    return {};
}

QHash<int, QByteArray> MessageLog::roleNames() const
{
    return {{TextRole, "text"}};
}

void MessageLog::addMessage(const QString &text)
{
    const QString line = IpMask::mask(text);
    // At 1000 lines the first row is removed before the new one is appended at row 999; the count
    // ends where it began, so countChanged is skipped.
    const bool full = m_lines.size() >= kMaxLines;
    if (full) {
        beginRemoveRows(QModelIndex(), 0, 0);
        m_lines.removeFirst();
        endRemoveRows();
    }
    const int row = int(m_lines.size());
    beginInsertRows(QModelIndex(), row, row);
    m_lines.append(line);
    endInsertRows();
    if (!full)
        emit countChanged();
    if (!m_closed)
        emit lineAdded(line);
}

void MessageLog::flashDataIndicator()
{
    if (!m_linkUp || m_closed)
        return;
    setDataActive(true);
    QPointer<MessageLog> self(this);
    // Each flash replaces the pending timer, which moves the switch-off to 300 ms after the latest
    // one. The QPointer lets a late callback find the log already destroyed.
    m_dataIndicatorTimer = Clock::instance().singleShot(kDataIndicatorMs, [self] {
        if (self && !self->m_closed)
            self->setDataActive(false);
    });
}

void MessageLog::close()
{
    m_closed = true;
    m_dataIndicatorTimer.reset();
}

void MessageLog::setDataActive(bool active)
{
    if (m_isDataActive == active)
        return;
    m_isDataActive = active;
    emit isDataActiveChanged();
}
