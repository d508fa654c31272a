#pragma once

#include "data/enums.h"
#include "data/shot.h"

#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class SettingsService;
class TimerHandle;

// The scoring screen's three views and the moves between them:
//   normal      --Focus tap / shot in the match phase-->            bars hidden
//   bars hidden --Full tap / F11-->                                  fullscreen
//   bars hidden --swipe down / battery warning / series change-->   normal
//   fullscreen  --Exit tap / F11 / Escape-->                         normal (shot column unfolded)
//   fullscreen  --double tap on the target area-->                   bars hidden (or normal when
//                                                                     a battery warning showed them)
//   either      --the link drops-->                                   normal (the app bar shows the lost link)
// Fullscreen also puts the window itself into full-screen. It also holds the first-hide hint,
// the fullscreen shot-info panel (shown 10 s after each shot, dragged and remembered) and the
// focus-cycle button's dragged place.
class ScreenViews : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    Q_PROPERTY(View view READ view NOTIFY viewChanged)
    Q_PROPERTY(bool barsHidden READ barsHidden NOTIFY viewChanged)
    Q_PROPERTY(bool isFullscreen READ isFullscreen NOTIFY viewChanged)
    Q_PROPERTY(bool shotColumnCollapsed READ shotColumnCollapsed NOTIFY shotColumnCollapsedChanged)
    Q_PROPERTY(QString focusLabel READ focusLabel NOTIFY viewChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY hintTextChanged)
    Q_PROPERTY(bool showFullscreenShotInfo READ showFullscreenShotInfo NOTIFY showFullscreenShotInfoChanged)
    Q_PROPERTY(QPointF fullscreenShotInfoPosition READ fullscreenShotInfoPosition NOTIFY fullscreenShotInfoPositionChanged)
    Q_PROPERTY(double focusButtonRight READ focusButtonRight NOTIFY focusButtonChanged)
    Q_PROPERTY(double focusButtonBottom READ focusButtonBottom NOTIFY focusButtonChanged)
    // The fullscreen panel's "S<series> #<shot>" and score of the last shot (empty before one).
    Q_PROPERTY(QString fullscreenShotHead READ fullscreenShotHead NOTIFY fullscreenShotTextChanged)
    Q_PROPERTY(QString fullscreenShotScore READ fullscreenShotScore NOTIFY fullscreenShotTextChanged)
    // The fullscreen view's time badge, HH:MM:SS.
    Q_PROPERTY(QString timeBadgeText READ timeBadgeText NOTIFY timeBadgeTextChanged)

