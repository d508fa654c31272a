#pragma once

#include "link/device_info.h"

#include <QString>

#include <optional>

// How the connection controls name a network mode and a target model, one table for all of them:
// the scan dialog's rows, the quick menu, the mode badge and the status box.
namespace ConnectionPresentation {
// "direct", "range", "lan", or "" without a mode: the key the views pick icon and colour by.
QString modeKey(std::optional<NetworkMode> mode);
// "DIRECT", "RANGE", "LAN", or "Unknown" without a mode.
QString modeName(std::optional<NetworkMode> mode);
// "10m" (legacy, model1), "Pro" (model2), "Rifle" (model3), or "" without a model.
QString modelTag(std::optional<TargetModel> model);
// "legacy", "model1", "model2", "model3", or "": the key the views pick the model colour by.
QString modelKey(std::optional<TargetModel> model);
} // namespace ConnectionPresentation
