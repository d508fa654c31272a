#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class SeriesGridModel;
class SightingCellsModel;

// A list whose rows are 0 .. count - 1 of something held elsewhere: `resizeRows` tells the views
// that the rows from `changedFrom` on read again and inserts or removes rows at the end.
class CountedRowsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;

protected:
    // Returns the count before.
    int resizeRows(int count, int changedFrom, int role);
    int m_count = 0;
};

// One block of the sighting card's cells: rows first .. first + count - 1 of the cells' model,
// with the same role "cell" and each cell's number in the card (role "number").
class SightingCellBlock : public CountedRowsModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the sighting cells")
    Q_PROPERTY(int first READ first CONSTANT)

public:
    enum Role { CellRole = Qt::UserRole + 1, NumberRole };

    SightingCellBlock(const SightingCellsModel &cells, int first, QObject *parent = nullptr);

    int first() const { return m_first; }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The block holds `count` cells now, of which those from `changedFrom` on (block rows) read again.
    void setCount(int count, int changedFrom);
    // One cell (a block row) reads again.
    void cellChanged(int row);

private:
    const SightingCellsModel &m_cells;
    int m_first = 0;
};

// The sighting card's cells: one row per sighting shot, each the cell the series grid makes for it
// (role "cell"). A new sighting shot inserts its row, so the card makes one cell for it and keeps
// the others: a count as the card's model made every cell anew at each shot, which a burst of
// sighting shots paid for with a pause that grew with every shot.
//
// The same cells come in blocks of kBlockSize too (`blocks`, role "block"), which the card lays
// out: a block out of sight is left out of the frame whole, so a frame costs the cells in sight,
// not every cell of thousands of sighting shots.
class SightingCellsModel : public CountedRowsModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the series grid")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(QAbstractListModel *blocks READ blocks CONSTANT)
    Q_PROPERTY(int blockSize READ blockSize CONSTANT)

public:
    enum Role { CellRole = Qt::UserRole + 1 };
    static constexpr int kBlockSize = 100;

    explicit SightingCellsModel(const SeriesGridModel &grid, QObject *parent = nullptr);
    ~SightingCellsModel() override;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    QAbstractListModel *blocks();
    int blockSize() const { return kBlockSize; }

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
    class Blocks;

    // The blocks follow the count; cells from `changedFrom` on read again.
    void updateBlocks(int changedFrom);

    const SeriesGridModel &m_grid;
    std::unique_ptr<Blocks> m_blocks;
};
