#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <nlohmann/json_fwd.hpp>

#include <initializer_list>
#include <optional>

// Conversions between decoded JSON and the QVariant maps the records use. Integers stay qint64,
// reals stay double (so 300 and 300.0 keep their form), null becomes a null QVariant.
// variantFromJson throws RecordFormatError for a value nested more than 64 levels deep.
QVariant variantFromJson(const nlohmann::ordered_json &value);
nlohmann::ordered_json jsonFromVariant(const QVariant &value);
// An object in key order: the keys of `first` that the map holds, then the rest in map order.
nlohmann::ordered_json jsonFromMap(const QVariantMap &map, std::initializer_list<const char *> first = {});

// Decodes JSON text that must be an object. Nullopt (and the reason in `error`) otherwise.
std::optional<QVariantMap> decodeJsonObject(const QString &text, QString *error = nullptr);
