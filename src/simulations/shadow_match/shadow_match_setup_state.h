#pragma once

#include "data/competition_records.h"
#include "data/player.h"
#include "simulations/shared/simulation_rows_model.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class CompetitionDataService;
class RandomSource;

// The duel's setup screen: the difficulty tier, the recorded athletes of that tier who have shot
// records (one preselected at random, a shuffle for another), and the start.
class ShadowMatchSetupState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by SimulationStates")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorChanged)
    Q_PROPERTY(QString eventCode READ eventCode CONSTANT)
    Q_PROPERTY(SimulationRowsModel *tiers READ tiers CONSTANT)
    Q_PROPERTY(int tierIndex READ tierIndex NOTIFY tierChanged)
    Q_PROPERTY(QColor tierColor READ tierColor NOTIFY tierChanged)
    Q_PROPERTY(SimulationRowsModel *opponents READ opponents CONSTANT)
    Q_PROPERTY(int opponentIndex READ opponentIndex NOTIFY opponentChanged)
    Q_PROPERTY(bool hasOpponent READ hasOpponent NOTIFY opponentChanged)
    Q_PROPERTY(QString opponentName READ opponentName NOTIFY opponentChanged)
    Q_PROPERTY(QString opponentLine READ opponentLine NOTIFY opponentChanged)
    Q_PROPERTY(QString opponentTotal READ opponentTotal NOTIFY opponentChanged)
    Q_PROPERTY(QStringList opponentSeries READ opponentSeries NOTIFY opponentChanged)
    Q_PROPERTY(QString opponentShots READ opponentShots NOTIFY opponentChanged)
    // The body to show: the setup, or the error view (an error without a selected opponent).
    Q_PROPERTY(bool showsError READ showsError NOTIFY errorChanged)

public:
    ShadowMatchSetupState(CompetitionDataService &data, RandomSource &random, Player player, QObject *parent = nullptr);

    // "ARM"/"ARW" for a 10 m air rifle shooter, "APM"/"APW" otherwise.
    static QString eventCodeFor(const Player &player);
    static const QStringList &tierNames();

    bool loading() const { return m_loading; }
    QString errorMessage() const { return m_error; }
    QString eventCode() const { return m_eventCode; }
    SimulationRowsModel *tiers() const { return m_tiers; }
    int tierIndex() const { return int(tierNames().indexOf(m_tier)); }
    QColor tierColor() const;
    SimulationRowsModel *opponents() const { return m_opponentRows; }
    int opponentIndex() const { return m_selected ? *m_selected : -1; }
    bool hasOpponent() const { return m_selected.has_value(); }
    QString opponentName() const;
    QString opponentLine() const;
    QString opponentTotal() const;
    QStringList opponentSeries() const;
    QString opponentShots() const;
    bool showsError() const { return !m_error.isEmpty() && !m_selected; }
    std::optional<CompetitorResult> selectedOpponent() const;

    // Loads the reference data (once per run) and the first tier's opponents.
    Q_INVOKABLE void load();
    Q_INVOKABLE void selectTier(int index);
    Q_INVOKABLE void selectOpponent(int index);
    Q_INVOKABLE void shuffleOpponent();
    // With a selected opponent: asks for the scoring screen of the duel (launchRequested).
    Q_INVOKABLE void startMatch();

    QCoro::Task<> loadData();

signals:
    void loadingChanged();
    void errorChanged();
    void tierChanged();
    void opponentChanged();
    // The scoring screen's launch (a ScoringScreenLaunch in a QVariant) for the duel.
    void launchRequested(const QVariant &launch);

private:
    void loadOpponents();
    void refreshTiers();
    void setError(const QString &error);

    CompetitionDataService &m_data;
    RandomSource &m_random;
    Player m_player;
    QString m_eventCode;
    QString m_tier = QStringLiteral("Beginner");
    bool m_loading = false;
    QString m_error;
    QList<CompetitorResult> m_opponents;
    std::optional<int> m_selected;
    SimulationRowsModel *m_tiers;
    SimulationRowsModel *m_opponentRows;
};
