#pragma once

#include "simulations/shared/simulation_result_state.h"
#include "simulations/shared/simulation_rows_model.h"
#include "simulations/tx_finals/tx_finals_service.h"

#include <QColor>

// The result screen of a finished recorded final: the shooter's placement and total, and the
// final standings as a finals results board, with the report's export.
class TXFinalsResultState : public SimulationResultState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its simulation's registration")
    Q_PROPERTY(QString eventLine READ eventLine CONSTANT)
    Q_PROPERTY(QString competitionLine READ competitionLine CONSTANT)
    Q_PROPERTY(QString userTotal READ userTotal CONSTANT)
    Q_PROPERTY(QString userName READ userName CONSTANT)
    Q_PROPERTY(QString placementText READ placementText CONSTANT)
    Q_PROPERTY(bool medal READ medal CONSTANT)
    Q_PROPERTY(QColor placementColor READ placementColor CONSTANT)
    Q_PROPERTY(QString medalText READ medalText CONSTANT)
    // The "Placement" card: gold on the podium, blue below it.
    Q_PROPERTY(QColor placementCardColor READ placementCardColor CONSTANT)
    Q_PROPERTY(QString fieldSize READ fieldSize CONSTANT)
    // rank, nation, name, total, status, statusColor, rowColor, isUser, isEliminated
    Q_PROPERTY(SimulationRowsModel *standings READ standings CONSTANT)
    // The longest nation of the standings (a finalist's code, or the player's country): the view
    // sizes the nation column so that none is cut.
    Q_PROPERTY(QString widestNation READ widestNation CONSTANT)

public:
    static inline const QColor kGold{0xFB, 0xBF, 0x24};
    static inline const QColor kSilver{0xC0, 0xC0, 0xC0};
    static inline const QColor kBronze{0xCD, 0x7F, 0x32};
    static inline const QColor kPlaced{0x3B, 0x82, 0xF6};
    // A slate still legible (4.5:1) as text on the board's dark ground, below the finalists'.
    static inline const QColor kEliminated{0x7A, 0x8A, 0xA0};
    static inline const QColor kFinalist{0x94, 0xA3, 0xB8};

    TXFinalsResultState(TXFinalsResult result, PdfSaver &saver, Clock &clock, QObject *parent = nullptr);

    const TXFinalsResult &result() const { return m_result; }
    // "VO Doridu  •  10m Air Rifle"
    QString eventLine() const;
    // "<competition> — <city>"
    QString competitionLine() const;
    QString userTotal() const;
    QString userName() const { return m_result.userName; }
    // "GOLD", "SILVER", "BRONZE", else "4th".
    QString placementText() const;
    bool medal() const { return m_result.placement >= 1 && m_result.placement <= 3; }
    QColor placementColor() const;
    QString medalText() const { return m_result.medalText(); }
    QColor placementCardColor() const { return medal() ? kGold : kPlaced; }
    QString fieldSize() const { return QString::number(m_result.standings.size()); }
    SimulationRowsModel *standings() const { return m_standings; }
    QString widestNation() const;

protected:
    QCoro::Task<> shareReport(PdfSaver &saver, QDate today) override;

private:
    TXFinalsResult m_result;
    SimulationRowsModel *m_standings;
};
