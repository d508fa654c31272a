#pragma once

#include "scoring_screen/default_target_picker.h"
#include "scoring_screen/link_seams.h"

#include <QSet>
#include <QStringList>
#include <QVariantMap>

// Saved targets a test scripts: the defaults, which addresses count as on a local /24, and the
// answer the shooter gives the screen's picker.
class FakeSavedTargets final : public SavedTargets
{
public:
    QList<SavedTarget> defaults;
    QSet<QString> reachable;
    std::optional<SavedTarget> pick;
    int pickerShown = 0;
    QStringList savedAddresses;

    QCoro::Task<QList<SavedTarget>> getDefaultDevices() override
    {
        // A copy: g++ 12 moves a member named in co_return, which would empty the list.
        QList<SavedTarget> list = defaults;
        co_return list;
    }
    QCoro::Task<bool> isIpReachableOnCurrentNetwork(QString address) override { co_return reachable.contains(address); }
    QCoro::Task<> saveFromConnection(DeviceInfo, QString address, int) override
    {
        savedAddresses << address;
        co_return;
    }
    // Answers the screen's picker as a shooter would.
    void answer(DefaultTargetPicker &picker)
    {
        ++pickerShown;
        if (!pick) {
            picker.cancel();
            return;
        }
        const QVariantList rows = picker.rows();
        for (int row = 0; row < rows.size(); ++row)
            if (rows[row].toMap().value(QStringLiteral("name")).toString() == pick->name)
                picker.choose(row);
    }
};
