#pragma once

#include "platform/url_launcher.h"

#include <QList>

// A platform launcher that records what it was asked and opens nothing; `able` answers canLaunch,
// `opened` answers launch.
class RecordingUrlLauncher : public PlatformUrlLauncher
{
public:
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
