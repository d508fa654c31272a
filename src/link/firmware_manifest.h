#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <stdexcept>

// A manifest that cannot be read: a present value of the wrong type.
class FirmwareManifestError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The firmware image the application can install, as "manifest.json" in the firmware folder
// describes it. A plain value: built, copied and read, never changed in place.
struct FirmwareManifest
{
    qint64 version = 0;
    QString versionString;
    QString filename;
    qint64 size = 0;
    QString checksum;
    QString releaseNotes;
    QDateTime releaseDate;
    QList<qint64> compatibleModels;

    // Absent or null keys take their defaults (release date: now); a present value of the wrong
    // type throws FirmwareManifestError after the diagnostic line. A release date that is no
    // ISO-8601 text reads as now; non-integer model numbers are dropped.
    static FirmwareManifest fromJson(const nlohmann::ordered_json &json);
    // The eight keys in field order; the release date as its date part only.
    nlohmann::ordered_json toJson() const;

    bool isValid() const;
    bool isCompatibleWithModel(std::optional<qint64> model) const;
    QString formattedVersion() const { return QStringLiteral("v") + versionString; }
    QString formattedSize() const;
    QString toString() const;
};

// "1023 B", "1.0 KB", "1.00 MB".
QString formatByteSize(qint64 bytes);
