#pragma once

#include "data/player.h"
#include "simulations/shared/competition_data_service.h"
#include "simulations/shared/simulation_rows_model.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The recorded final's setup screen, three views in one: the competition tier, a recorded final of
// that tier, and the seven finalists of that final; "ENTER FINALS" starts the final with them.
class TXFinalsSetupState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by SimulationStates")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(View view READ view NOTIFY viewChanged)
    Q_PROPERTY(QString title READ title NOTIFY viewChanged)
    // tier, iconName, title, subtitle, countText, tint (tiers with competitions only)
    Q_PROPERTY(SimulationRowsModel *tiers READ tiers CONSTANT)
    // name, line, winner ("<name> (<nation>) — <score>", shown after a gold medal)
    Q_PROPERTY(SimulationRowsModel *competitions READ competitions CONSTANT)
    // position, nation, name, total
    Q_PROPERTY(SimulationRowsModel *finalists READ finalists CONSTANT)
    Q_PROPERTY(bool canStart READ canStart NOTIFY viewChanged)

public:
    enum class View { TierSelection, CompetitionList, FinalistPreview };
    Q_ENUM(View)

    TXFinalsSetupState(CompetitionDataService &data, Player player, QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    View view() const { return m_view; }
    QString title() const;
    SimulationRowsModel *tiers() const { return m_tierRows; }
    SimulationRowsModel *competitions() const { return m_competitionRows; }
    SimulationRowsModel *finalists() const { return m_finalistRows; }
    bool canStart() const { return m_finalists.size() >= 7; }
    const QString &eventCode() const { return m_eventCode; }
    const QList<FinalsEntry> &chosenFinalists() const { return m_finalists; }

    // "Jul 2024" from "2024-07-30"; a date without "-" unchanged.
    static QString monthYear(const QString &date);

    Q_INVOKABLE void load();
    QCoro::Task<> loadData();
    // The tier of row `index` of the tier cards.
    Q_INVOKABLE void selectTier(int index);
    Q_INVOKABLE void selectCompetition(int index);
    // One view back; false from the tier view (the screen closes).
    Q_INVOKABLE bool goBack();
    // With seven finalists: asks for the scoring screen of the final (launchRequested).
    Q_INVOKABLE void startFinals();

signals:
    void loadingChanged();
    void viewChanged();
    // The scoring screen's launch (a ScoringScreenLaunch in a QVariant) for the final.
    void launchRequested(const QVariant &launch);

private:
    void refreshTiers();
    void setView(View view);

    CompetitionDataService &m_data;
    Player m_player;
    QString m_eventCode;
    bool m_loading = false;
    View m_view = View::TierSelection;
    QMap<FinalsCompetitionTier, QList<FinalsCompetitionInfo>> m_byTier;
    QList<FinalsCompetitionTier> m_shownTiers;
    std::optional<FinalsCompetitionTier> m_tier;
    std::optional<FinalsCompetitionInfo> m_competition;
    QList<FinalsEntry> m_finalists;
    SimulationRowsModel *m_tierRows;
    SimulationRowsModel *m_competitionRows;
    SimulationRowsModel *m_finalistRows;
};
