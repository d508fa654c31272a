#pragma once

#include "programmes/shared/stage_screen_state.h"

#include <QDateTime>

class TXSpreadService;

// The TX Spread stage-selection screen: the player's statistics and the four stage cards with
// their spread limits, the current stage's streak, personal best and, at champion, the Olympic
// Grouper challenge. Card keys: label, stage (index), unlocked, current, maxSpread, progress,
// description, personalBest, bestAge, remark, olympic, olympicFraction, olympicText.
class TXSpreadScreenState : public ProgrammeStageScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the programmes' screen factory")
    Q_PROPERTY(bool showStatistics READ showStatistics NOTIFY loadedChanged)
    Q_PROPERTY(int totalMatches READ totalMatches NOTIFY loadedChanged)
    Q_PROPERTY(int wins READ wins NOTIFY loadedChanged)
    Q_PROPERTY(QString winRate READ winRate NOTIFY loadedChanged)

public:
    TXSpreadScreenState(TXSpreadService &service, Player player, QObject *parent = nullptr);

    bool showStatistics() const { return m_totalMatches > 0; }
    int totalMatches() const { return m_totalMatches; }
    int wins() const { return m_wins; }
    QString winRate() const { return m_winRate; }

    // "Today", "Yesterday", "3 days ago", "1 week ago", "2 weeks ago", "1 month ago", ...
    static QString ageText(const QDateTime &date, const QDateTime &now);
    // The remark under a personal best: at it, one win from it, close to it, or none.
    static QString remark(int currentStreak, int bestStreak);

protected:
    QCoro::Task<bool> loadProgress() override;
    void build() override;
    QString failedText() const override { return QStringLiteral("Failed to load TX Spread progress"); }
    QString errorPrefix() const override { return QStringLiteral("Error loading TX Spread: "); }

private:
    TXSpreadService &m_service;
    int m_totalMatches = 0;
    int m_wins = 0;
    QString m_winRate;
};
