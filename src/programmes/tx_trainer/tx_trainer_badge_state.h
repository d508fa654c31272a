#pragma once

#include "data/tx_trainer_records.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class TXTrainerService;

// What the badge shows of one progress record: the stage in capitals on its colour, and the
// streak over the stage's requirement (not capped: 12/10 at champion), lit while it is 1 or more.
struct TXTrainerBadgeView
{
    QString stageText;
    QColor stageColor;
    QString streakText;
    bool streakActive = false;

    bool operator==(const TXTrainerBadgeView &) const = default;

    static TXTrainerBadgeView of(const TXTrainerProgress &progress);
};

// The scoring header's TX Trainer badge: shown while the service holds a progress record, and
// following it as the service replaces it.
class TXTrainerBadgeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the TX Trainer programme")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString stageText READ stageText NOTIFY changed)
    Q_PROPERTY(QColor stageColor READ stageColor NOTIFY changed)
    Q_PROPERTY(QString streakText READ streakText NOTIFY changed)
    Q_PROPERTY(bool streakActive READ streakActive NOTIFY changed)

public:
    explicit TXTrainerBadgeState(TXTrainerService *service, QObject *parent = nullptr);

    bool shown() const { return m_view.has_value(); }
    QString stageText() const { return m_view ? m_view->stageText : QString(); }
    QColor stageColor() const { return m_view ? m_view->stageColor : QColor(); }
    QString streakText() const { return m_view ? m_view->streakText : QString(); }
    bool streakActive() const { return m_view && m_view->streakActive; }

signals:
    void changed();

private:
    void refresh();

    TXTrainerService *m_service;
    std::optional<TXTrainerBadgeView> m_view;
};
