#pragma once

#include "data/enums.h"
#include "data/shot.h"
#include "match/programme.h"
#include "target/cell_marking.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the scoring screen shows of the session's programme beside its panel and overlays, as the
// programme publishes it (ProgrammeModes::setDisplay): the header's score block and badge, and how
// the score sheet marks the shots. The default is an ordinary match's: the running total in the
// score form shown, scores in the grid, ringed faces, series totals.
struct ProgrammeDisplay
{
    // The colour a header text takes: the palette's own, or one that carries meaning.
    enum class Tone { plain, good, bad, warning };

    // The header's large line in place of the running total (none: the total), its tone, and
    // whether it is set smaller to fit.
    std::optional<QString> scoreLine;
    Tone scoreTone = Tone::plain;
    bool compactScoreLine = false;
    // Shot by shot: the large line shows the last shot with one decimal place, good at or above
    // this value and bad below; `scoreLine` before the first shot.
    std::optional<double> lastShotThreshold;
    // The caption under it in place of the score form's name ("Decimal", "Integer"); in the
    // whole-number form `integerCaption` when one is given.
    std::optional<QString> caption;
    std::optional<QString> integerCaption;
    Tone captionTone = Tone::plain;
    bool captionBold = false;
    // A view under the player's name in the header, given the programme's state as `programme`
    // (empty: none).
    QUrl headerBadge;
    // How the series grid's cells show the shots.
    CellMarking cells;
    // The faces with their rings and the shot column with the scores; off, the faces show the
    // shots alone and the column the spread of their group.
    bool rings = true;
    // The series' totals in the grid (with the shooter's Totals switch).
    bool seriesTotals = true;

    bool operator==(const ProgrammeDisplay &) const = default;
};

// The scoring screen's side of the session's programme, as the views and the screen's parts read
// it (the screen state's `programme`): the mode it was registered for (none in a plain match), its
// state object, its panel and its overlays over the screen, and what it publishes for the header
// and the score sheet. Nothing here is any one programme's: each publishes through these slots.
class ProgrammeModes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    // The active programme's state object, its panel (a QML file) and its overlays (QML files over
    // the whole screen), each given the state as `programme`; null and empty when none.
    Q_PROPERTY(QObject *state READ state NOTIFY modeChanged)
    Q_PROPERTY(QUrl panel READ panel NOTIFY modeChanged)
    Q_PROPERTY(QVariantList overlays READ overlayViews NOTIFY modeChanged)
    // The programme's badge in the scoring header, under the player's name; empty when none.
    Q_PROPERTY(QUrl headerBadge READ headerBadge NOTIFY displayChanged)

public:
    using QObject::QObject;

    // The session's programme: the mode it was registered for, its state, panel and overlays.
    void setActive(std::optional<MatchMode> kind, const Programme &programme);
    // The kind of the active programme, if any.
    std::optional<MatchMode> activeMode() const { return m_mode; }
    QObject *state() const { return m_state; }
    QUrl panel() const { return m_panel; }
    QList<QUrl> overlays() const { return m_overlays; }
    // The overlays as a list the views' Repeater takes.
    QVariantList overlayViews() const;
    QUrl headerBadge() const { return m_display.headerBadge; }

    // What the programme shows in the header and on the score sheet.
    const ProgrammeDisplay &display() const { return m_display; }
    void setDisplay(const ProgrammeDisplay &display);

    // An opponent's revealed shots, one list per series page, drawn over the shooter's on the
    // target pages (the duel); none in every other programme.
    const std::optional<QList<QList<Shot>>> &opponentShotsBySeries() const { return m_opponentShots; }
    void setOpponentShotsBySeries(const std::optional<QList<QList<Shot>>> &shots);
    // The target pages move to the first series page (the duel's first reveal).
    void requestFirstSeriesPage() { emit firstSeriesPageRequested(); }
    // The programme's result for the views (a simulation's result screen in the scoring screen's
    // place, or a certificate over it): `resultReady` follows from the event loop, once the
    // programme's moment has returned to the match flow.
    void showResult(const QVariant &result);
    // The one way out of a programme's match, once its result has been read: the screen saves,
    // lets go of the target and closes, uncovering the screen it was opened over (the academy).
    void leaveScreen() { emit leaveRequested(); }

signals:
    void modeChanged();
    void displayChanged();
    void opponentShotsChanged();
    void firstSeriesPageRequested();
    // A programme's result (a value its screen reads), for the view that opens that screen.
    void resultReady(const QVariant &result);
    // The programme asks the screen to close (leaveScreen).
    void leaveRequested();

private:
    std::optional<MatchMode> m_mode;
    QObject *m_state = nullptr;
    QUrl m_panel;
    QList<QUrl> m_overlays;
    ProgrammeDisplay m_display;
    std::optional<QList<QList<Shot>>> m_opponentShots;
};
