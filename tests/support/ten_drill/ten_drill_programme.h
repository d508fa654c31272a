#pragma once

#include "match/programme.h"

#include <QObject>
#include <QString>

class ProgrammeModes;
class ProgrammeRegistry;

// What the ten drill shows: the tens among the match shots so far, and its banner once the drill
// is done.
class TenDrillState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int tens READ tens NOTIFY changed)
    Q_PROPERTY(bool done READ done NOTIFY changed)
    Q_PROPERTY(QString banner READ banner NOTIFY changed)

public:
    using QObject::QObject;
    int tens() const { return m_tens; }
    int shots() const { return m_shots; }
    bool done() const { return m_shots >= kShots; }
    QString banner() const;
    void count(bool ten);

    static constexpr int kShots = 5;

signals:
    void changed();

private:
    int m_tens = 0;
    int m_shots = 0;
};

// A programme of the tests, kept apart from the product: five match shots, each a ten or not.
// It reaches the scoring screen only through the programme's slots: the header's line ("Tens: 2 /
// 3") and caption, the grid's discs (green from 10.0), and a banner over the screen once done.
class TenDrillProgramme final : public Programme
{
public:
    explicit TenDrillProgramme(ProgrammeModes &screen);

    QCoro::Task<> matchShotFiled(Shot shot, bool isVirtualShot) override;
    QObject *state() const override { return m_state.get(); }
    QList<QUrl> overlays() const override;

private:
    void publish();

    ProgrammeModes &m_screen;
    std::unique_ptr<TenDrillState> m_state = std::make_unique<TenDrillState>();
};

// Registers the ten drill for practice sessions.
void addTenDrillProgramme(ProgrammeRegistry &registry);
