#pragma once

#include "presented_frame.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// The anchor of the screen benchmarks: a bare Qt Quick window showing `rows` plain text rows in a
// list, timed as the screen beside it is: from the start (before `engine` exists when none is
// given: the anchor then makes its own inside the span) to the first presented frame whose scene
// shows the list's first row. Seconds; nothing when no such frame came within 30 s.
inline std::optional<double> bareListToFrame(int rows, QQmlEngine *engine = nullptr)
{
    const auto started = PresentedFrame::Clock::now();
    std::unique_ptr<QQmlEngine> own;
    if (!engine) {
        own = std::make_unique<QQmlEngine>();
        engine = own.get();
    }
    QQuickWindow window;
    window.resize(1280, 800);
    QQmlComponent component(engine);
    component.setData("import QtQuick\nListView { model: " + QByteArray::number(rows)
                          + "; delegate: Text { objectName: \"row_\" + index; height: 40; text: \"Session \" + index } }\n",
                      QUrl());
    std::unique_ptr<QObject> view(component.create());
    auto *list = qobject_cast<QQuickItem *>(view.get());
    if (!list)
        return std::nullopt;
    list->setParentItem(window.contentItem());
    list->setSize(window.size());
    PresentedFrame frame(window, [&] {
        return list->property("count").toInt() == rows && showsText(shownItem(list, QStringLiteral("row_0")), QStringLiteral("Session 0"));
    });
    window.show();
    const auto presented = frame.wait();
    window.hide();
    if (!presented)
        return std::nullopt;
    return std::chrono::duration<double>(*presented - started).count();
}

// The median of `values` (0 when empty).
inline double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
