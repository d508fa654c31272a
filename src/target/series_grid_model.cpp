/*
 * Presents series and sighting shots as rows of cards for a view. setSeries and setOptions go
 * through rebuild, which pads or cuts the list to the wanted number of cards, compares it with the
 * stored state and signals the differences; data then builds texts and cells on request from the
 * stored lists, options, palette and revealed keys. The sighting card, when present, is row 0 and
 * shifts the series by one, and its cells are served by a separate model. A tapped cell is
 * revealed under its key until a timer or a second tap hides it.
 */
#include "target/series_grid_model.h"

#include "data/series_total_text.h"
#include "rules/decimal_total.h"
#include "rules/match_format.h"
#include "rules/mode_traits.h"
#include "rules/rifle_3p_config.h"
#include "target/group_analysis.h"

#include <algorithm>
#include <cmath>

namespace {

const QColor kGreen(0x4C, 0xAF, 0x50);
const QColor kRed(0xF4, 0x43, 0x36);
const QColor kOrange(0xFF, 0x98, 0x00);

bool is25m(std::optional<EventType> event)
{
    return event
        && (*event == EventType::sportsPistol25m || *event == EventType::standardPistol25m
            || *event == EventType::centreFire25m || *event == EventType::rapidFire25m);
}

// The 1e-9 lets a 10.2 count even if arithmetic left it a hair below. The inner ten flag plays no
// part here.
bool isHighTen(const Shot &shot) { return shot.decimalScore >= 10.2 - 1e-9; }

// Whether two shots make the same sighting cell (what a cell shows of its shot).
bool sameCell(const Shot &a, const Shot &b)
{
    // A shot field that cellFor starts to use must be added here too, or a change in that field
    // alone would leave the old sighting cell on screen.
    return a.score == b.score && a.decimalScore == b.decimalScore && a.isInnerTen == b.isInnerTen && a.time == b.time
           && a.x == b.x && a.y == b.y;
}

// How many shots at the start of both lists make the same cells.
int unchangedCells(const QList<Shot> &before, const QList<Shot> &after)
{
    // The result doubles as the index of the first cell that differs: 5 shots before and 6 after,
    // the first 5 alike, give 5.
    const qsizetype common = std::min(before.size(), after.size());
    qsizetype i = 0;
    while (i < common && sameCell(before[i], after[i]))
        ++i;
    return int(i);
}

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

SeriesGridModel::SeriesGridModel(Clock &clock, QObject *parent)
    : QAbstractListModel(parent)
    , m_clock(clock)
    , m_sightingCells(new SightingCellsModel(*this, this))
{
}

SeriesGridModel::~SeriesGridModel()
{
    // The timer callbacks capture this, so one left running could call hide on a destroyed model.
    for (const auto &timer : std::as_const(m_revealTimers))
        timer->cancel();
    m_revealTimers.clear();
}

int SeriesGridModel::matchSeriesCount() const
{
    // A count set in the options wins over the one derived from the event's preset.
    if (m_options.matchSeriesCount)
        return *m_options.matchSeriesCount;
    const MatchFormat preset = matchFormat(m_options.matchMode, m_options.eventType);
    // Without the leading :: the name would resolve to the member seriesCount, which takes a list
    // length and itself calls this method.
    return ::seriesCount(m_options.matchMode, m_options.eventType, preset.matchMode25m, preset.totalShots);
}

int SeriesGridModel::seriesCount(int listLength) const
{
    return gridSeriesCount(m_options.matchMode, m_options.eventType, listLength, kMaxPracticeSeries,
                           matchSeriesCount());
}

bool SeriesGridModel::is25mEvent() const { return is25m(m_options.eventType); }

void SeriesGridModel::setSeries(const QList<Series> &series) { rebuild(series); }

void SeriesGridModel::setCurrentSeriesIndex(int index)
{
    if (index == m_currentSeriesIndex)
        return;
    const int old = m_currentSeriesIndex;
    m_currentSeriesIndex = index;
    for (int i : {old, index}) {
        // The index is stored unchecked, so both the old and the new one are tested before a row
        // is made from them.
        if (i >= 0 && i < m_series.size())
            emit dataChanged(this->index(seriesRow(i)), this->index(seriesRow(i)), {IsCurrentRole});
    }
}

void SeriesGridModel::setOptions(const SeriesGridOptions &options)
{
    if (options == m_options)
        return;
    // Stored before rebuild, which reads the options for the number of cards and for whether
    // sighting shots are shown.
    m_options = options;
    rebuild(m_series);
    // rebuild compares shots, totals and ids, so it would not notice an option such as
    // showDecimal; hence every row is signalled in all its roles.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
    m_sightingCells->cellsChanged();
    emit optionsChanged();
}

void SeriesGridModel::setPalette(const HomeScreenThemeColors &palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    // In this model's data colours occur only inside the cell maps, so no other role needs reading
    // again.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {CellsRole});
    m_sightingCells->cellsChanged();
    emit paletteChanged();
}

void SeriesGridModel::rebuild(const QList<Series> &input)
{
    const int count = seriesCount(int(input.size()));
    // setOptions passes m_series itself as input, so everything needed is taken from it here,
    // before m_series is assigned further down.
    QList<Series> series = input.mid(0, count);
    // An empty card keeps one id whenever it is laid out: a new id would tell the view the card
    // changed, and Series(int) takes its id from the wall clock.
    while (series.size() < count) {
        const int index = int(series.size());
        series.append(Series(index, QStringLiteral("empty_%1").arg(index)));
    }

    const QList<Shot> sighting = m_options.showSightingShots ? sightingShotsOf(series) : QList<Shot>();
    QList<RowSignature> signatures;
    signatures.reserve(series.size());
    // QList shares its data until written to, so an untouched series keeps the address of its
    // shots and can be compared without visiting them. While m_series holds its share, a change
    // made to another copy moves that copy to a new address. This relies on m_series and
    // m_signatures being replaced together.
    for (const Series &s : series)
        signatures.append({s.shots.constData(), s.shots.size(), s.totalScore, s.decimalTotalScore, s.id});

    const int oldRows = rowCount();
    const bool hadSighting = hasSightingCard();
    const bool hasSighting = !sighting.isEmpty();

    // The sighting card comes and goes as row 0; its cells follow in their own list, where a new
    // sighting shot appends one.
    const int unchangedSighting = unchangedCells(m_sightingShots, sighting);
    // The second comparison catches a list that only got shorter: from 5 shots to the first 3 of
    // them, unchangedSighting equals the new size although two cells are gone.
    const bool sightingChanged = unchangedSighting != sighting.size() || sighting.size() != m_sightingShots.size();
    // The card's sum: the shots kept stay added, the others are added to it.
    qsizetype summed = m_sightingShots.size();
    // A shot already in the sum has changed or gone, so the sum starts afresh. With 5 old shots
    // all kept and a sixth added, only the sixth is summed; if the third differs, all six are.
    if (unchangedSighting < summed) {
        m_sightingTotal = 0;
        m_sightingTenths = 0;
        summed = 0;
    }
    for (qsizetype j = summed; j < sighting.size(); ++j) {
        m_sightingTotal += sighting[j].score;
        m_sightingTenths += DecimalTotal::tenths(sighting[j].decimalScore);
    }
    // Settled before the series rows, so that the row numbers computed for them below already
    // include the shift. The shots are replaced between the begin and end calls, as Qt requires of
    // the data behind inserted or removed rows.
    if (hadSighting && !hasSighting) {
        beginRemoveRows({}, 0, 0);
        m_sightingShots.clear();
        endRemoveRows();
    } else if (!hadSighting && hasSighting) {
        beginInsertRows({}, 0, 0);
        m_sightingShots = sighting;
        endInsertRows();
    } else if (hasSighting && sightingChanged) {
        // The card's own cells role is not read again: a view shows them through sightingCells.
        m_sightingShots = sighting;
        emit dataChanged(index(0), index(0), {TotalTextRole, CardKeyRole});
    } else {
        m_sightingShots = sighting;
    }
    // Comes after m_sightingShots is stored, because sightingCell reads its shots from there.
    m_sightingCells->setShotCount(int(m_sightingShots.size()), unchangedSighting);

    // Series rows: the common ones change in place, the rest are appended or removed at the end.
    const qsizetype common = std::min(series.size(), m_series.size());
    // Kept because the branches below replace m_signatures before the common rows are compared.
    const QList<RowSignature> oldSignatures = m_signatures;
    if (series.size() < m_series.size()) {
        // Going from 6 cards to 4 removes series 4 and 5, counted from 0, which are rows 5 and 6
        // when there is a sighting card.
        beginRemoveRows({}, seriesRow(int(series.size())), seriesRow(int(m_series.size()) - 1));
        m_series = series;
        m_signatures = signatures;
        endRemoveRows();
    } else if (series.size() > m_series.size()) {
        beginInsertRows({}, seriesRow(int(m_series.size())), seriesRow(int(series.size()) - 1));
        m_series = series;
        m_signatures = signatures;
        endInsertRows();
    } else {
        m_series = series;
        m_signatures = signatures;
    }
    for (qsizetype i = 0; i < common; ++i) {
        if (oldSignatures[i] == signatures[i])
            continue;
        const QModelIndex at = index(seriesRow(int(i)));
        // A card that took a shot keeps its id: only its cells, total and key change.
        if (oldSignatures[i].id == signatures[i].id)
            emit dataChanged(at, at, {CellsRole, TotalTextRole, CardKeyRole});
        else
            emit dataChanged(at, at);
    }
    if (rowCount() != oldRows)
        emit countChanged();
}

int SeriesGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_series.size()) + (hasSightingCard() ? 1 : 0);
}

