#pragma once

#include "analysis/analysis_records.h"

#include <QAbstractListModel>
#include <QColor>
#include <QtQml/qqmlregistration.h>

// The rows of the dashboard's session list, newest first: date, mode, status badge, score and the
// category's colour. Made anew at every load.
class SessionListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the dashboard's state")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { SessionIdRole = Qt::UserRole + 1, DateRole, ModeRole, StatusRole, ScoreRole, ColorRole };

    explicit SessionListModel(QObject *parent = nullptr);

    // `sessions` oldest first, as loaded.
    void reset(const QList<analysis::SessionDataPoint> &sessions, bool useDecimal);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QString sessionIdAt(int row) const;

    // The score text of a row: the session total, or "Best: " and the best series of a practice.
    static QString scoreDisplay(const analysis::SessionDataPoint &session, bool useDecimal);
    // Green, orange or steel blue by category.
    static QColor categoryColor(analysis::SessionCategory category);

signals:
    void countChanged();

private:
    QList<analysis::SessionDataPoint> m_rows;
    bool m_useDecimal = true;
};
