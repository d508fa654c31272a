#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <nlohmann/json.hpp>

#include <functional>

class OperatorLink;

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
    // The sheet always opens at this time, whatever the player's stored one.
    static constexpr int kPaperSheetTime = 250;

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
