/*
 * Publishes the grid's sighting cells twice: as one flat list, and as a list of blocks that are
 * themselves short lists. No cell is stored here: a block asks the flat model, which asks the
 * grid, so only counts and change signals are kept. The flat rows change first and the blocks
 * follow, because they are cut from the new count. The grid has to hold its new shots before it
 * calls in, since views may read as soon as a signal goes out.
 */
#include "target/sighting_cells_model.h"

#include "target/series_grid_model.h"

#include <algorithm>

int CountedRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

// Changed rows are announced before the count moves, so the range covers only rows the views
// already know. Growing from 5 to 8 with changedFrom 3 makes rows 3 to 4 read again and inserts
// rows 5 to 7; shrinking from 5 to 2 instead just removes rows 2 to 4.
int CountedRowsModel::resizeRows(int count, int changedFrom, int role)
{
    const int old = m_count;
    const int kept = std::min(old, count);
    // A block can be given a negative changedFrom, as it is counted from the block's own first
    // cell; it then means row 0.
    if (changedFrom < kept)
        emit dataChanged(index(std::max(changedFrom, 0)), index(kept - 1), {role});
    if (count > old) {
        beginInsertRows({}, old, count - 1);
        m_count = count;
        endInsertRows();
    } else if (count < old) {
        beginRemoveRows({}, count, old - 1);
        m_count = count;
        endRemoveRows();
    }
    return old;
}

// --- A block ---------------------------------------------------------------------------------

SightingCellBlock::SightingCellBlock(const SightingCellsModel &cells, int first, QObject *parent)
    : CountedRowsModel(parent), m_cells(cells), m_first(first)
{
}

QVariant SightingCellBlock::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_count)
        return {};
    if (role == NumberRole)
        return m_first + index.row();
    // The block row is turned into a row of the flat model: row 5 of the block starting at 200 is
    // cell 205.
    if (role == CellRole)
        return m_cells.data(m_cells.index(m_first + index.row()), SightingCellsModel::CellRole);
    return {};
}

QHash<int, QByteArray> SightingCellBlock::roleNames() const
{
    return {{CellRole, "cell"}, {NumberRole, "number"}};
}

void SightingCellBlock::setCount(int count, int changedFrom)
{
    resizeRows(count, changedFrom, CellRole);
}

void SightingCellBlock::cellChanged(int row)
{
    if (row >= 0 && row < m_count)
        emit dataChanged(index(row), index(row), {CellRole});
}

// --- The blocks --------------------------------------------------------------------------------

class SightingCellsModel::Blocks : public QAbstractListModel
{
public:
    enum Role { BlockRole = Qt::UserRole + 1 };

    explicit Blocks(SightingCellsModel &cells) : m_cells(cells) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_blocks.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != BlockRole || !index.isValid() || index.row() >= rowCount())
            return {};
        // The view receives a plain pointer; the block stays owned by m_blocks and is destroyed
        // when its row is removed.
        return QVariant::fromValue(m_blocks[size_t(index.row())].get());
    }
    QHash<int, QByteArray> roleNames() const override { return {{BlockRole, "block"}}; }

    // The block that holds cell `row`.
    SightingCellBlock *blockOf(int row) const
    {
        // Integer division turns -5 / 100 into 0, so a negative row needs its own test below.
        const size_t b = size_t(row / kBlockSize);
        return row >= 0 && b < m_blocks.size() ? m_blocks[b].get() : nullptr;
    }

    // `cells` cells in blocks of kBlockSize; those from `changedFrom` on read again.
    void update(int cells, int changedFrom)
    {
        // Rounds up, so a partly filled last block counts: 250 cells need 3 blocks, 200 need 2 and
        // 0 need none.
        const int wanted = (cells + kBlockSize - 1) / kBlockSize;
        const int old = int(m_blocks.size());
        if (wanted < old) {
            beginRemoveRows({}, wanted, old - 1);
            m_blocks.resize(size_t(wanted));
            endRemoveRows();
        }
        for (int b = 0; b < std::min(old, wanted); ++b) {
            const int first = b * kBlockSize;
            // A full block that ends before the first changed cell is left alone. With changedFrom
            // 250, blocks 0 and 1 are skipped, and block 2 is told that its rows from 250 - 200 =
            // 50 on have changed.
            if (first + kBlockSize <= changedFrom && m_blocks[size_t(b)]->rowCount() == kBlockSize)
                continue;
            m_blocks[size_t(b)]->setCount(std::min(kBlockSize, cells - first), changedFrom - first);
        }
        if (wanted > old) {
            beginInsertRows({}, old, wanted - 1);
            for (int b = old; b < wanted; ++b) {
                auto block = std::make_unique<SightingCellBlock>(m_cells, b * kBlockSize);
                // The block is filled before it joins the list, so a delegate made for the new row
                // finds its cells in place.
                block->setCount(std::min(kBlockSize, cells - b * kBlockSize), 0);
                m_blocks.push_back(std::move(block));
            }
            endInsertRows();
        }
    }

private:
    SightingCellsModel &m_cells;
    std::vector<std::unique_ptr<SightingCellBlock>> m_blocks;
};

// --- The cells ---------------------------------------------------------------------------------

SightingCellsModel::SightingCellsModel(const SeriesGridModel &grid, QObject *parent)
    : CountedRowsModel(parent), m_grid(grid), m_blocks(std::make_unique<Blocks>(*this))
{
}

SightingCellsModel::~SightingCellsModel() = default;

QVariant SightingCellsModel::data(const QModelIndex &index, int role) const
{
    if (role != CellRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return m_grid.sightingCell(index.row());
}

QHash<int, QByteArray> SightingCellsModel::roleNames() const
{
    return {{CellRole, "cell"}};
}

QAbstractListModel *SightingCellsModel::blocks()
{
    return m_blocks.get();
}

void SightingCellsModel::updateBlocks(int changedFrom)
{
    m_blocks->update(m_count, changedFrom);
}

void SightingCellsModel::setShotCount(int count, int unchanged)
{
    const int old = resizeRows(count, unchanged, CellRole);
    // The smallest of the three is where the cells first differ from what was shown. Growing from
    // 100 to 101 with 100 unchanged leaves block 0 alone and adds block 1 with one cell.
    updateBlocks(std::min({unchanged, old, count}));
    // Sent last, so a listener finds both the flat rows and the blocks at the new count.
    if (count != old)
        emit countChanged();
}

void SightingCellsModel::cellsChanged()
{
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {CellRole});
    updateBlocks(0);
}

void SightingCellsModel::cellChanged(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    emit dataChanged(index(row), index(row), {CellRole});
    // Both lists show this cell, so the block has to signal it as well, under its own row number.
    if (SightingCellBlock *block = m_blocks->blockOf(row))
        block->cellChanged(row - block->first());
}
