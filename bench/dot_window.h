#pragma once

#include "presented_frame.h"

#include "fake_target.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpSocket>

#include <cstdio>

// The anchor of the wire-to-pixel benchmarks: one window, one socket, one dot. What any Qt Quick
// program must at least do to show a shot from the wire: read the target's message, take its
// position and move a dot there.
class DotWindow : public QObject
{
public:
    static constexpr double kPixelsPerMm = 4.0;

    // Opens the window and connects its socket to `target`.
    bool open(const FakeTarget &target)
    {
        m_engine.loadData("import QtQuick\nWindow { width: 1280; height: 800; visible: true; color: \"white\"\n"
                          "  Rectangle { objectName: \"dot\"; width: 12; height: 12; radius: 6; color: \"red\"; x: -100; y: -100 } }\n");
        if (m_engine.rootObjects().isEmpty())
            return false;
        window = qobject_cast<QQuickWindow *>(m_engine.rootObjects().constFirst());
        dot = window ? shownItem(window, QStringLiteral("dot")) : nullptr;
        if (!dot) {
            std::fprintf(stderr, "the anchor's window has no dot\n");
            return false;
        }
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { read(); });
        m_socket.connectToHost(target.address(), target.port());
        return m_socket.waitForConnected(5000);
    }

    // Where the dot of a shot at (x, y) mm (y up) stands.
    QPointF dotPosition(double x, double y) const
    {
        return QPointF(window->width() / 2 + x * kPixelsPerMm - dot->width() / 2,
                       window->height() / 2 - y * kPixelsPerMm - dot->height() / 2);
    }

    // Readies the window for a shot at (x, y) and returns where its dot will stand: a dot already
    // there (two equal shots in a row) is moved away first, so the shot's frame is a new one.
    QPointF expectShot(double x, double y)
    {
        const QPointF expected = dotPosition(x, y);
        if (dot->position() == expected)
            dot->setPosition(QPointF(-100, -100));
        return expected;
    }

    QQuickWindow *window = nullptr;
    QQuickItem *dot = nullptr;

private:
    void read()
    {
        m_buffer += m_socket.readAll();
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(m_buffer, &error);
        if (error.error != QJsonParseError::NoError)
            return; // the rest of the object is still on its way
        m_buffer.clear();
        const QJsonObject shot = document.object();
        dot->setPosition(dotPosition(shot.value(QLatin1String("x")).toDouble(), shot.value(QLatin1String("y")).toDouble()));
    }

    QQmlApplicationEngine m_engine;
    QTcpSocket m_socket;
    QByteArray m_buffer;
};