QHash<int, QByteArray> SeriesGridModel::roleNames() const
{
    return {{KindRole, "kind"},       {LabelRole, "label"},         {IsCurrentRole, "isCurrent"},
            {CellsRole, "cells"},     {TotalTextRole, "totalText"}, {CardKeyRole, "cardKey"}};
}

QVariant SeriesGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const bool sightingRow = hasSightingCard() && index.row() == 0;
    if (sightingRow) {
        switch (role) {
        case KindRole:
            return QVariant::fromValue(RowKind::SightingCard);
        case LabelRole:
            return QStringLiteral("Sighting");
        case IsCurrentRole:
            return false;
        case CellsRole:
            // The card's cells are sightingCells' rows: thousands of them as one list would be
            // made, and turned into the view's values, whenever the card is.
            return QVariantList();
        case TotalTextRole:
            return SeriesTotalText::sightingCard(m_sightingTotal, m_sightingTenths, m_options.showDecimal);
        case CardKeyRole:
            return QStringLiteral("sighting_%1").arg(m_sightingShots.size());
        }
        return {};
    }
    // Takes the sighting card's shift back out: row 3 is series 2 with the card and series 3
    // without it.
    const int i = index.row() - (hasSightingCard() ? 1 : 0);
    const Series &series = m_series[i];
    switch (role) {
    case KindRole:
        return QVariant::fromValue(RowKind::SeriesCard);
    case LabelRole:
        return m_options.eventType == EventType::rifle3P50m
                   ? Rifle3PConfig::getSeriesLabel(i, Rifle3PConfig::seriesPerPosition(matchSeriesCount()))
                   : QString::number(i + 1);
    case IsCurrentRole:
        return i == m_currentSeriesIndex;
    case CellsRole:
        return seriesCells(i);
    case TotalTextRole:
        return m_options.showSeriesTotals ? SeriesTotalText::gridCard(series, m_options.showDecimal) : QString();
    case CardKeyRole:
        // The shot count is part of the key, so a card that takes a shot gets a new key though its
        // id stays. That is why rebuild signals CardKeyRole along with the cells.
        return QStringLiteral("series_%1_%2").arg(series.id).arg(series.shots.size());
    }
    return {};
}

