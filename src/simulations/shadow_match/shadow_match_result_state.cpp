/*
 * Prepares a finished duel for the result screen. The constructor takes over the result and builds
 * the series table once; the other methods derive texts and colours from that same result on
 * demand. Title, icon, banner colour and winner all go through outcome(), so they cannot disagree
 * about who won. The export hands a copy of the result to the PDF generator.
 */
#include "simulations/shadow_match/shadow_match_result_state.h"

#include "simulations/shadow_match/shadow_match_pdf_generator.h"
#include "simulations/shared/simulation_palette.h"

#include <QDate>

namespace {

QColor dimmed() { return QColor(255, 255, 255, 150); }
QColor white() { return QColor(Qt::white); }

} // namespace

ShadowMatchResultState::ShadowMatchResultState(ShadowMatchResult result, PdfSaver &saver, Clock &clock, QObject *parent)
    : SimulationResultState(saver, clock, QStringLiteral("ShadowMatch"), QStringLiteral("Rozozi Deziv"), parent),
      m_result(std::move(result)),
      m_series(new SimulationRowsModel({"number", "user", "userColor", "userBold", "opponent", "opponentColor", "opponentBold",
                                        "winner", "winnerColor"},
                                       this))
{
    // The parameter has been moved from by now, so the rows must be built from m_result.
    QList<QVariantMap> rows;
    // The table is as long as the longer side. After a match cut short at 3 series against 6
    // recorded ones, rows 4 to 6 show the shooter with 0, and the athlete takes each whose
    // recorded score is above 0.
    const qsizetype count = std::max(m_result.userSeriesScores.size(), m_result.opponentSeriesScores.size());
    for (qsizetype i = 0; i < count; ++i) {
        const double u = m_result.userSeriesScores.value(i, 0.0);
        const double o = m_result.opponentSeriesScores.value(i, 0.0);
        // Each series is judged by the same tolerance as the totals, and a tied one highlights
        // neither side. For example, 96 against 95 sets userWon, while 95 against 95 leaves both
        // flags false and the winner cell "-".
        const bool tie = ShadowMatchResult::isTieOf(u, o);
        const bool userWon = !tie && u > o;
        const bool opponentWon = !tie && !userWon;
        const int index = int(i);
        rows << QVariantMap{
            {"number", QString::number(i + 1)},
            {"user", m_result.formatSeriesWithX(u, m_result.userSeriesInnerTens(index))},
            {"userColor", userWon ? SimulationPalette::kWon : dimmed()},
            {"userBold", userWon},
            {"opponent", m_result.formatSeriesWithX(o, m_result.opponentSeriesInnerTens(index))},
            {"opponentColor", opponentWon ? SimulationPalette::kLost : dimmed()},
            {"opponentBold", opponentWon},
            {"winner", tie ? QStringLiteral("-") : userWon ? m_result.userShortName() : m_result.opponentShortName()},
            {"winnerColor", tie ? QColor(255, 255, 255, 60) : userWon ? SimulationPalette::kWon : SimulationPalette::kLost},
        };
    }
    m_series->setRows(rows);
}

ShadowMatchResultState::Outcome ShadowMatchResultState::outcome() const
{
    // The tie is tested first, so userWon matters only when the totals differ.
    return m_result.isTie ? Outcome::tie : m_result.userWon ? Outcome::win : Outcome::loss;
}

QString ShadowMatchResultState::title() const
{
    switch (outcome()) {
    case Outcome::tie:
        return QStringLiteral("TIED!");
    case Outcome::win:
        return QStringLiteral("YOU WIN!");
    case Outcome::loss:
        // A loss leaves the switch for the return below it, which also gives the function a value
        // on every path; icon(), outcomeColor() and totalWinner() are built the same way.
        break;
    }
    return QStringLiteral("YOU LOSE");
}

QString ShadowMatchResultState::icon() const
{
    switch (outcome()) {
    case Outcome::tie:
        return QStringLiteral("compareArrows");
    case Outcome::win:
        return QStringLiteral("emojiEvents");
    case Outcome::loss:
        break;
    }
    return QStringLiteral("trackChanges");
}

QColor ShadowMatchResultState::outcomeColor() const
{
    switch (outcome()) {
    case Outcome::tie:
        return SimulationPalette::kLevel;
    case Outcome::win:
        return SimulationPalette::kWon;
    case Outcome::loss:
        break;
    }
    return SimulationPalette::kLost;
}

QColor ShadowMatchResultState::userTotalColor() const { return m_result.userWon ? SimulationPalette::kWon : white(); }

QString ShadowMatchResultState::marginText() const
{
    if (m_result.isTie)
        return m_result.formatScore(0.0); // never "-0.0" for totals a remainder apart
    // A win needs its plus sign added, while a loss brings the minus with the negative difference:
    // 571 against 574 gives "-3" under integer scoring.
    return (m_result.userWon ? QStringLiteral("+") : QString()) + m_result.formatScore(m_result.userTotal - m_result.opponentTotal);
}

QString ShadowMatchResultState::opponentDetail() const
{
    return m_result.opponent.nation + QStringLiteral("  #") + QString::number(m_result.opponent.rank);
}

QColor ShadowMatchResultState::opponentTotalColor() const
{
    // The athlete's total is coloured only when the user lost; on a tie both totals stay white.
    return outcome() == Outcome::loss ? SimulationPalette::kLost : white();
}

QString ShadowMatchResultState::totalWinner() const
{
    switch (outcome()) {
    case Outcome::tie:
        return QStringLiteral("TIE");
    case Outcome::win:
        return m_result.userShortName();
    case Outcome::loss:
        break;
    }
    return m_result.opponentShortName();
}

QCoro::Task<> ShadowMatchResultState::shareReport(PdfSaver &saver, QDate today)
{
    // The generator takes the result by value, so its task works on its own copy of m_result. The
    // saver is passed by reference and must outlive the task.
    auto sharing = ShadowMatchPdfGenerator::shareHeadToHeadPdf(m_result, saver, today);
    co_await std::move(sharing);
}
