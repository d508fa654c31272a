#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The pages of the live target display as rows: the sighting page comes and goes at the front,
// series pages are added and dropped at the end. A page view over it keeps its position and the
// pages it built when a page is added; a plain page count would be a new model each time, and the
// view would reset to the first page and build every page again.
class TargetPagesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the target display's state")

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The pages become `seriesCount` series pages, after the sighting page when `sightingPage`;
    // returns whether any row was added or removed.
    bool setPages(bool sightingPage, int seriesCount);

private:
    bool m_sightingPage = false;
    int m_seriesCount = 0;
};
