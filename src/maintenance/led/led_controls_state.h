#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class OperatorLink;

// The LED sheet: the target's illumination in whole percent, 0 to 99. A release of the slider
// or a preset's tap sends {"LED_BRIGHT":n} once, logs it and hands n to the screen's save.
class LedControlsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scoring screen's operator tools")
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(double brightness READ brightness WRITE setBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(QString brightnessText READ brightnessText NOTIFY brightnessChanged)
    Q_PROPERTY(QVariantList presets READ presets NOTIFY brightnessChanged)

public:
    static constexpr int kMaxBrightness = 99;

    LedControlsState(bool isConnected, int initialBrightness, OperatorLink &link, std::function<void(int)> save,
                     QObject *parent = nullptr);

    bool isConnected() const { return m_isConnected; }
    // The scoring screen's connected flag as it moves while the sheet is open.
    void setConnected(bool connected);
    double brightness() const { return m_brightness; }
    // While the slider is dragged: only the display follows.
    void setBrightness(double value);
    QString brightnessText() const;
    // "name", "value" and "selected" of "Low" 25, "Mid" 50, "High" 75 and "Max" 99.
    QVariantList presets() const;

    // The end of a drag: the value taken to the nearest whole percent is sent.
    Q_INVOKABLE void release();
    Q_INVOKABLE void setPreset(int value);

signals:
    void isConnectedChanged();
    void brightnessChanged();

private:
    void sendBrightness(int value);

    bool m_isConnected;
    double m_brightness;
    OperatorLink &m_link;
    std::function<void(int)> m_save;
};
