#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <utility>

// Lines of "label: value" under a table, kept in place: a new set of lines changes only the rows
// whose texts changed and inserts or removes rows at the end, so a view's delegates stay and
// only the changed texts are laid out again.
class StatisticLinesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the model whose figures it lists")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    using Line = std::pair<QString, QString>; // label, value

    enum Role { LabelRole = Qt::UserRole + 1, ValueRole };

    using QAbstractListModel::QAbstractListModel;

    void setLines(const QList<Line> &lines);
    const QList<Line> &lines() const { return m_lines; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Line> m_lines;
};
