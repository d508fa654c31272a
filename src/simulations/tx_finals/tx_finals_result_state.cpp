/*
 * Turns a finished final's result into the texts, colours and table rows that its result screen
 * binds to. The constructor takes over the result and builds the standings rows once; the getters
 * then derive their values from the same stored m_result, which this code does not change
 * afterwards. Medal words and colours for both the board and the shooter's own placement come from
 * the two helpers below, so the two agree. Exporting hands the same stored result to the PDF
 * generator.
 */
#include "simulations/tx_finals/tx_finals_result_state.h"

#include "core/text_format.h"
#include "simulations/tx_finals/tx_finals_pdf_generator.h"

namespace {

QColor medalColor(int rank)
{
    switch (rank) {
    case 1:
        return TXFinalsResultState::kGold;
    case 2:
        return TXFinalsResultState::kSilver;
    case 3:
        return TXFinalsResultState::kBronze;
    default:
        return TXFinalsResultState::kFinalist;
    }
}

QString medalWord(int rank)
{
    switch (rank) {
    case 1:
        return QStringLiteral("GOLD");
    case 2:
        return QStringLiteral("SILVER");
    case 3:
        return QStringLiteral("BRONZE");
    default:
        return {};
    }
}

} // namespace

TXFinalsResultState::TXFinalsResultState(TXFinalsResult result, PdfSaver &saver, Clock &clock, QObject *parent)
    : SimulationResultState(saver, clock, QStringLiteral("TXFinals"), QStringLiteral("VO Doridu"), parent),
      m_result(std::move(result)),
      m_standings(new SimulationRowsModel({"rank", "nation", "name", "total", "status", "statusColor", "rowColor", "isUser",
                                           "isEliminated"},
                                          this))
{
    QList<QVariantMap> rows;
    // Rows are read from m_result, because the constructor's `result` argument has already been
    // moved from.
    for (const TXFinalsStanding &s : m_result.standings) {
        // The order of the tests is the precedence: the shooter's row is gold even after
        // elimination, and an eliminated finalist is grey whatever its rank.
        const QColor rowColor = s.isUser ? kGold : s.isEliminated ? kEliminated : medalColor(s.rank);
        QString status;
        QColor statusColor = kEliminated;
        // Elimination is tested before rank, so someone put out never gets a medal word even when
        // their total ranks in the top three. A row still in but below third keeps an empty
        // status.
        if (s.isEliminated) {
            if (s.eliminatedRound)
                status = QStringLiteral("Elim Rd%1").arg(*s.eliminatedRound);
        } else if (s.rank >= 1 && s.rank <= 3) {
            status = medalWord(s.rank);
            statusColor = medalColor(s.rank);
        }
        rows << QVariantMap{{"rank", QString::number(s.rank)},
                            {"nation", s.nation},
                            {"name", s.name},
                            {"total", fixedText(s.total, 1)},
                            {"status", status},
                            {"statusColor", statusColor},
                            {"rowColor", rowColor},
                            {"isUser", s.isUser},
                            {"isEliminated", s.isEliminated}};
    }
    m_standings->setRows(rows);
}

QString TXFinalsResultState::widestNation() const
{
    // Length is counted in characters; the first of equally long names wins, and empty standings
    // give an empty string.
    QString widest;
    for (const TXFinalsStanding &s : m_result.standings)
        if (s.nation.size() > widest.size())
            widest = s.nation;
    return widest;
}

QString TXFinalsResultState::eventLine() const { return QStringLiteral("VO Doridu  \u2022  ") + m_result.eventName(); }

QString TXFinalsResultState::competitionLine() const { return m_result.competitionName + QStringLiteral(" \u2014 ") + m_result.city; }

QString TXFinalsResultState::userTotal() const { return fixedText(m_result.userTotal, 1); }

QString TXFinalsResultState::placementText() const
{
    // The fixed suffix fits because the places below the podium in a final of eight are 4 to 8.
    return medal() ? medalWord(m_result.placement) : QString::number(m_result.placement) + QStringLiteral("th");
}

QColor TXFinalsResultState::placementColor() const { return medal() ? medalColor(m_result.placement) : kPlaced; }

QCoro::Task<> TXFinalsResultState::shareReport(PdfSaver &saver, QDate today)
{
    // The report is awaited, so this task ends only when the sharing has.
    auto sharing = TXFinalsPdfGenerator::shareTXFinalsPdf(m_result, saver, today);
    co_await std::move(sharing);
}
