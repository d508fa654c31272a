#pragma once

#include "platform/save_location_chooser.h"

#include <QList>

// A save dialog that records every request and answers as told: a path (the user chose it and,
// for an existing file, confirmed replacing it), nothing (the user cancelled), or an error.
class FakeSaveLocationChooser final : public SaveLocationChooser
{
public:
    QCoro::Task<std::optional<QString>> chooseSaveLocation(SaveLocationRequest request) override
    {
        requests.append(request);
        if (!failure.isEmpty())
            throw SaveLocationError(failure.toStdString());
        // A copy: the task's return would move the answer out, and the next request would get
        // an empty path.
        co_return std::optional<QString>(answer);
    }

    QList<SaveLocationRequest> requests;
    std::optional<QString> answer;
    QString failure;
};
