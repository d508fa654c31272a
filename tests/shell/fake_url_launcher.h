#pragma once

#include "recording_url_launcher.h"
#include "shell/url_launcher_util.h"

// The recording launcher, installed as the link launcher for as long as it lives.
class FakeUrlLauncher final : public RecordingUrlLauncher
{
public:
    FakeUrlLauncher() { UrlLauncherUtil::setLauncher(this); }
    ~FakeUrlLauncher() override { UrlLauncherUtil::setLauncher(nullptr); }
};
