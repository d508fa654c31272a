#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

// The folder a save dialog starts in: HOME, or USERPROFILE when HOME is not set, followed by
// "/Downloads", when that folder exists. Nothing when neither variable is set or the folder
// under the one read does not exist (the other variable is then not tried).
std::optional<QString> downloadsFolderFromEnvironment(const QProcessEnvironment &environment);

// A folder of this user alone under `base` (by default the temporary location), made with
// owner-only permissions when missing. An existing entry is used only when it is a real folder
// (not a link) owned by this user; wider permissions are narrowed to the owner. Raises
// std::runtime_error with the reason when no such folder can be had.
QString ensurePrivateTempFolder(const QString &base = QString());
