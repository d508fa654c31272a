#pragma once

#include "programmes/rediz_id/catch_me_records.h"
#include "programmes/shared/stage_screen_state.h"

class CatchMeService;

// The Rediz Id stage-selection screen: the current stage, streak and win rate, and for each stage
// the target range, the virtual deficit and the average the shooter will need. Card keys: label,
// stage (index), unlocked, current, targetLine, deficitLine, needLine, streakLine, bestLine, bar,
// barFraction, description.
class CatchMeScreenState : public ProgrammeStageScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the programmes' screen factory")
    Q_PROPERTY(QString stageLabel READ stageLabel NOTIFY loadedChanged)
    Q_PROPERTY(int stageIndex READ stageIndex NOTIFY loadedChanged)
    Q_PROPERTY(QString streakText READ streakText NOTIFY loadedChanged)
    Q_PROPERTY(QString winRate READ winRate NOTIFY loadedChanged)
    Q_PROPERTY(QString scoringLine READ scoringLine NOTIFY loadedChanged)

public:
    CatchMeScreenState(CatchMeService &service, Player player, QObject *parent = nullptr);

    QString stageLabel() const { return m_stageLabel; }
    int stageIndex() const { return m_stageIndex; }
    QString streakText() const { return m_streakText; }
    QString winRate() const { return m_winRate; }
    QString scoringLine() const;

    // The three figure lines of a stage's card for the event.
    struct StageLines
    {
        QString target;  // "Target: 465–475 / 60 shots"
        QString deficit; // "7-12 virtual deficit shots at ~6 avg"
        QString need;    // "Need ~8.0 avg to catch up"
        bool operator==(const StageLines &) const = default;
    };
    static StageLines stageLines(CatchMeStage stage, EventType event);

protected:
    QCoro::Task<bool> loadProgress() override;
    void build() override;
    QString failedText() const override { return QStringLiteral("Failed to load Rediz Id progress"); }
    QString errorPrefix() const override { return QStringLiteral("Error loading Rediz Id: "); }

private:
    CatchMeService &m_service;
    QString m_stageLabel;
    int m_stageIndex = 0;
    QString m_streakText;
    QString m_winRate;
};
