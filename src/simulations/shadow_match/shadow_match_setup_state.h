#pragma once

#include "data/competition_records.h"
#include "simulations/shared/simulation_rows_model.h"
#include "simulations/shared/simulation_setup_state.h"

#include <QColor>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class RandomSource;

// The duel's setup screen: the difficulty tier, the recorded athletes of that tier who have shot
// records (one preselected at random, a shuffle for another), and the start.
class ShadowMatchSetupState : public SimulationSetupState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its simulation's registration")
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

    QString errorMessage() const { return m_error; }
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

    Q_INVOKABLE void selectTier(int index);
    Q_INVOKABLE void selectOpponent(int index);
    Q_INVOKABLE void shuffleOpponent();
    // With a selected opponent: asks for the scoring screen of the duel (launchRequested).
    Q_INVOKABLE void startMatch();

signals:
    void errorChanged();
    void tierChanged();
    void opponentChanged();

private:
    // The tiers' counts and the first tier's opponents; a failed load shows the error view.
    void loaded() override;
    void loadFailed(const QString &error) override;
    void loadOpponents();
    void refreshTiers();
    void setError(const QString &error);

    RandomSource &m_random;
    QString m_tier = QStringLiteral("Beginner");
    QString m_error;
    QList<CompetitorResult> m_opponents;
    std::optional<int> m_selected;
    SimulationRowsModel *m_tiers;
    SimulationRowsModel *m_opponentRows;
};
