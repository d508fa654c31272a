#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class SeriesGridModel;

// The sighting card's cells: one row per sighting shot, each the cell the series grid makes for it
// (role "cell"). A new sighting shot inserts its row, so the card makes one cell for it and keeps
// the others: a count as the card's model made every cell anew at each shot, which a burst of
// sighting shots paid for with a pause that grew with every shot.
class SightingCellsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the series grid")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { CellRole = Qt::UserRole + 1 };

    explicit SightingCellsModel(const SeriesGridModel &grid, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // What the grid tells it after its sighting shots changed: it now holds `count`, of which the
    // first `unchanged` are those shown before; the others read again, the new ones are appended
    // and the surplus rows removed at the end.
    void setShotCount(int count, int unchanged);
    // Every cell reads again (the palette or the options changed).
    void cellsChanged();
    // One cell reads again (a reveal).
    void cellChanged(int row);

signals:
    void countChanged();

private:
    const SeriesGridModel &m_grid;
    int m_count = 0;
};
