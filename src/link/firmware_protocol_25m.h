#pragma once

#include <nlohmann/json_fwd.hpp>

// The 25 m message vocabulary of the target.
namespace FirmwareProtocol25m {

// True for a 25 m protocol message: "STATE"; "S" with "T"; "STAGE"; "COURSE"; or "name" with
// "time" where the name, as text, is one digit from 1 to 5 (the rapid-fire turning target).
bool is25mProtocol(const nlohmann::ordered_json &message);

} // namespace FirmwareProtocol25m
