#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// Every JSON text the application reads from outside (player files, competition histories,
// backups, replies of the target and of discovery, stored preference blocks) is decoded here.
// The library's parser keeps its own stack, but building, copying and converting a decoded value
// recurse once per level, so a text of some tens of thousands of levels overflows the thread's
// stack. The depth is counted while the text is read, and a text that opens one level more than
// the bound is refused there, before any value below the bound exists.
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

namespace detail {

// Builds the value as the library's own parse does, counting the levels it opens. (The library's
// parse with a callback checks the whole container an object ends in for a discarded member, so a
// list of n objects costs n * n; this builder costs what the text holds.)
template <class Json>
class DepthBoundedBuilder
{
public:
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;

    DepthBoundedBuilder(Json &result, int maxDepth) : m_builder(result), m_maxDepth(maxDepth) {}

    bool null() { return m_builder.null(); }
    bool boolean(bool value) { return m_builder.boolean(value); }
    bool number_integer(number_integer_t value) { return m_builder.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) { return m_builder.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t &text) { return m_builder.number_float(value, text); }
    bool string(string_t &value) { return m_builder.string(value); }
    bool binary(binary_t &value) { return m_builder.binary(value); }
    bool key(string_t &value) { return m_builder.key(value); }
    bool start_object(std::size_t size)
    {
        enter();
        return m_builder.start_object(size);
    }
    bool end_object()
    {
        --m_depth;
        return m_builder.end_object();
    }
    bool start_array(std::size_t size)
    {
        enter();
        return m_builder.start_array(size);
    }
    bool end_array()
    {
        --m_depth;
        return m_builder.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string &token, const Exception &error)
    {
        return m_builder.parse_error(position, token, error);
    }

private:
    // The level about to open is refused before anything of it is built.
    void enter()
    {
        if (m_depth >= m_maxDepth)
            throw TooDeep(m_maxDepth);
        ++m_depth;
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_builder;
    const int m_maxDepth;
    int m_depth = 0;
};

} // namespace detail

// The decoded value. Raises TooDeep for a text nested deeper than `maxDepth`, and the library's
// parse_error (or out_of_range for a number beyond a double) for any other text that is not JSON.
template <class Json = nlohmann::ordered_json>
Json parse(std::string_view text, int maxDepth = kMaxDepth)
{
    Json result;
    detail::DepthBoundedBuilder<Json> builder(result, maxDepth);
    Json::sax_parse(text, &builder);
    return result;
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
