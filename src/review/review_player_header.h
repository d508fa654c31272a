#pragma once

#include "data/player.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The overview's header of a review: who shot the session ("Guest Player" when nobody is known),
// the category and event line, and the photo. Fixed for the life of the review.
class ReviewPlayerHeader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the session review's state")

    Q_PROPERTY(bool hasPlayer READ hasPlayer CONSTANT)
    Q_PROPERTY(bool isMale READ isMale CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString line READ line CONSTANT)
    Q_PROPERTY(QUrl photo READ photo CONSTANT)

public:
    ReviewPlayerHeader(const std::optional<Player> &player, QObject *parent = nullptr);

    bool hasPlayer() const { return m_player.has_value(); }
    bool isMale() const { return !m_player || m_player->isMale; }
    QString name() const;
    QString line() const;
    QUrl photo() const;

private:
    std::optional<Player> m_player;
};
