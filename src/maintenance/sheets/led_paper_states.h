#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <nlohmann/json.hpp>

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

// The paper sheet: the paper advance as a time in milliseconds (V1) or a step time with one step
// (V2), from four presets or the two sliders. Each command is sent, logged and handed to the
// screen's save; the sheet then closes (`done`).
class PaperControlsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scoring screen's operator tools")
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(int paperTime READ paperTime WRITE setPaperTime NOTIFY valuesChanged)
    Q_PROPERTY(int stepTime READ stepTime WRITE setStepTime NOTIFY valuesChanged)
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)

public:
    static constexpr int kInitialStepTime = 15;

    PaperControlsState(bool isConnected, int initialPaperTime, OperatorLink &link,
                       std::function<void(const nlohmann::ordered_json &)> save, QObject *parent = nullptr);

    bool isConnected() const { return m_isConnected; }
    // The scoring screen's connected flag as it moves while the sheet is open.
    void setConnected(bool connected);
    int paperTime() const { return m_paperTime; }
    void setPaperTime(int ms);
    int stepTime() const { return m_stepTime; }
    void setStepTime(int steps);
    // "name", "description" and "stepTime" of the four presets.
    QVariantList presets() const;

    Q_INVOKABLE void applyPreset(int index);
    Q_INVOKABLE void applyPaperTime();
    Q_INVOKABLE void applyStepTime();

signals:
    void isConnectedChanged();
    void valuesChanged();
    void done();

private:
    void send(const nlohmann::ordered_json &command, const QString &logLine);
    static nlohmann::ordered_json stepCommand(int stepTime);

    bool m_isConnected;
    int m_paperTime;
    int m_stepTime = kInitialStepTime;
    OperatorLink &m_link;
    std::function<void(const nlohmann::ordered_json &)> m_save;
};
