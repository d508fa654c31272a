#pragma once

#include "link/device_info.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The target as the match flow sees it: whether the link is up, which model answered, and a way
// to send it a settings command. The scoring screen's link supervision supplies it; the default
// is a target that is not connected.
class TargetLink
{
public:
    virtual ~TargetLink() = default;

    virtual bool isConnected() const { return false; }
    // The model of the connected target, none until it has identified itself.
    virtual std::optional<TargetModel> targetModel() const { return std::nullopt; }
    virtual void sendSettings(const nlohmann::ordered_json &settings) { (void)settings; }

    // A target that is never connected.
    static TargetLink &none();
};
