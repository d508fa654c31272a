#pragma once

#include "data/player.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class Clock;

// The texts the profile shows of its player: the header, the statistics and the personal data.
// They all come from one read of the player and change together when the player is read again.
class ProfileDetails : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the player profile's state")

    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(bool isMale READ isMale NOTIFY changed)
    Q_PROPERTY(QString categoryLine READ categoryLine NOTIFY changed)
    Q_PROPERTY(QString totalSessions READ totalSessions NOTIFY changed)
    Q_PROPERTY(QString bestScore READ bestScore NOTIFY changed)
    Q_PROPERTY(QString averageScore READ averageScore NOTIFY changed)
    Q_PROPERTY(QString trainingTime READ trainingTime NOTIFY changed)
    Q_PROPERTY(QString dateOfBirth READ dateOfBirth NOTIFY changed)
    Q_PROPERTY(QString age READ age NOTIFY changed)
    Q_PROPERTY(QString gender READ gender NOTIFY changed)
    Q_PROPERTY(QString mobile READ mobile NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(QString club READ club NOTIFY changed)
    Q_PROPERTY(QString location READ location NOTIFY changed)
    Q_PROPERTY(bool showAddContact READ showAddContact NOTIFY changed)
    // The stored values the contact dialog starts from (empty where there is none).
    Q_PROPERTY(QStringList contactValues READ contactValues NOTIFY changed)

public:
    ProfileDetails(const Player &player, Clock &clock, QObject *parent = nullptr);

    void setPlayer(const Player &player);

    QString name() const { return m_player.name; }
    bool isMale() const { return m_player.isMale; }
    QString categoryLine() const;
    QString totalSessions() const;
    QString bestScore() const;
    QString averageScore() const;
    QString trainingTime() const;
    QString dateOfBirth() const;
    QString age() const;
    QString gender() const;
    QString mobile() const;
    QString email() const;
    QString club() const;
    QString location() const;
    bool showAddContact() const;
    QStringList contactValues() const;

signals:
    void changed();

private:
    Player m_player;
    Clock &m_clock;
};
