#pragma once

#include "data/shot.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

class SettingsService;

// Where the shot info card stands over the ordinary scoring screen: its default place, the place
// the user dragged it to (saved at the end of each drag, read once per scoring screen) and the
// window rule that keeps it inside the window at every size. The default place is the
// bottom-right corner of the target area where the card leaves the face whole there (a wide
// window), else the bottom-right corner of the panel's foot beside the Focus button (the face
// fills the target area's height, or the whole width of an upright phone), where the series end
// above it; without either area, the window's corner (at 35 % of the height on a phone-sized
// one). Until the user places it, the card keeps to its default place as the window, the areas
// and its own size change.
class ShotInfoCard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    Q_PROPERTY(QPointF position READ position NOTIFY positionChanged)
    Q_PROPERTY(double cardWidth READ cardWidth NOTIFY sizeChanged)
    Q_PROPERTY(double cardHeight READ cardHeight NOTIFY sizeChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
    // The card stands at its place in the panel's foot: the series end above it.
    Q_PROPERTY(bool inPanel READ inPanel NOTIFY positionChanged)
    Q_PROPERTY(bool hasShot READ hasShot NOTIFY shotChanged)
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY shotChanged)
    Q_PROPERTY(QString decimalText READ decimalText NOTIFY shotChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY shotChanged)
    Q_PROPERTY(int clockHour READ clockHour NOTIFY shotChanged)
    Q_PROPERTY(double arrowAngle READ arrowAngle NOTIFY shotChanged)
    Q_PROPERTY(QString readyChipText READ readyChipText NOTIFY progressChanged)
    Q_PROPERTY(QString counterText READ counterText NOTIFY progressChanged)

public:
    explicit ShotInfoCard(SettingsService *settings, QObject *parent = nullptr);

    // The card's size for placing and limiting: by the window's shorter side.
    static QSizeF cardSize(double width, double height);
    // The window rule: x within [0, W - w], y within [padding, H - h]. When the window is too
    // short for both (padding above H - h) the card keeps to the top of what is left, at
    // max(0, H - h), so the bounds never cross.
    static QPointF clampToWindow(QPointF position, QSizeF card, QSizeF window, double padding);

    QPointF position() const { return m_position; }
    double cardWidth() const { return m_card.width(); }
    double cardHeight() const { return m_card.height(); }
    bool dragging() const { return m_dragging; }
    bool inPanel() const { return m_inPanel && !m_placedByUser; }

    bool hasShot() const { return m_shot.has_value(); }
    // The integer score; under it the decimal score with "*" for an inner ten, in brackets.
    QString scoreText() const;
    QString decimalText() const;
    // "x=" and "y=" in whole millimetres (y positive downward, as stored).
    QString positionText() const;
    // The clock hour 1 to 12 of the shot's direction.
    int clockHour() const;
    // Degrees from the centre toward the shot as drawn (atan2 of y and x).
    double arrowAngle() const;
    // "Shot n/N" while no shot is on the card: the shots fired so far of the match's shots, so "Shot
    // 0/N" before a new match's first shot and the shots already fired in a resumed one.
    QString readyChipText() const;
    // "Shot n/N" in the match phase, else empty.
    QString counterText() const;

    // The last shot put on screen; none after a reset (the card shows its ready chip again).
    void showShot(const std::optional<Shot> &shot);
    // The match's shots, the ones still to fire and whether the match phase runs.
    void setProgress(int totalShots, int shotsRemaining, bool matchPhase);

    // Each build: the window, the medium padding, the area whose bottom-right corner is the
    // default place (the target area; the window when empty), the card's drawn height (taller
    // than the size rule's when its content is), the face the card keeps clear of, the panel's
    // foot it stands in when the target area has no room beside the face, and the card's drawn
    // width when it is laid out in lines (then it keeps its drawn size). The first call reads
    // the saved place; every call applies the window rule.
    Q_INVOKABLE void layout(double width, double height, double padding, const QRectF &dock = {}, double drawnHeight = 0,
                            const QRectF &face = {}, const QRectF &panelDock = {}, double drawnWidth = 0);
    Q_INVOKABLE void startDrag();
    Q_INVOKABLE void dragBy(double dx, double dy);
    // Ends the drag and saves the place under "shot_info_position_x" / "_y".
    Q_INVOKABLE void endDrag();

signals:
    void positionChanged();
    void sizeChanged();
    void draggingChanged();
    void shotChanged();
    void progressChanged();

private:
    void setPosition(QPointF position);
    QPointF defaultPlace(const QRectF &dock, const QRectF &face, const QRectF &panelDock);

    SettingsService *m_settings;
    bool m_initialized = false;
    // Saved or dragged: the card stays where the user put it.
    bool m_placedByUser = false;
    bool m_dragging = false;
    bool m_inPanel = false;
    QPointF m_position;
    QSizeF m_card;
    QSizeF m_window;
    double m_padding = 0;
    std::optional<Shot> m_shot;
    int m_totalShots = 0;
    int m_shotsRemaining = 0;
    bool m_matchPhase = false;
};
