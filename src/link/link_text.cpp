/*
 * Converts between the target's text and JSON values, and prepares both for display. parseJson()
 * first tries a plain parse; only when a number overflows does it rewrite such numbers as marker
 * strings, parse again and turn the markers into infinities. The scanners that walk raw JSON track
 * quotes and backslashes, so digits and brackets inside strings are not taken for structure. The
 * functions keep no state between calls.
 */
#include "link/link_text.h"

#include "core/secret_redaction.h"
#include "core/text_format.h"
#include "data/bounded_json.h"

#include <QRegularExpression>

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace LinkText {

QString maskPasswords(const QString &text)
{
    return redactSecrets(text);
}

QString escapeControlCharacters(const QString &text)
{
    // Covers the controls below 0x20, DEL, and the range 0x80 to 0x9f.
    auto isControl = [](char16_t c) { return c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0); };
    // A first pass looks for a control character, so text without one is returned without building
    // a copy.
    bool any = false;
    for (QChar c : text)
        if (isControl(c.unicode())) {
            any = true;
            break;
        }
    if (!any)
        return text;

    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!isControl(u)) {
            out += c;
            continue;
        }
        switch (u) {
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

QString safeForLog(const QString &text)
{
    // Masking comes first so that it sees the text with its real line breaks, not with the escapes
    // that replace them.
    return escapeControlCharacters(maskPasswords(text));
}

QString repairSeparators(const QString &text)
{
    if (!text.contains(QLatin1String(",,")) && !text.contains(QLatin1String(", ,")))
        return text;
    QString out = text;
    // The order matters: "1, ,2" becomes "1,,2" here, and the next line makes it "1,2".
    out.replace(QLatin1String(", ,"), QLatin1String(",,"));
    out.replace(QLatin1String(",,"), QLatin1String(","));
    return out;
}

QString valueText(const nlohmann::ordered_json &value)
{
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string &>());
    case nlohmann::ordered_json::value_t::number_float:
        // The JSON writer would put null for an infinity, which parseJson() can produce, so reals
        // are formatted separately.
        return realText(value.get<double>());
    default:
        return compactJson(value);
    }
}

const nlohmann::ordered_json *member(const nlohmann::ordered_json &object, const char *key)
{
    // On a value that is not an object, find() gives end(), so the result is nullptr. The returned
    // pointer refers into `object` and holds only while that lives and is not changed.
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

QString compactJson(const nlohmann::ordered_json &value)
{
    // The replace handler puts a replacement character for invalid UTF-8, where the default
    // handler would throw. An indent of -1 selects the compact form.
    return QString::fromStdString(value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

QString prettyJson(const nlohmann::ordered_json &value)
{
    return QString::fromStdString(value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

namespace {

// The length is given because the text starts with a NUL, at which the constructor without a
// length would stop. It counts that NUL and the 15 characters after it.
const std::string kOverflowMarker = std::string("\0tarvex-overflow", 16);

// Rewrites every number literal that overflows a real into a marker string: "+" or "-" after
// the marker gives the sign.
std::string markOverflowingNumbers(const std::string &text, bool *changed)
{
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            ++i;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            // Takes every character that can occur in a number without checking their order; a
            // malformed token is copied on for the parser to reject.
            size_t end = i + 1;
            while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'
                                         || text[end] == 'e' || text[end] == 'E' || text[end] == '+' || text[end] == '-'))
                ++end;
            const std::string token = text.substr(i, end - i);
            // from_chars, not strtod: the reading must not depend on the process locale.
            double value = 0.0;
            const char *first = token.c_str();
            const bool negative = *first == '-';
            const auto result = std::from_chars(first + (negative ? 1 : 0), token.c_str() + token.size(), value);
            const size_t exponent = token.find_first_of("eE");
            // from_chars reports out_of_range for underflow too. A negative exponent tells the
            // cases apart: 1e-999 stays as it is, while 1e999 is marked.
            const bool tiny = exponent != std::string::npos && exponent + 1 < token.size() && token[exponent + 1] == '-';
            // The whole token must have been read as one number, so "1e999-5" is not marked. For
            // "-1e999" the digits after the sign overflow, and the marker ends in "-".
            if (result.ec == std::errc::result_out_of_range && result.ptr == token.c_str() + token.size() && !tiny) {
                // JSON escapes the NUL of the marker.
                out += "\"\\u0000tarvex-overflow";
                out += negative ? "-" : "+";
                out += '"';
                *changed = true;
            } else {
                out += token;
            }
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

void restoreOverflows(nlohmann::ordered_json &value)
{
    if (value.is_string()) {
        const std::string &s = value.get_ref<const std::string &>();
        // The size must be exactly the marker plus one sign character, so a longer string that
        // merely starts with the marker is kept.
        if (s.size() == kOverflowMarker.size() + 1 && s.compare(0, kOverflowMarker.size(), kOverflowMarker) == 0)
            value = (s.back() == '+' ? 1.0 : -1.0) * std::numeric_limits<double>::infinity();
        return;
    }
    // Arrays and objects are walked in place; for objects only the member values are visited, not
    // the keys.
    if (value.is_structured())
        for (auto &child : value)
            restoreOverflows(child);
}

} // namespace

nlohmann::ordered_json parseJson(const QString &text)
{
    const std::string utf8 = text.toStdString();
    try {
        return BoundedJson::parse(utf8);
    } catch (const nlohmann::ordered_json::out_of_range &e) {
        // 406 is the JSON library's id for a number overflow; any other range error goes to the
        // caller.
        if (e.id != 406)
            throw;
        bool changed = false;
        const std::string marked = markOverflowingNumbers(utf8, &changed);
        // With nothing marked, a second parse would fail the same way, so the first error is
        // passed on.
        if (!changed)
            throw;
        nlohmann::ordered_json value = BoundedJson::parse(marked);
        restoreOverflows(value);
        return value;
    }
}

bool nestsDeeperThan(QStringView text, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Stops at the first bracket beyond the limit: with a limit of 2, "[[[" returns true
            // at the third, while "[[]]" returns false.
            if (++depth > limit)
                return true;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // A stray closing bracket at depth 0 is ignored; a negative depth would hide later
            // nesting. Bracket kinds are not matched against each other.
            --depth;
        }
    }
    return false;
}

} // namespace LinkText
