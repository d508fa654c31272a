/*
 * Runs the choice between saved targets as a coroutine: show() stores the targets, announces the
 * opening and suspends, and close() supplies the value it resumes with. choose() and cancel() both
 * go through close(), as does a newer show(). rows() turns the stored targets into maps for the
 * view, using the label and colour helpers at the end.
 */
#include "scoring_screen/default_target_picker.h"

#include "core/one_showing.h"

#include <QVariantMap>

QCoro::Task<std::optional<SavedTarget>> DefaultTargetPicker::show(QList<SavedTarget> targets)
{
    // The earlier caller gets its answer of none before m_showing is replaced below; otherwise
    // that showing would never be ended.
    if (m_open)
        close(std::nullopt);
    m_targets = std::move(targets);
    emit rowsChanged();
    m_open = true;
    // This showing's end and choice, apart from any showing before or after it. Subscribed before
    // anything can answer: a test (or a view) may choose inside opened().
    m_showing = new OneShowing(this);
    auto closing = m_showing->ended();
    emit isOpenChanged();
    emit opened();
    // The result comes from the awaited task and not from members, which a newer show() may have
    // replaced by the time this resumes.
    const std::any choice = co_await std::move(closing);
    co_return OneShowing::resultAs<std::optional<SavedTarget>>(choice);
}

QVariantList DefaultTargetPicker::rows() const
{
    QVariantList list;
    for (const SavedTarget &target : m_targets) {
        QColor colour = modeColour(target.lastNetworkMode);
        QColor background = colour;
        background.setAlpha(30);
        QColor border = colour;
        border.setAlpha(80);
        // Kept for a target without a stored mode: an empty optional equals none of the modes
        // compared below.
        RowIcon icon = RowIcon::Hub;
        if (target.lastNetworkMode == NetworkMode::direct)
            icon = RowIcon::Tethering;
        else if (target.lastNetworkMode == NetworkMode::range)
            icon = RowIcon::Router;
        else if (target.lastNetworkMode == NetworkMode::lan)
            icon = RowIcon::Network;
        list.append(QVariantMap{{QStringLiteral("name"), target.name},
                                {QStringLiteral("modeLabel"), modeLabel(target.lastNetworkMode)},
                                {QStringLiteral("lastConnected"), target.lastConnectedDisplay},
                                {QStringLiteral("icon"), QVariant::fromValue(icon)},
                                {QStringLiteral("colour"), colour},
                                {QStringLiteral("background"), background},
                                {QStringLiteral("border"), border}});
    }
    return list;
}

void DefaultTargetPicker::choose(int row)
{
    // A late or wrong row, such as row 2 of two targets, is ignored and the picker stays as it is.
    if (!m_open || row < 0 || row >= m_targets.size())
        return;
    close(m_targets.at(row));
}

void DefaultTargetPicker::cancel()
{
    if (m_open)
        close(std::nullopt);
}

void DefaultTargetPicker::close(std::optional<SavedTarget> choice)
{
    // Cleared before the signals, so a slot that calls choose() or cancel() again finds the picker
    // closed.
    m_open = false;
    emit isOpenChanged();
    emit closed();
    // The member is emptied before end() runs, so a show() started from there keeps its new
    // pointer.
    if (OneShowing *showing = std::exchange(m_showing, nullptr))
        showing->end(std::move(choice));
}

QString DefaultTargetPicker::modeLabel(const std::optional<NetworkMode> &mode)
{
    if (!mode)
        return QStringLiteral("Unknown");
    switch (*mode) {
    case NetworkMode::direct:
        return QStringLiteral("DIRECT");
    case NetworkMode::range:
        return QStringLiteral("RANGE");
    case NetworkMode::lan:
        return QStringLiteral("LAN");
    }
    return QStringLiteral("Unknown");
}

QColor DefaultTargetPicker::modeColour(const std::optional<NetworkMode> &mode)
{
    if (!mode)
        return QColor(0x21, 0x96, 0xF3); // the standard material blue
    switch (*mode) {
    case NetworkMode::direct:
        return QColor(0x3B, 0x82, 0xF6);
    case NetworkMode::range:
        return QColor(0x10, 0xB9, 0x81);
    case NetworkMode::lan:
        return QColor(0x8B, 0x5C, 0xF6);
    }
    return QColor(0x21, 0x96, 0xF3);
}
