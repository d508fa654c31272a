#pragma once

#include "scoring_screen/link_seams.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The picker auto-connect shows when several saved default targets are reachable: "Multiple
// Defaults Found" with one row per target. The view shows `rows` while `isOpen`, and answers with
// choose(row) or cancel().
class OneShowing;

class DefaultTargetPicker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The picker belongs to the scoring screen's link supervision")
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    // The icon a row shows, by the target's last network mode.
    enum class RowIcon { Tethering, Router, Network, Hub };
    Q_ENUM(RowIcon)

    using QObject::QObject;

    // Opens the picker with `targets` and completes with the chosen one, or none when cancelled.
    // A second show while open cancels the first.
    QCoro::Task<std::optional<SavedTarget>> show(QList<SavedTarget> targets);

    bool isOpen() const { return m_open; }
    // Per row: name, modeLabel ("DIRECT", "RANGE", "LAN", "Unknown"), lastConnected, icon
    // (RowIcon), colour, background (colour at alpha 30) and border (colour at alpha 80).
    QVariantList rows() const;
    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE void cancel();

    static QString modeLabel(const std::optional<NetworkMode> &mode);
    static QColor modeColour(const std::optional<NetworkMode> &mode);

signals:
    void isOpenChanged();
    void rowsChanged();
    // Opened with new rows (tests answer it).
    void opened();
    void closed();

private:
    void close(std::optional<SavedTarget> choice);

    bool m_open = false;
    QList<SavedTarget> m_targets;
    OneShowing *m_showing = nullptr; // the showing on screen; it ends with the choice
};