SeriesGridGeometry SeriesGridModel::geometry(double width, double mediumPadding, double tinyPadding,
                                             double textScale) const
{
    SeriesGridGeometry g;
    const double a = std::max(0.0, width - 2 * mediumPadding);
    const int slotCount = 10; // the widest series, never below ten
    g.labelWidth = 0.08 * a;
    // What the label leaves is divided into 11.5 parts, ten for the slots and 1.5 for the total.
    // With a = 1000 the label takes 80 and the total 920 / 11.5 * 1.5 = 120.
    g.totalWidth = (a - g.labelWidth) / (slotCount + 1.5) * 1.5;
    const double allowance = m_options.showSeriesTotals ? g.totalWidth + 0.5 * tinyPadding : 0.0;
    const double cellsWidth = a - (g.labelWidth + allowance);
    // Decimal scores get five columns instead of ten, each twice as wide. The height h is still
    // taken from ten slots, so it is the same in both cases.
    g.columns = m_options.showDecimal ? slotCount / 2 : slotCount;
    g.cellWidth = cellsWidth / g.columns;
    const double h = 0.9 * cellsWidth / slotCount;
    // The font size below follows h, so the taller 25 m cells do not get larger digits.
    g.cellHeight = is25mEvent() ? 1.4 * h : h;
    g.labelFontSize = g.labelWidth * 0.45 * textScale;
    g.cellFontSize = h * 0.55 * textScale;
    return g;
}

