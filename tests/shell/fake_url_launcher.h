#pragma once

#include "shell/url_launcher_util.h"

#include <QList>

// A platform launcher that records what it was asked and opens nothing.
class FakeUrlLauncher final : public PlatformUrlLauncher
{
public:
    FakeUrlLauncher() { UrlLauncherUtil::setLauncher(this); }
    ~FakeUrlLauncher() override { UrlLauncherUtil::setLauncher(nullptr); }

    QCoro::Task<bool> canLaunch(QUrl url) override
    {
        asked.append(url);
        co_return able;
    }
    QCoro::Task<bool> launch(QUrl url) override
    {
        launched.append(url);
        co_return opened;
    }

    QList<QUrl> asked;
    QList<QUrl> launched;
    bool able = true;
    bool opened = true;
};
