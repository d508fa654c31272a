/*
 * Names, colours and series numbering for the three positions of a rifle match. The short name and
 * text form derive from displayName, so renaming a position there changes them and the series
 * labels too. Labels and index lists must agree on which series belong to which position.
 */
#include "rules/rifle_3p_config.h"

QString displayName(RiflePosition position)
{
    switch (position) {
    case RiflePosition::kneeling:
        return QStringLiteral("Kneeling");
    case RiflePosition::prone:
        return QStringLiteral("Prone");
    case RiflePosition::standing:
        return QStringLiteral("Standing");
    }
    // Reached only by a value outside the enum; shortName is then empty as well.
    return {};
}

QString shortName(RiflePosition position)
{
    return displayName(position).left(1);
}

QString colorName(RiflePosition position)
{
    switch (position) {
    case RiflePosition::kneeling:
        return QStringLiteral("#2563EB");
    case RiflePosition::prone:
        return QStringLiteral("#15803D");
    case RiflePosition::standing:
        return QStringLiteral("#B91C1C");
    }
    return {};
}

QString textForm(RiflePosition position)
{
    return QStringLiteral("RiflePosition.") + displayName(position).toLower();
}

int Rifle3PConfig::seriesPerPosition(int seriesCount)
{
    return seriesCount <= 3 ? 1 : 2;
}

QString Rifle3PConfig::getSeriesLabel(int seriesIndex, int seriesPerPosition)
{
    if (seriesPerPosition == 1) {
        const RiflePosition position = seriesIndex < 1   ? RiflePosition::kneeling
                                       : seriesIndex > 1 ? RiflePosition::standing
                                                         : RiflePosition::prone;
        return shortName(position) + QStringLiteral("1");
    }
    const RiflePosition position = seriesIndex < 2   ? RiflePosition::kneeling
                                   : seriesIndex > 3 ? RiflePosition::standing
                                                     : RiflePosition::prone;
    // Index 3 is prone and odd, so "P2". The test is against 0 because -1 % 2 is -1 in C++, and -1
    // has to read "K2".
    return shortName(position) + QString(seriesIndex % 2 != 0 ? QStringLiteral("2") : QStringLiteral("1"));
}

QList<int> Rifle3PConfig::getSeriesIndicesForPosition(RiflePosition position, int seriesPerPosition)
{
    // Relies on the enum counting from 0 in shooting order: standing is 2, so two series a
    // position start at 4 and give 4 and 5. A count of zero gives an empty list.
    const int base = seriesPerPosition * int(position);
    QList<int> indices;
    for (int i = 0; i < seriesPerPosition; ++i)
        indices.append(base + i);
    return indices;
}
