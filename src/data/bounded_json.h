#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string_view>

// Every JSON text the application reads from outside (player files, competition histories,
// backups, replies of the target and of discovery, stored preference blocks) is decoded here.
// The library's parser keeps its own stack, but building, copying and converting a decoded value
// recurse once per level, so a text of some tens of thousands of levels overflows the thread's
// stack. The depth is counted by the parser's callback while it reads, and a text that opens one
// level more than the bound is refused there, before any value below the bound exists.
namespace BoundedJson {

// Our own documents nest seven levels; a reply of the target two or three.
inline constexpr int kMaxDepth = 64;

// The text opens more than the bound's levels.
class TooDeep : public std::runtime_error
{
public:
    explicit TooDeep(int maxDepth);
    QString text() const { return QString::fromUtf8(what()); }
};

// The decoded value. Raises TooDeep for a text nested deeper than `maxDepth`, and the library's
// parse_error (or out_of_range for a number beyond a double) for any other text that is not JSON.
template <class Json = nlohmann::ordered_json>
Json parse(std::string_view text, int maxDepth = kMaxDepth)
{
    const typename Json::parser_callback_t bound = [maxDepth](int depth, typename Json::parse_event_t event, Json &) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) && depth >= maxDepth)
            throw TooDeep(maxDepth);
        return true;
    };
    return Json::parse(text, bound);
}

// The decoded value, or a discarded one (`is_discarded()`) with the reason in `error`; never raises.
template <class Json = nlohmann::ordered_json>
Json parseOrDiscarded(std::string_view text, QString *error = nullptr, int maxDepth = kMaxDepth)
{
    try {
        return parse<Json>(text, maxDepth);
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return Json(Json::value_t::discarded);
    }
}

} // namespace BoundedJson