public:
    enum class View { Normal, BarsHidden, Fullscreen };
    Q_ENUM(View)

    static constexpr int kSeriesChangeShowMs = 3000;
    static constexpr int kHintMs = 4000;
    static constexpr int kShotInfoMs = 10'000;
    static constexpr double kPanelWidth = 120;
    static constexpr double kPanelHeight = 100;
    static constexpr double kFocusButtonWidth = 80;
    static constexpr double kFocusButtonHeight = 40;

    explicit ScreenViews(SettingsService *settings, QObject *parent = nullptr);
    ~ScreenViews() override;

    View view() const;
    bool barsHidden() const { return m_barsHidden; }
    bool isFullscreen() const { return m_isFullscreen; }
    bool shotColumnCollapsed() const { return m_shotColumnCollapsed; }
    // "Focus", "Full" or "Exit": where the button takes the screen.
    QString focusLabel() const;
    // The first-hide hint while it shows, else empty.
    QString hintText() const { return m_hintText; }
    bool showFullscreenShotInfo() const { return m_showFullscreenShotInfo; }
    QPointF fullscreenShotInfoPosition() const { return m_panelPosition; }
    // Distances from the window's right and bottom edges; below 0 means the medium padding.
    double focusButtonRight() const { return m_focusRight; }
    double focusButtonBottom() const { return m_focusBottom; }

    QString fullscreenShotHead() const { return m_shotHead; }
    QString fullscreenShotScore() const { return m_shotScore; }
    QString timeBadgeText() const { return m_timeBadgeText; }

    // The focus-cycle button: normal -> bars hidden -> fullscreen -> normal.
    Q_INVOKABLE void cycleFocusMode();
    // F11: into fullscreen from either other view, out of it as the Exit tap.
    Q_INVOKABLE void toggleFullscreen();
    // Escape: leaves fullscreen as the Exit tap; nothing otherwise.
    Q_INVOKABLE void escape();
    // A double tap on the fullscreen target area: back to the view the bars flag gives.
    Q_INVOKABLE void leaveFullscreenByDoubleTap();
    // A vertical swipe on the immersive bar ending with this velocity (downward positive).
    Q_INVOKABLE void immersiveBarSwiped(double velocity);
    // Hides the bars (and shows the hint the first time ever); nothing when hidden already.
    void hideBars();
    // Shows the bars and drops a pending re-hide; nothing when shown already. Fullscreen stays.
    Q_INVOKABLE void showBars();
    // The link dropped: the bars come back (fullscreen is left as by its Exit, since it shows
    // nothing of the link) and a pending re-hide is dropped, so the lost link is seen on the app
    // bar. The shooter may hide them again.
    void linkLost();
    // A shot during the match phase of a match mode: folds the shot column and hides the bars.
    void shotInMatchPhase();
    // A page change to another series in a match mode: the bars show for 3 s, then hide again
    // when the match phase still runs.
    void seriesChangedInMatch();
    void setInMatchPhase(bool inMatchPhase) { m_inMatchPhase = inMatchPhase; }
    Q_INVOKABLE void setShotColumnCollapsed(bool collapsed);

    // After each shot shown while in fullscreen: the panel shows for 10 s, restarted by each shot.
    void shotShown();
    // While the ordinary shot card is dragged the panel does not hide.
    void setShotCardDragging(bool dragging) { m_shotCardDragging = dragging; }

    // The window the views fill (logical pixels); the panel and the button stay inside it.
    Q_INVOKABLE void setWindowSize(double width, double height);
    Q_INVOKABLE void dragFullscreenShotInfo(double dx, double dy);
    // Saves the panel's place under its two settings keys.
    Q_INVOKABLE void endFullscreenShotInfoDrag();
    // `padding` is the medium padding that stands for a value below 0.
    Q_INVOKABLE void dragFocusButton(double dx, double dy, double padding);

    // HH:MM:SS of whole seconds; hours of 100 or more keep all their digits.
    Q_INVOKABLE static QString formatTimeFullscreen(qint64 seconds);
    // The badge counts down (shows the remaining time) only for a count-down match; practice and
    // count-up matches show the elapsed time.
    static bool timeBadgeCountsDown(MatchMode mode, TimerMode timerMode);
    void setTimeBadgeSeconds(qint64 seconds);
    // The panel's texts: "S" + series number + " #" + shot number; the score with one decimal in
    // decimal form, else the integer score, with "*" for an inner ten.
    static QString fullscreenShotHeadText(const Shot &shot, int seriesIndex);
    static QString fullscreenShotScoreText(const Shot &shot, bool useDecimal);
    void setFullscreenShot(const Shot &shot, int seriesIndex, bool useDecimal);
    // No last shot (after a reset): the panel has nothing to show.
    void clearFullscreenShot();

signals:
    void viewChanged();
    void shotColumnCollapsedChanged();
    void hintTextChanged();
    void showFullscreenShotInfoChanged();
    void fullscreenShotInfoPositionChanged();
    void focusButtonChanged();
    void fullscreenShotTextChanged();
    void timeBadgeTextChanged();
    // The ordinary target pages are to be rebuilt on the current series (leaving fullscreen).
    void targetPagesReinitialized();
    // Fullscreen was entered: the fullscreen pages open on the current series.
    void fullscreenEntered();

private:
    void setFullscreenShotTexts(const QString &head, const QString &score);
    void setView(bool barsHidden, bool fullscreen);
    void enterFullscreen();
    void exitFullscreen();
    void showHintOnce();
    void setPanelPosition(QPointF position);
    QPointF clampPanel(QPointF position) const;

    SettingsService *m_settings;
    bool m_barsHidden = false;
    bool m_isFullscreen = false;
    bool m_shotColumnCollapsed = false;
    bool m_inMatchPhase = false;
    bool m_shotCardDragging = false;
    bool m_showFullscreenShotInfo = false;
    QString m_hintText;
    QString m_shotHead;
    QString m_shotScore;
    QString m_timeBadgeText = formatTimeFullscreen(0);
    QPointF m_panelPosition;
    double m_focusRight = -1.0;
    double m_focusBottom = -1.0;
    double m_windowWidth = 0;
    double m_windowHeight = 0;
    std::unique_ptr<TimerHandle> m_barsAutoHideTimer;
    std::unique_ptr<TimerHandle> m_hintTimer;
    std::unique_ptr<TimerHandle> m_shotInfoTimer;
};
