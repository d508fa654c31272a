#pragma once

#include "maintenance/console/console_lines.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The command console's shot records, newest first, one card each. A ">> SHOT JSON:" line makes a
// record (a row at the top); the "SHOT DETECTED:" line that follows completes the newest one.
class ShotCardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the command console")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ShotNumRole = Qt::UserRole + 1,
        MissRole,
        ScoreTextRole,  // the score to one decimal; empty without one
        CornerRole,     // "T" and the target in the 5-bay form, else the form
        XTextRole,
        YTextRole,
        DistanceTextRole, // "dist: " and the distance to two decimals; empty without one
        SensorsRole,
        ExtrasRole,
    };
    Q_ENUM(Role)

    explicit ShotCardModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_records.size()); }
    // Reads one log line: a new record, the score of the newest, or nothing.
    void take(const QString &line);
    // The record shown in `row` (0: the newest).
    const ConsoleShotRecord &record(int row) const { return m_records[m_records.size() - 1 - size_t(row)]; }

signals:
    void countChanged();

private:
    std::vector<ConsoleShotRecord> m_records; // in arrival order
};
