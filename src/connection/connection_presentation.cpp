/*
 * Turns an optional network mode or target model into the strings the views need. Each function
 * deals with an absent value before it looks at a real one. Keys and display texts are separate,
 * because a display text may cover several models.
 */
#include "connection/connection_presentation.h"

namespace ConnectionPresentation {

QString modeKey(std::optional<NetworkMode> mode)
{
    if (!mode)
        return QString();
    switch (*mode) {
    case NetworkMode::direct:
        return QStringLiteral("direct");
    case NetworkMode::range:
        return QStringLiteral("range");
    case NetworkMode::lan:
        return QStringLiteral("lan");
    }
    // Reached when the value is none of the enumerators above; it then gives the same empty key as
    // an absent mode.
    return QString();
}

QString modeName(std::optional<NetworkMode> mode)
{
    return mode ? NetworkModeExtension::displayName(*mode) : QStringLiteral("Unknown");
}

QString modelTag(std::optional<TargetModel> model)
{
    if (!model)
        return QString();
    switch (*model) {
    // Both models share one tag, while modelKey still tells them apart.
    case TargetModel::legacy:
    case TargetModel::model1:
        return QStringLiteral("10m");
    case TargetModel::model2:
        return QStringLiteral("Pro");
    case TargetModel::model3:
        return QStringLiteral("Rifle");
    }
    return QString();
}

QString modelKey(std::optional<TargetModel> model)
{
    if (!model)
        return QString();
    switch (*model) {
    case TargetModel::legacy:
        return QStringLiteral("legacy");
    case TargetModel::model1:
        return QStringLiteral("model1");
    case TargetModel::model2:
        return QStringLiteral("model2");
    case TargetModel::model3:
        return QStringLiteral("model3");
    }
    return QString();
}

} // namespace ConnectionPresentation