QString SeriesGridModel::scoreText(double value, bool innerTen) const
{
    // With decimals off 9.0 reads "9", but 9.5 still reads "9.5", so a fraction is not rounded
    // away.
    const bool whole = std::abs(value - std::round(value)) < 1e-9;
    QString text = m_options.showDecimal || !whole ? QString::number(value, 'f', 1) : QString::number(qRound(value));
    if (innerTen)
        text += QLatin1Char('*');
    return text;
}

bool SeriesGridModel::passes(double value) const
{
    const std::optional<double> &threshold = m_options.cells.passThreshold;
    return threshold && value >= *threshold;
}

// Builds the values a view needs for one cell. The defaults go in first, and later inserts under
// the same key replace them. A null shot gives the empty cell; a null series marks a sighting
// cell, which has no spread to test. The marking kind then selects the branch.
QVariantMap SeriesGridModel::cellFor(const Shot *shot, const QString &key, const Series *series, int shotIndex) const
{
    const HomeScreenThemeColors &p = m_palette;
    QVariantMap cell{{QStringLiteral("key"), key},
                     {QStringLiteral("timeText"), QString()},
                     {QStringLiteral("highTen"), false},
                     {QStringLiteral("tappable"), false},
                     {QStringLiteral("radius"), -1.0}};
    if (!shot) {
        cell.insert({{QStringLiteral("kind"), int(CellKind::Empty)},
                     {QStringLiteral("text"), QStringLiteral("-")},
                     {QStringLiteral("background"), QColor(Qt::transparent)},
                     {QStringLiteral("border"), p.border},
                     {QStringLiteral("borderWidth"), 1.0},
                     {QStringLiteral("textColor"), p.textSecondary}});
        return cell;
    }
    const bool highTen = isHighTen(*shot);
    const CellMarking &marking = m_options.cells;
    const bool groupDiscs = marking.kind == CellMarking::Kind::groupDiscs;
    // With group discs a series cell uses the decimal score even when showDecimal is off, while a
    // sighting cell follows the option.
    const bool decimalValue = series ? (groupDiscs || m_options.showDecimal) : m_options.showDecimal;
    const double value = decimalValue ? shot->decimalScore : double(shot->score);
    const bool revealed = m_revealed.contains(key);
    cell.insert(QStringLiteral("highTen"), highTen);

    auto scoreCell = [&](const QColor &background, const QColor &border, double borderWidth, const QColor &text,
                         const QString &label) {
        cell.insert({{QStringLiteral("kind"), int(CellKind::Score)},
                     {QStringLiteral("text"), label},
                     {QStringLiteral("background"), background},
                     {QStringLiteral("border"), border},
                     {QStringLiteral("borderWidth"), borderWidth},
                     {QStringLiteral("textColor"), text}});
    };
    auto disc = [&](const QColor &colour) {
        cell.insert({{QStringLiteral("kind"), int(CellKind::Disc)},
                     {QStringLiteral("text"), QString()},
                     {QStringLiteral("background"), colour},
                     {QStringLiteral("border"), QColor(Qt::white)},
                     {QStringLiteral("borderWidth"), highTen ? 2.0 : 0.0},
                     {QStringLiteral("textColor"), QColor(Qt::white)}});
    };
    const QString oneDecimal = QString::number(value, 'f', 1) + (shot->isInnerTen ? QStringLiteral("*") : QString());

    if (groupDiscs) {
        cell.insert(QStringLiteral("tappable"), true);
        if (revealed) {
            scoreCell(p.surfaceVariant, p.border, 0.5, p.textPrimary, oneDecimal);
        } else {
            bool wide = false;
            // The spread runs from the first shot up to this one, so each disc tells how the group
            // stood after that shot, and later shots do not recolour it. The first shot has no
            // spread and stays green.
            if (series && marking.spreadThreshold && shotIndex >= 1) {
                // Passing false lets shots below score 1 widen the group; misses are still left
                // out.
                const double spread = GroupAnalysis::calculateGroupSize(series->shots.mid(0, shotIndex + 1), false);
                wide = spread > *marking.spreadThreshold;
            }
            disc(wide ? kRed : kGreen);
        }
        return cell;
    }
    if (marking.kind == CellMarking::Kind::scores) {
        if (marking.requiredAverage) {
            const double required = *marking.requiredAverage;
            // A required average of 9.5 gives green from 10.0, orange from 9.0 and red below that.
            const QColor base = value >= required + 0.5 ? kGreen : value >= required - 0.5 ? kOrange : kRed;
            scoreCell(withAlpha(base, highTen ? 255 : 50), p.border, 0.5, highTen ? QColor(Qt::white) : p.textPrimary,
                      scoreText(value, shot->isInnerTen));
            return cell;
        }
        scoreCell(highTen ? p.accent : p.surface, p.border, 0.5, highTen ? QColor(Qt::white) : p.textPrimary,
                  scoreText(value, shot->isInnerTen));
        if (is25mEvent() && shot->time) {
            cell.insert(QStringLiteral("timeText"), QString::number(*shot->time, 'f', 1) + QLatin1Char('s'));
            // timeColor has no default entry, so it exists only in cells that have a time.
            cell.insert(QStringLiteral("timeColor"),
                        highTen ? withAlpha(Qt::white, 179) : p.textSecondary);
        }
        return cell;
    }
    // Any marking kind not handled above ends here, with a pass or fail disc that shows its score
    // only while revealed.
    const QColor pass = passes(value) ? kGreen : kRed;
    cell.insert(QStringLiteral("tappable"), true);
    if (revealed) {
        scoreCell(withAlpha(pass, 38), pass, 1.0, pass, oneDecimal);
        cell.insert(QStringLiteral("radius"), 4.0);
    } else {
        disc(pass);
    }
    return cell;
}

