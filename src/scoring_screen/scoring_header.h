#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "scoring_screen/programme_modes.h"
#include "scoring_screen/screen_context.h"

// The scoring header at the top of the score column: the display switches, the follow-through
// switch, who shoots and how far the match has come, and the match's key figure (the running
// total, or the figure of the programme that runs). Every value is derived here from the screen's
// context views (filed shots, clock, link, player, modes, programme); the view binds them and
// hands the switches back.
class ScoringHeader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    // The Decimal/Integer and Totals switches, where the mode has them.
    Q_PROPERTY(bool showScoreSwitches READ showScoreSwitches CONSTANT)
    Q_PROPERTY(bool useDecimal READ useDecimal NOTIFY useDecimalChanged)
    Q_PROPERTY(QString decimalLabel READ decimalLabel NOTIFY useDecimalChanged)
    Q_PROPERTY(bool followThroughVisible READ followThroughVisible NOTIFY followThroughChanged)
    Q_PROPERTY(bool followThroughOn READ followThroughOn NOTIFY followThroughChanged)
    Q_PROPERTY(QString followThroughLabel READ followThroughLabel NOTIFY followThroughChanged)
    Q_PROPERTY(bool hasPlayer READ hasPlayer CONSTANT)
    Q_PROPERTY(QString nameText READ nameText CONSTANT)
    Q_PROPERTY(bool shotsVisible READ shotsVisible CONSTANT)
    Q_PROPERTY(QString shotsText READ shotsText NOTIFY shotsTextChanged)
    // The score block; these change together.
    Q_PROPERTY(QString scoreLine READ scoreLine NOTIFY scoreChanged)
    Q_PROPERTY(Tone scoreTone READ scoreTone NOTIFY scoreChanged)
    Q_PROPERTY(bool compactScoreLine READ compactScoreLine NOTIFY scoreChanged)
    Q_PROPERTY(QString scoreCaption READ scoreCaption NOTIFY scoreChanged)
    Q_PROPERTY(Tone captionTone READ captionTone NOTIFY scoreChanged)
    Q_PROPERTY(bool captionBold READ captionBold NOTIFY scoreChanged)
    // The programme's badge under the name, while the programme shows one.
    Q_PROPERTY(bool badgeVisible READ badgeVisible NOTIFY badgeChanged)
    // The running programme: its header badge and the state the badge shows.
    Q_PROPERTY(ProgrammeModes *programme READ programme CONSTANT)

public:
    // The colour a text takes: the palette's own, or a colour that carries meaning.
    enum class Tone { Primary, Secondary, Good, Bad, Warning };
    Q_ENUM(Tone)

    explicit ScoringHeader(const ScreenContext &context, QObject *parent = nullptr);

    bool showScoreSwitches() const;
    bool useDecimal() const;
    QString decimalLabel() const;
    Q_INVOKABLE void setUseDecimal(bool on);
    bool followThroughVisible() const { return m_view.followThroughVisible; }
    bool followThroughOn() const { return m_view.followThroughOn; }
    QString followThroughLabel() const { return m_view.followThroughLabel; }
    // Sends the target's follow-through setting and saves it in the player's profile.
    Q_INVOKABLE void setFollowThrough(bool on);
    bool hasPlayer() const;
    QString nameText() const;
    bool shotsVisible() const;
    QString shotsText() const;
    QString scoreLine() const { return m_view.scoreLine; }
    Tone scoreTone() const { return m_view.scoreTone; }
    bool compactScoreLine() const { return m_view.compactScoreLine; }
    QString scoreCaption() const { return m_view.scoreCaption; }
    Tone captionTone() const { return m_view.captionTone; }
    bool captionBold() const { return m_view.captionBold; }
    bool badgeVisible() const { return m_view.badgeVisible; }
    ProgrammeModes *programme() const { return &m_c.programme; }

signals:
    void useDecimalChanged();
    void followThroughChanged();
    void shotsTextChanged();
    void scoreChanged();
    void badgeChanged();

private:
    struct View
    {
        bool followThroughVisible = false;
        bool followThroughOn = false;
        QString followThroughLabel;
        QString scoreLine;
        Tone scoreTone = Tone::Primary;
        bool compactScoreLine = false;
        QString scoreCaption;
        Tone captionTone = Tone::Secondary;
        bool captionBold = false;
        bool badgeVisible = false;
    };

    View computeView() const;
    void computeScore(View &view) const;
    void publish();

    ScreenContext m_c;
    View m_view;
};
