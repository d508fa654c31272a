#pragma once

#include "data/shot.h"
#include "target/statistic_lines_model.h"

#include <QAbstractListModel>
#include <QPointF>
#include <QColor>
#include <QtQml/qqmlregistration.h>

// The shot details column beside the live target: one row per shot of the page on show (number,
// scores or the spread so far, direction, focus) and the statistics over the same shots. The
// texts, colours and the lines of the statistics are decided here.
class ShotDetailsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the live target display")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // The scores of the shots; off (faces without rings), the spread of the group so far in their
    // place, and the statistics of the group alone.
    Q_PROPERTY(bool showScores READ showScores NOTIFY showScoresChanged)
    Q_PROPERTY(bool showFocus READ showFocus NOTIFY showFocusChanged)
    Q_PROPERTY(bool isPhone READ isPhone NOTIFY isPhoneChanged)
    // The statistics' lines, changed in place as shots come.
    Q_PROPERTY(StatisticLinesModel *statistics READ statisticLines CONSTANT)

public:
    enum Role {
        NumberRole = Qt::UserRole + 1,
        DecimalTextRole,
        DecimalBoldRole,
        IntegerTextRole,
        SpreadTextRole,
        DirectionRole, // degrees, clockwise on screen from pointing right
        FocusTextRole,
        FocusColorRole,
        OddRole,
    };

    explicit ShotDetailsModel(QObject *parent = nullptr);

    void setShots(const QList<Shot> &shots);
    void setShowScores(bool on);
    void setShowFocus(bool on);
    void setPhone(bool phone);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool showScores() const { return m_showScores; }
    bool showFocus() const { return m_showFocus; }
    bool isPhone() const { return m_phone; }
    StatisticLinesModel *statisticLines() { return &m_statistics; }
    const QList<StatisticLinesModel::Line> &statistics() const { return m_statistics.lines(); }

    static QColor focusColour(std::optional<double> level);
    // The largest distance between any two of the first k + 1 shots, for every k: `kept` holds
    // those of the first shots that did not change, the rest follow. A new shot is measured
    // against the corners of the group before it (the farthest shot is always one of them), so a
    // shot costs the group's outline, not a pass over every shot before it.
    static QList<double> spreads(const QList<Shot> &shots, QList<double> kept = {});

signals:
    void countChanged();
    void showScoresChanged();
    void showFocusChanged();
    void isPhoneChanged();

private:
    // spreads(), the outline of the kept shots in `corners` when `cornersOfKept`; `corners` ends
    // as the outline of every shot.
    static QList<double> extendSpreads(const QList<Shot> &shots, QList<double> kept, QList<QPointF> &corners,
                                       bool cornersOfKept = false);
    // The sums of the statistics over m_shots, the first `kept` of which were summed already.
    void updateSums(qsizetype kept);
    void updateStatistics();

    // What the statistics add up over the shots, kept as shots come: a new shot adds itself.
    struct Sums
    {
        double x = 0;
        double y = 0;
        int score = 0;
        qint64 tenths = 0; // of the decimal scores (DecimalTotal)
        double focus = 0;
        int focused = 0;
    };

    QList<Shot> m_shots;
    Sums m_sums; // over m_shots
    QList<QPointF> m_points; // the shots' places, in order (the mean radius' pass)
    QList<double> m_spreads; // spreads(m_shots)
    QList<QPointF> m_corners; // the outline of m_shots (extendSpreads)
    bool m_showScores = true;
    bool m_showFocus = false;
    bool m_phone = false;
    StatisticLinesModel m_statistics;
};
