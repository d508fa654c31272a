#pragma once

#include "simulations/shared/ranking.h"
#include "simulations/shared/simulation_result_state.h"
#include "simulations/shared/simulation_rows_model.h"

#include <QColor>

// What the two ranking simulations' result screens show (Zuda Ra's tier ranking, Vozuzaveduve
// Voz's championship leaderboard), laid out by one view: a header with the shooter's total and
// rank badge, the ranking table with six series columns (a line across it where a finals cut
// falls), three figure cards, the report and "Back to Academy".
class RankingResultState : public SimulationResultState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the ranking result screens' states")
    // A small dimmed line above the title (empty: none).
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    // The title in a chip (Zuda Ra) or as a bold line (Vozuzaveduve Voz).
    Q_PROPERTY(bool titleChip READ titleChip CONSTANT)
    Q_PROPERTY(QString userTotal READ userTotal CONSTANT)
    Q_PROPERTY(QString userName READ userName CONSTANT)
    Q_PROPERTY(QString rankText READ rankText CONSTANT)
    Q_PROPERTY(QString fieldText READ fieldText CONSTANT)
    Q_PROPERTY(QColor badgeColor READ badgeColor CONSTANT)
    Q_PROPERTY(QColor headerTop READ headerTop CONSTANT)
    Q_PROPERTY(QColor headerBottom READ headerBottom CONSTANT)
    // "FINALS QUALIFIED" under the header.
    Q_PROPERTY(bool finalsQualified READ finalsQualified CONSTANT)
    // The narrow last column with "Q" for the qualifiers.
    Q_PROPERTY(bool qualifierColumn READ qualifierColumn CONSTANT)
    // isCut (the finals cut line), rank, nation, name, series (six texts), total, qualifier,
    // isUser, strong (bold rank and total), textColor
    Q_PROPERTY(SimulationRowsModel *rows READ rows CONSTANT)
    // The longest text of the table's rank, nation, series and total columns ("21", "NOR" or a
    // player's country, "106.4", "634.4-45x"): the view sizes those columns so that none is cut.
    Q_PROPERTY(QString widestRank READ widestRank CONSTANT)
    Q_PROPERTY(QString widestNation READ widestNation CONSTANT)
    Q_PROPERTY(QString widestSeries READ widestSeries CONSTANT)
    Q_PROPERTY(QString widestTotal READ widestTotal CONSTANT)
    // The row the list opens at (at its top); 0 opens it at the top.
    Q_PROPERTY(int initialRow READ initialRow CONSTANT)
    // value, label, iconName, tint
    Q_PROPERTY(SimulationRowsModel *stats READ stats CONSTANT)

public:
    static inline const QColor kGold{0xFB, 0xBF, 0x24};
    static inline const QColor kGreen{0x22, 0xC5, 0x5E};
    static inline const QColor kBlue{0x3B, 0x82, 0xF6};
    static inline const QColor kAmber{0xF5, 0x9E, 0x0B};
    static inline const QColor kRed{0xEF, 0x44, 0x44};
    static inline const QColor kGrey{0x94, 0xA3, 0xB8};
    static inline const QColor kWhite{0xFF, 0xFF, 0xFF};

    QString caption() const { return m_caption; }
    QString title() const { return m_title; }
    bool titleChip() const { return m_titleChip; }
    QString userTotal() const { return m_userTotal; }
    QString userName() const { return m_userName; }
    QString rankText() const { return QStringLiteral("#%1").arg(m_rank); }
    QString fieldText() const { return QStringLiteral("of %1").arg(m_field); }
    QColor badgeColor() const { return m_badgeColor; }
    QColor headerTop() const { return m_headerTop; }
    QColor headerBottom() const { return m_headerBottom; }
    bool finalsQualified() const { return m_finalsQualified; }
    bool qualifierColumn() const { return m_qualifierColumn; }
    SimulationRowsModel *rows() const { return m_rows; }
    QString widestRank() const { return m_widest.rank; }
    QString widestNation() const { return m_widest.nation; }
    QString widestSeries() const { return m_widest.series; }
    QString widestTotal() const { return m_widest.total; }
    int initialRow() const { return m_initialRow; }
    SimulationRowsModel *stats() const { return m_stats; }

    // The share of the field strictly below `userTotal` (the shooter not counted), "75.0%";
    // "100.0%" when there is no one else.
    static QString beatenText(const QList<RankingEntry> &entries, double userTotal);
    // The row the list opens at for the shooter's row `index`: 5 rows above it once it stands
    // beyond the eleventh row, so that it shows about six rows from the top.
    static int initialRowFor(int index) { return index > 10 ? index - 5 : 0; }

protected:
    using SimulationResultState::SimulationResultState;

    struct Header
    {
        QString caption;
        QString title;
        bool titleChip = false;
        QString userTotal;
        QString userName;
        int rank = 0;
        int field = 0;
        QColor badgeColor;
        QColor headerTop;
        QColor headerBottom;
        bool finalsQualified = false;
        bool qualifierColumn = false;
    };
    struct Stat
    {
        QString value;
        QString label;
        QString iconName;
        QColor tint;
    };
    void setHeader(Header header);
    void setStats(const QList<Stat> &stats);
    // The ranked entries in order; a cut line before row `cutBefore` (none when negative). The
    // series print through `seriesText`.
    void setEntries(const QList<RankingEntry> &entries, int cutBefore, const std::function<QString(double)> &seriesText,
                    const std::function<QColor(const RankingEntry &)> &textColor,
                    const std::function<bool(const RankingEntry &)> &qualifies);

private:
    QString m_caption;
    QString m_title;
    bool m_titleChip = false;
    QString m_userTotal;
    QString m_userName;
    int m_rank = 0;
    int m_field = 0;
    QColor m_badgeColor;
    QColor m_headerTop;
    QColor m_headerBottom;
    bool m_finalsQualified = false;
    bool m_qualifierColumn = false;
    int m_initialRow = 0;
    struct Widest
    {
        QString rank;
        QString nation;
        QString series;
        QString total;
    } m_widest;
    SimulationRowsModel *m_rows = new SimulationRowsModel(
        {"isCut", "rank", "nation", "name", "series", "total", "qualifier", "isUser", "strong", "textColor"}, this);
    SimulationRowsModel *m_stats = new SimulationRowsModel({"value", "label", "iconName", "tint"}, this);
};
