#pragma once

#include "simulations/shared/competition_data_service.h"
#include "simulations/shared/simulation_rows_model.h"
#include "simulations/shared/simulation_setup_state.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The recorded final's setup screen, three views in one: the competition tier, a recorded final of
// that tier, and the seven finalists of that final; "ENTER FINALS" starts the final with them.
class TXFinalsSetupState : public SimulationSetupState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its simulation's registration")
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

    View view() const { return m_view; }
    QString title() const;
    SimulationRowsModel *tiers() const { return m_tierRows; }
    SimulationRowsModel *competitions() const { return m_competitionRows; }
    SimulationRowsModel *finalists() const { return m_finalistRows; }
    bool canStart() const { return m_finalists.size() >= 7; }
    const QList<FinalsEntry> &chosenFinalists() const { return m_finalists; }

    // "Jul 2024" from "2024-07-30"; a date without "-" unchanged.
    static QString monthYear(const QString &date);

    // The tier of row `index` of the tier cards.
    Q_INVOKABLE void selectTier(int index);
    Q_INVOKABLE void selectCompetition(int index);
    // One view back; false from the tier view (the screen closes).
    Q_INVOKABLE bool goBack();
    // With seven finalists: asks for the scoring screen of the final (launchRequested).
    Q_INVOKABLE void startFinals();

signals:
    void viewChanged();

private:
    // The tiers with recorded finals; a failed load leaves the tier view's header alone.
    void loaded() override;
    void loadFailed(const QString &error) override;
    void refreshTiers();
    void setView(View view);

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