QVariantList SeriesGridModel::seriesCells(int seriesIndex) const
{
    const Series &series = m_series[seriesIndex];
    // The number of slots may depend on the series index. Missing shots become empty cells, and
    // shots beyond the last slot get no cell.
    const int slotCount = shotsPerSeries(m_options.matchMode, m_options.eventType, seriesIndex);
    QVariantList cells;
    cells.reserve(slotCount);
    for (int j = 0; j < slotCount; ++j) {
        const Shot *shot = j < series.shots.size() ? &series.shots[j] : nullptr;
        // The key "2_0" is the first shot of the third series. rowOfKey reads the series back from
        // the part before the underscore, so both must keep the same format.
        cells.append(cellFor(shot, QStringLiteral("%1_%2").arg(seriesIndex).arg(j), &series, j));
    }
    return cells;
}

QVariantMap SeriesGridModel::sightingCell(int j) const
{
    if (j < 0 || j >= m_sightingShots.size())
        return {};
    // Sighting cells have keys of their own, apart from every series cell.
    return cellFor(&m_sightingShots[j], QStringLiteral("sighting_%1").arg(j), nullptr, j);
}

int SeriesGridModel::rowOfKey(const QString &key) const
{
    // Tested first, because toInt on the word "sighting" gives 0 and would point to the first
    // series.
    if (key.startsWith(QStringLiteral("sighting_")))
        return hasSightingCard() ? 0 : -1;
    const int series = key.section(QLatin1Char('_'), 0, 0).toInt();
    // A timer can fire after the list got shorter, so a key may name a series that is gone; -1
    // tells the caller to skip the row.
    return series >= 0 && series < m_series.size() ? seriesRow(series) : -1;
}

// Called by the timer and by toggleReveal. A key that is not revealed causes no signal, so a
// repeated call does no harm.
void SeriesGridModel::hide(const QString &key)
{
    if (auto timer = m_revealTimers.take(key))
        timer->cancel();
    if (m_revealed.remove(key))
        cellOfKeyChanged(key);
}

void SeriesGridModel::cellOfKeyChanged(const QString &key)
{
    const int row = rowOfKey(key);
    if (row >= 0)
        emit dataChanged(index(row), index(row), {CellsRole});
    static const QString sightingPrefix = QStringLiteral("sighting_");
    // Row 0 answers CellsRole with an empty list, so the signal above does not bring a new
    // sighting cell to the view. The cells model is told instead, with index 7 for "sighting_7".
    if (key.startsWith(sightingPrefix))
        m_sightingCells->cellChanged(key.mid(sightingPrefix.size()).toInt());
}

void SeriesGridModel::toggleReveal(const QString &key)
{
    if (m_revealed.contains(key)) {
        hide(key);
        return;
    }
    // A timer left from an earlier reveal would hide the cell before its full time is up.
    if (auto timer = m_revealTimers.take(key))
        timer->cancel();
    m_revealed.insert(key);
    // The lambda keeps its own copy of the key, since the caller's string may be gone when the
    // timer fires. The handle is stored so that hide and the destructor can cancel it.
    m_revealTimers.insert(key, std::shared_ptr<TimerHandle>(m_clock.singleShot(kRevealMs, [this, key] { hide(key); })));
    cellOfKeyChanged(key);
}
