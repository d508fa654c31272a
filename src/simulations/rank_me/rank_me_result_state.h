#pragma once

#include "simulations/rank_me/rank_me_service.h"
#include "simulations/shared/ranking_result_state.h"

// The result screen of a Zuda Ra match: the shooter's total and rank in the tier, the ranking
// with every entry's series, the rank, the share beaten and the field, and the report.
class RankMeResultState : public RankingResultState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its simulation's registration")

public:
    RankMeResultState(RankMeResult result, PdfSaver &saver, Clock &clock, QObject *parent = nullptr);

    const RankMeResult &result() const { return m_result; }
    // Gold in the top 10 % of the field, green in the top half, blue below.
    static QColor performanceColor(int rank, int field);

protected:
    QCoro::Task<> shareReport(PdfSaver &saver, QDate today) override;

private:
    RankMeResult m_result;
};
