#pragma once

#include "platform/share_sheet.h"

#include <QList>

// A share facility that records what it was handed, or fails with the given text.
class FakeShareSheet final : public ShareSheet
{
public:
    QCoro::Task<> share(ShareContent content) override
    {
        shared.append(content);
        if (!failure.isEmpty())
            throw ShareSheetError(failure.toStdString());
        co_return;
    }

    QList<ShareContent> shared;
    QString failure;
};
