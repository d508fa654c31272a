#pragma once

#include "simulations/championship_sim/championship_sim_service.h"
#include "simulations/shared/ranking_result_state.h"

// The result screen of a Vozuzaveduve Voz: the shooter merged into the recorded field and
// ranked (equal total and inner tens share a rank), the finals cut line before the first row
// ranked below eighth, "Q" for the rows ranked eighth or better, the gap to the cut, the share
// beaten and the field, and the report.
class ChampionshipResultState : public RankingResultState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its simulation's registration")

public:
    static constexpr int kFinalsPlaces = 8;

    ChampionshipResultState(ChampSimResult result, PdfSaver &saver, Clock &clock, QObject *parent = nullptr);

    const ChampSimResult &result() const { return m_result; }
    // The field and the shooter, ranked.
    const QList<RankingEntry> &leaderboard() const { return m_entries; }
    static QList<RankingEntry> buildEntries(const ChampSimResult &result);
    // The row the cut line stands before: the first ranked below eighth; -1 when none is.
    static int cutBefore(const QList<RankingEntry> &entries);
    // "+2.0", "+0", "-3.0": the gap to the cut in the result's number form.
    QString gapText() const;

protected:
    QCoro::Task<> shareReport(PdfSaver &saver, QDate today) override;

private:
    QString formatScore(double value) const;

    ChampSimResult m_result;
    QList<RankingEntry> m_entries;
};
