#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// A short list of rows for a simulation screen (tiers, opponents, series), each row a map from
// role name to value; the screen's state replaces the rows whole when its data changes.
class SimulationRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a simulation screen's state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit SimulationRowsModel(QList<QByteArray> roles, QObject *parent = nullptr);

    void setRows(QList<QVariantMap> rows);
    const QList<QVariantMap> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    // One value of a row, for views that read a row outside a delegate.
    Q_INVOKABLE QVariant value(int row, const QString &role) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<QByteArray> m_roles;
    QList<QVariantMap> m_rows;
};
