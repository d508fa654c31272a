/*
 * Prepares what the result screen shows from one finished championship result. The constructor
 * merges the shooter into the recorded field, ranks the list once and stores it, then derives the
 * header, the rows, the cut line and the statistics from it. Sharing the report later reuses the
 * same stored list, so the PDF and the screen agree on order and ranks.
 */
#include "simulations/championship_sim/championship_result_state.h"

#include "core/text_format.h"
#include "simulations/championship_sim/championship_pdf_generator.h"
#include "simulations/shared/score_text.h"

#include <algorithm>

// m_entries is built from the member, not from the parameter, which has been moved from by then.
// This relies on m_result being declared before m_entries in the class.
ChampionshipResultState::ChampionshipResultState(ChampSimResult result, PdfSaver &saver, Clock &clock, QObject *parent)
    : RankingResultState(saver, clock, QStringLiteral("ChampionshipSim"), QStringLiteral("Vozuzaveduve Voz"), parent),
      m_result(std::move(result)), m_entries(buildEntries(m_result))
{
    const int user = userIndex(m_entries);
    const bool made = m_result.madeFinals;
    // A negative user index gives rank 0 instead of a read outside the list.
    setHeader({.caption = m_result.competitionName,
               .title = m_result.eventName + QStringLiteral(" \u2014 Qualification"),
               .userTotal = m_result.userTotalDisplay(),
               .userName = m_result.userName,
               .rank = user >= 0 ? m_entries.at(user).rank : 0,
               .field = m_result.totalCompetitors,
               .badgeColor = made ? kGreen : kAmber,
               .headerTop = made ? QColor(0x14, 0x53, 0x2D) : QColor(0x31, 0x2E, 0x81),
               .headerBottom = made ? QColor(0x05, 0x2E, 0x16) : QColor(0x1E, 0x1B, 0x4B),
               .finalsQualified = made,
               .qualifierColumn = true});
    const auto qualifies = [](const RankingEntry &e) { return e.rank <= kFinalsPlaces; };
    // The shooter's row is tested first, so it is gold whether or not it qualifies; other rows are
    // white down to rank 8 and grey below.
    setEntries(
        m_entries, cutBefore(m_entries), [this](double s) { return formatScore(s); },
        [&](const RankingEntry &e) { return e.isUser ? kGold : qualifies(e) ? kWhite : kGrey; }, qualifies);
    setStats({{gapText(), QStringLiteral("Gap to Finals"), QStringLiteral("trendingUp"), m_result.finalsGap >= 0 ? kGreen : kRed},
              {fixedText(m_result.percentileBeaten, 1) + QLatin1Char('%'), QStringLiteral("Beaten"), QStringLiteral("people"), kBlue},
              {QString::number(m_result.totalCompetitors), QStringLiteral("Field"), QStringLiteral("group"), kGrey}});
}

QList<RankingEntry> ChampionshipResultState::buildEntries(const ChampSimResult &result)
{
    QList<RankingEntry> entries;
    for (const CompetitorResult &c : result.field)
        entries << RankingEntry{c.name, c.nation, c.totalNumeric, c.innerTens, c.total, c.series, false, 0};
    // The shooter goes in last with rank 0, like the field's rows; the real ranks exist only after
    // rankEntries. With an empty field the list holds the shooter alone.
    entries << RankingEntry{result.userName, result.userCountry, result.userTotal, result.userInnerTens, result.userTotalDisplay(),
                            result.userSeriesTotals, true, 0};
    rankEntries(entries);
    return entries;
}

int ChampionshipResultState::cutBefore(const QList<RankingEntry> &entries)
{
    // Takes the first match, so the entries must already be in rank order. With ranks 1 to 7, 8,
    // 8, 10 the cut stands before index 9, keeping both rows that share eighth above it.
    const auto below = std::find_if(entries.begin(), entries.end(), [](const RankingEntry &e) { return e.rank > kFinalsPlaces; });
    return below == entries.end() ? -1 : int(below - entries.begin());
}

QString ChampionshipResultState::formatScore(double value) const { return simulationScoreText(value, m_result.isIntegerScoring); }

QString ChampionshipResultState::gapText() const
{
    // Only the plus has to be added, since a negative number brings its own sign; a gap of zero
    // counts as reached and gets the plus too.
    return (m_result.finalsGap >= 0 ? QStringLiteral("+") : QString()) + formatScore(m_result.finalsGap);
}

QCoro::Task<> ChampionshipResultState::shareReport(PdfSaver &saver, QDate today)
{
    QList<LeaderboardPdfEntry> rows;
    // Repacks the rows by position: the report's struct takes the display text and series ahead of
    // the rank and has no numeric total or inner tens.
    for (const RankingEntry &e : m_entries)
        rows << LeaderboardPdfEntry{e.name, e.country, e.totalDisplay, e.series, e.rank, e.isUser};
    auto sharing = ChampionshipPdfGenerator::shareQualificationPdf(rows, m_result, saver, today);
    co_await std::move(sharing);
}
