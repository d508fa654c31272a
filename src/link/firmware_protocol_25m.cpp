#include "link/firmware_protocol_25m.h"

#include "link/link_text.h"

#include <nlohmann/json.hpp>

namespace FirmwareProtocol25m {

bool is25mProtocol(const nlohmann::ordered_json &message)
{
    if (!message.is_object())
        return false;
    if (message.contains("STATE") || message.contains("STAGE") || message.contains("COURSE"))
        return true;
    if (message.contains("S") && message.contains("T"))
        return true;
    const auto name = message.find("name");
    if (name == message.end() || !message.contains("time"))
        return false;
    // The name as text: a number in its decimal form (3 -> "3", 3.0 -> "3.0"), null as "".
    const QString text = name->is_null() ? QString() : LinkText::valueText(*name);
    if (text.size() != 1)
        return false;
    const char16_t c = text.at(0).unicode();
    return c >= '1' && c <= '5';
}

} // namespace FirmwareProtocol25m
