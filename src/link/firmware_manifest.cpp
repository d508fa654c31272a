/*
 * Converts a firmware manifest between JSON and FirmwareManifest and answers whether it is
 * complete and which models it fits. fromJson reads the keys through small helpers: an absent or
 * null member takes a default, and a number or text of the wrong kind goes to fail, which logs and
 * throws. Reading does not judge completeness, so an empty object parses and isValid must be asked
 * before the manifest is used.
 */
#include "link/firmware_manifest.h"

#include "core/clock.h"
#include "link/log_category.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

// Being noreturn, it lets the readers carry on after the check as if the value were of the right
// kind.
[[noreturn]] void fail(const QString &error)
{
    qCInfo(lcLink).noquote() << QStringLiteral("[FirmwareManifest] Error parsing manifest: %1").arg(error);
    throw FirmwareManifestError(error.toStdString());
}

const Json *presentMember(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return nullptr;
    // Points into json, so it holds only while that object lives unchanged.
    return &*it;
}

bool isWholeNumber(const Json &value)
{
    // JSON kinds decide, not values: 2.0 is a float, so it fails as a "size" and is dropped as a
    // model number.
    return value.is_number_integer() || value.is_number_unsigned();
}

qint64 readInteger(const Json &json, const char *key)
{
    const Json *value = presentMember(json, key);
    if (!value)
        return 0;
    if (!isWholeNumber(*value))
        fail(QStringLiteral("\"%1\" is not an integer").arg(QLatin1String(key)));
    return value->get<qint64>();
}

QString readText(const Json &json, const char *key)
{
    const Json *value = presentMember(json, key);
    if (!value)
        return {};
    if (!value->is_string())
        fail(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    return QString::fromStdString(value->get<std::string>());
}

QDateTime readDate(const Json &json)
{
    const Json *value = presentMember(json, "releaseDate");
    if (value && value->is_string()) {
        const QString text = QString::fromStdString(value->get<std::string>());
        QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!parsed.isValid()) {
            // Second attempt, for a date without a time: it becomes the start of that day in local
            // time.
            const QDate date = QDate::fromString(text, Qt::ISODate);
            if (date.isValid())
                parsed = date.startOfDay();
        }
        if (parsed.isValid())
            return parsed.toLocalTime();
    }
    return Clock::instance().now();
}

} // namespace

FirmwareManifest FirmwareManifest::fromJson(const Json &json)
{
    if (!json.is_object())
        fail(QStringLiteral("the manifest is not a JSON object"));
    FirmwareManifest manifest;
    manifest.version = readInteger(json, "version");
    manifest.versionString = readText(json, "versionString");
    manifest.filename = readText(json, "filename");
    manifest.size = readInteger(json, "size");
    manifest.checksum = readText(json, "checksum");
    manifest.releaseNotes = readText(json, "releaseNotes");
    manifest.releaseDate = readDate(json);
    // Something other than an array leaves the list empty without an error, and
    // isCompatibleWithModel is then false for every model.
    if (const Json *models = presentMember(json, "compatibleModels"); models && models->is_array())
        for (const Json &model : *models)
            if (isWholeNumber(model))
                manifest.compatibleModels.append(model.get<qint64>());
    return manifest;
}

Json FirmwareManifest::toJson() const
{
    Json json = Json::object();
    json["version"] = version;
    json["versionString"] = versionString.toStdString();
    json["filename"] = filename.toStdString();
    json["size"] = size;
    json["checksum"] = checksum.toStdString();
    json["releaseNotes"] = releaseNotes.toStdString();
    // An unset date is written as empty text, which fromJson reads back as now.
    json["releaseDate"] = releaseDate.date().toString(Qt::ISODate).toStdString();
    Json models = Json::array();
    for (qint64 model : compatibleModels)
        models.push_back(model);
    json["compatibleModels"] = std::move(models);
    return json;
}

bool FirmwareManifest::isValid() const
{
    // The model list is not looked at: a manifest can be valid and still fit no target.
    return version > 0 && !versionString.isEmpty() && !filename.isEmpty() && !checksum.isEmpty() && size > 0;
}

bool FirmwareManifest::isCompatibleWithModel(std::optional<qint64> model) const
{
    // A target whose model number is unknown fits no manifest.
    return model && compatibleModels.contains(*model);
}

QString formatByteSize(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    // 1572864 bytes give "1.50 MB" and 1536 give "1.5 KB"; one byte short of a megabyte rounds to
    // "1024.0 KB".
    if (bytes >= 1048576)
        return QStringLiteral("%1 MB").arg(double(bytes) / 1048576.0, 0, 'f', 2);
    return QStringLiteral("%1 KB").arg(double(bytes) / 1024.0, 0, 'f', 1);
}

QString FirmwareManifest::formattedSize() const
{
    return formatByteSize(size);
}

QString FirmwareManifest::toString() const
{
    QStringList models;
    for (qint64 model : compatibleModels)
        models.append(QString::number(model));
    return QStringLiteral("FirmwareManifest(version: %1, size: %2, models: [%3])")
        .arg(formattedVersion(), formattedSize(), models.join(QStringLiteral(", ")));
}
