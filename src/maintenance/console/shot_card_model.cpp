/*
 * Presents shot records as cards with ready-made text for each role. take either completes the
 * latest record from a detection line or asks ConsoleShotRecord::fromLine for a new one. Records
 * are pushed at the back of the vector while rows count from its end, so every change take makes
 * is announced at row 0.
 */
#include "maintenance/console/shot_card_model.h"

#include "core/text_format.h"

ShotCardModel::ShotCardModel(QObject *parent) : QAbstractListModel(parent) {}

int ShotCardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ShotCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    // The range check above must come first, as record does not check its row. With two records,
    // row 0 reads index 1 and row 1 reads index 0.
    const ConsoleShotRecord &shot = record(index.row());
    switch (role) {
    case ShotNumRole:
        return shot.shotNum;
    case MissRole:
        return shot.miss;
    case ScoreTextRole:
        // Tests whether a score is there, not its value, so a score of 0 still shows text.
        return shot.score ? fixedText(*shot.score, 1) : QString();
    case CornerRole:
        return shot.target.isEmpty() ? shot.format : QStringLiteral("T") + shot.target;
    case XTextRole:
        return fixedText(shot.x, 2);
    case YTextRole:
        return fixedText(shot.y, 2);
    case DistanceTextRole:
        return shot.distance ? QStringLiteral("dist: ") + fixedText(*shot.distance, 2) : QString();
    case SensorsRole:
        return shot.sensorFields();
    case ExtrasRole:
        return shot.extraFields();
    default:
        return {};
    }
}

QHash<int, QByteArray> ShotCardModel::roleNames() const
{
    return {{ShotNumRole, "shotNum"},     {MissRole, "miss"},         {ScoreTextRole, "scoreText"},
            {CornerRole, "corner"},       {XTextRole, "xText"},       {YTextRole, "yText"},
            {DistanceTextRole, "distanceText"}, {SensorsRole, "sensors"}, {ExtrasRole, "extras"}};
}

void ShotCardModel::take(const QString &line)
{
    // With no record yet there is nothing to complete, and the line goes on to fromLine, which
    // ignores it unless it also holds a shot's JSON.
    if (line.contains(QLatin1String("SHOT DETECTED:")) && !m_records.empty()) {
        m_records.back().takeScore(line);
        emit dataChanged(index(0), index(0), {ScoreTextRole, DistanceTextRole});
        return;
    }
    std::optional<ConsoleShotRecord> shot = ConsoleShotRecord::fromLine(line);
    if (!shot)
        return;
    // Row 0 although the record goes to the back of the vector: the reversed numbering shifts the
    // older cards down by one.
    beginInsertRows({}, 0, 0);
    m_records.push_back(std::move(*shot));
    endInsertRows();
    emit countChanged();
}
