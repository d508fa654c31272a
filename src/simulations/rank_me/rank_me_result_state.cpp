/*
 * Turns a finished tier ranking into what the result screen shows: header, ranked rows and three
 * statistics, all filled once in the constructor through the base class's setters. The ranking is
 * kept as a member so that the report can later be built from the same data.
 */
#include "simulations/rank_me/rank_me_result_state.h"

#include "simulations/rank_me/rank_me_pdf_generator.h"
#include "simulations/shared/score_text.h"

RankMeResultState::RankMeResultState(RankMeResult result, PdfSaver &saver, Clock &clock, QObject *parent)
    : RankingResultState(saver, clock, QStringLiteral("RankMe"), QStringLiteral("Zuda Ra"), parent), m_result(std::move(result))
{
    // The parameter has been moved from by now, so everything from here on reads m_result.
    const QColor performance = performanceColor(m_result.userRank, m_result.totalAthletes);
    setHeader({.title = m_result.difficultyLevel + QStringLiteral(" Tier  \u2022  ") + m_result.eventName,
               .titleChip = true,
               .userTotal = m_result.userTotalDisplay(),
               .userName = m_result.userName,
               .rank = m_result.userRank,
               .field = m_result.totalAthletes,
               .badgeColor = performance,
               .headerTop = QColor(0x1E, 0x29, 0x3B),
               .headerBottom = QColor(0x0F, 0x17, 0x2A)});
    // The score formatter captures the air pistol flag by value, so it does not depend on this
    // object's lifetime.
    setEntries(
        m_result.entries, -1, [airPistol = m_result.isAirPistol](double s) { return simulationScoreText(s, airPistol); },
        [](const RankingEntry &e) { return e.isUser ? kGold : kGrey; }, [](const RankingEntry &) { return false; });
    setStats({{QStringLiteral("#%1").arg(m_result.userRank), QStringLiteral("Rank"), QStringLiteral("militaryTech"), kGold},
              {beatenText(m_result.entries, m_result.userTotal), QStringLiteral("Beaten"), QStringLiteral("people"), kBlue},
              {QString::number(m_result.totalAthletes), QStringLiteral("Field"), QStringLiteral("group"), kGrey}});
}

QColor RankMeResultState::performanceColor(int rank, int field)
{
    // Rank 5 of 50 gives 10 and is still gold; rank 1 of 9 gives about 11.1 and is green. An empty
    // field counts as 100, which gives blue and avoids dividing by zero.
    const double p = field > 0 ? double(rank) / double(field) * 100.0 : 100.0;
    return p <= 10 ? kGold : p <= 50 ? kGreen : kBlue;
}

QCoro::Task<> RankMeResultState::shareReport(PdfSaver &saver, QDate today)
{
    auto sharing = RankMePdfGenerator::shareRankMePdf(m_result, saver, today);
    co_await std::move(sharing);
}
