#pragma once

#include "core/clock.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The scoring screen's message log: every line any part of the screen logs, oldest first, with
// IPv4 addresses masked, at most 1000 lines (the oldest row is removed; the model is never reset).
// Each new line is also published through lineAdded, which the
// command console follows live. Holds the data-activity indicator: lit by traffic while the link is
// up, dark 300 ms after the last message or shot.
class MessageLog : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The message log belongs to the scoring screen's state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool isDataActive READ isDataActive NOTIFY isDataActiveChanged)

public:
    static constexpr int kMaxLines = 1000;
    static constexpr int kDataIndicatorMs = 300;

    enum Role { TextRole = Qt::UserRole + 1 };
    Q_ENUM(Role)

    explicit MessageLog(QObject *parent = nullptr);
    ~MessageLog() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_lines.size()); }
    const QStringList &messages() const { return m_lines; }
    bool isDataActive() const { return m_isDataActive; }

    // Masks, appends, drops the oldest line beyond the limit, publishes.
    Q_INVOKABLE void addMessage(const QString &text);
    // Lights the indicator (only while the link is up) and restarts its 300 ms timer.
    void flashDataIndicator();
    // The indicator follows traffic only while the link is up.
    void setLinkUp(bool up) { m_linkUp = up; }
    // Stops publishing and the indicator; lines added afterwards are still kept.
    void close();

signals:
    void countChanged();
    void isDataActiveChanged();
    // One new (masked) line.
    void lineAdded(const QString &line);

private:
    void setDataActive(bool active);

    QStringList m_lines;
    bool m_isDataActive = false;
    bool m_linkUp = false;
    bool m_closed = false;
    std::unique_ptr<TimerHandle> m_dataIndicatorTimer;
};
