#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ShadowMatchService;

// What the duel's gap bar shows for two running totals.
struct ShadowMatchGap
{
    enum class Status { tied, ahead, behind };

    QString userText;     // "95.3", or "95" under integer scoring
    QString opponentText;
    Status status = Status::tied;
    QString statusText;   // "= TIED", "▲ 2.2 ahead", "▼ 5 behind"
    double fraction = 0;  // share of the leader's half that the fill takes: |gap| / 20, at most 1

    static ShadowMatchGap of(double userTotal, double opponentTotal, bool integerScoring);
};

// The gap bar's state on the scoring screen: follows the duel's running totals.
class ShadowMatchGapState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the duel")
    Q_PROPERTY(QString userText READ userText NOTIFY changed)
    Q_PROPERTY(QString opponentText READ opponentText NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(bool ahead READ ahead NOTIFY changed)
    Q_PROPERTY(bool tied READ tied NOTIFY changed)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    explicit ShadowMatchGapState(ShadowMatchService &service, QObject *parent = nullptr);

    QString userText() const { return m_gap.userText; }
    QString opponentText() const { return m_gap.opponentText; }
    QString statusText() const { return m_gap.statusText; }
    QColor statusColor() const;
    bool ahead() const { return m_gap.status == ShadowMatchGap::Status::ahead; }
    bool tied() const { return m_gap.status == ShadowMatchGap::Status::tied; }
    double fraction() const { return m_gap.fraction; }
    // While the duel runs.
    bool shown() const;

signals:
    // The totals moved (the values always change together).
    void changed();
    void shownChanged();

private:
    void refresh();

    ShadowMatchService &m_service;
    ShadowMatchGap m_gap;
};
