/*
 * Works out where the shot info card stands and how large it is, and turns the last shot and the
 * match's progress into its texts. Each layout() call stores the card size, window and padding,
 * then places the card at the user's place or the default one. dragBy() moves it under the same
 * window rule, using the values layout() stored last. Once a place was read from the settings or a
 * drag has begun, the default place is no longer used. The texts are not kept but built from the
 * stored shot and counters whenever they are read.
 */
#include "scoring_screen/shot_info_card.h"

#include "core/text_format.h"
#include "data/settings_service.h"
#include "scoring_screen/log_category.h"
#include "target/clock_position_analyzer.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

ShotInfoCard::ShotInfoCard(SettingsService *settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
}

// A 1280 x 800 window takes the large rule: 0.14 * 1280 = 179.2 is cut to 160, and the height is
// 0.12 * 800 = 96. A 400 x 800 phone takes the small one: 48 is raised to 75, again 96 high.
QSizeF ShotInfoCard::cardSize(double width, double height)
{
    const bool large = std::min(width, height) >= 600;
    const double w = large ? std::clamp(0.14 * width, 90.0, 160.0) : std::clamp(0.12 * width, 75.0, 120.0);
    return {w, std::clamp(0.12 * height, 80.0, 140.0)};
}

QPointF ShotInfoCard::clampToWindow(QPointF position, QSizeF card, QSizeF window, double padding)
{
    const double maxX = std::max(0.0, window.width() - card.width());
    const double maxY = std::max(0.0, window.height() - card.height());
    // Lowers the padding to maxY in a short window, as std::clamp needs ordered bounds. With a
    // height of 100, a card of 96 and a padding of 16, both bounds are 4.
    const double minY = std::min(padding, maxY);
    return {std::clamp(position.x(), 0.0, maxX), std::clamp(position.y(), minY, maxY)};
}

void ShotInfoCard::layout(double width, double height, double padding, const QRectF &dock, double drawnHeight,
                          const QRectF &face, const QRectF &panelDock, double drawnWidth)
{
    // A view not laid out yet has no window to place the card in.
    if (width <= 0 || height <= 0)
        return;
    // Without a drawn width the rule's height is a minimum, which taller drawn content can raise.
    QSizeF card = cardSize(width, height);
    if (drawnWidth > 0) // a card laid out in lines: the size it is drawn at, inside the window
        card = QSizeF(std::min(drawnWidth, width), std::max(drawnHeight, 0.0));
    else
        card.setHeight(std::max(card.height(), drawnHeight));
    if (card != m_card) {
        m_card = card;
        emit sizeChanged();
    }
    // The card size, window and padding must all be stored before the placing at the end, since
    // defaultPlace() and setPosition() read them from the members.
    m_window = QSizeF(width, height);
    m_padding = padding;
    if (!m_initialized) {
        // Set before the read, so a failed read is logged once and not tried again at each layout;
        // the card then takes its default place. Calls without a window return earlier and do not
        // use up this one read.
        m_initialized = true;
        if (m_settings) {
            try {
                if (const auto saved = m_settings->getShotInfoPosition()) {
                    m_placedByUser = true;
                    m_inPanel = false;
                    m_position = *saved;
                }
            } catch (const SettingsStoreError &error) {
                qCWarning(lcScoringScreen) << "Shot card position not read:" << error.what();
            }
        }
    }
    setPosition(m_placedByUser ? m_position : defaultPlace(dock, face, panelDock));
}

QPointF ShotInfoCard::defaultPlace(const QRectF &dock, const QRectF &face, const QRectF &panelDock)
{
    const double width = m_window.width(), height = m_window.height();
    const auto cornerOf = [this](const QRectF &area) {
        return QPointF(area.right() - m_padding - m_card.width(), area.bottom() - m_padding - m_card.height());
    };
    // The target area's corner comes first, then the phone rule, then the window's corner. On a
    // 400 x 800 phone without a target area, a 75 wide card with a padding of 16 stands at (309,
    // 280).
    const QPointF corner = !dock.isEmpty()                      ? cornerOf(dock)
                           : std::min(width, height) < 600 ? QPointF(width - m_padding - m_card.width(), 0.35 * height)
                                                            : cornerOf(QRectF(0, 0, width, height));
    // The panel is used only when the card would overlap the face and a panel area was given.
    // Without one the card stays at the corner, over the face.
    const bool coversFace = !face.isEmpty() && QRectF(corner, m_card).intersects(face);
    const bool inPanel = coversFace && !panelDock.isEmpty();
    // inPanel shares the position's signal, so a change is announced here even if the coordinates
    // turn out the same.
    if (inPanel != m_inPanel) {
        m_inPanel = inPanel;
        emit positionChanged();
    }
    return inPanel ? cornerOf(panelDock) : corner;
}

void ShotInfoCard::setPosition(QPointF position)
{
    const QPointF limited = clampToWindow(position, m_card, m_window, m_padding);
    if (limited == m_position)
        return;
    m_position = limited;
    emit positionChanged();
}

void ShotInfoCard::startDrag()
{
    // Read before the next line, because inPanel() is false as soon as the card counts as placed
    // by the user. Its listeners need the signal although the card has not moved yet.
    const bool wasInPanel = inPanel();
    m_placedByUser = true;
    if (wasInPanel)
        emit positionChanged();
    if (m_dragging)
        return;
    m_dragging = true;
    emit draggingChanged();
}

void ShotInfoCard::dragBy(double dx, double dy)
{
    setPosition(m_position + QPointF(dx, dy));
}

void ShotInfoCard::endDrag()
{
    // The drag ends before the save, so a store that throws cannot leave the card marked as
    // dragging.
    if (m_dragging) {
        m_dragging = false;
        emit draggingChanged();
    }
    if (!m_settings)
        return;
    try {
        m_settings->saveShotInfoPosition(m_position);
    } catch (const SettingsStoreError &error) {
        qCWarning(lcScoringScreen) << "Shot card position not saved:" << error.what();
    }
}

QString ShotInfoCard::scoreText() const
{
    return m_shot ? QString::number(m_shot->score) : QString();
}

QString ShotInfoCard::decimalText() const
{
    if (!m_shot)
        return {};
    // An inner ten of 10.4 reads "(10.4*)".
    return QLatin1Char('(') + QString::number(m_shot->decimalScore, 'f', 1)
        + (m_shot->isInnerTen ? QStringLiteral("*") : QString()) + QLatin1Char(')');
}

QString ShotInfoCard::positionText() const
{
    if (!m_shot)
        return {};
    // Whole millimetres, rounded half away from zero.
    return QStringLiteral("x=") + fixedText(m_shot->x, 0) + QStringLiteral(", y=") + fixedText(m_shot->y, 0);
}

int ShotInfoCard::clockHour() const
{
    // 0 lies outside the hours 1 to 12 and stands for no shot.
    return m_shot ? ClockPositionAnalyzer::getClockPosition(m_shot->x, m_shot->y) : 0;
}

double ShotInfoCard::arrowAngle() const
{
    // As y grows downward, angles grow clockwise on screen: a shot straight below the centre gives
    // 90, one straight above gives -90.
    return m_shot ? qRadiansToDegrees(std::atan2(m_shot->y, m_shot->x)) : 0.0;
}

QString ShotInfoCard::readyChipText() const
{
    // With 60 shots and 55 still to fire this reads "Shot 5/60". More shots remaining than the
    // total counts as 0 fired.
    return QStringLiteral("Shot ") + QString::number(std::max(0, m_totalShots - m_shotsRemaining)) + QLatin1Char('/')
        + QString::number(m_totalShots);
}

QString ShotInfoCard::counterText() const
{
    return m_matchPhase ? readyChipText() : QString();
}

void ShotInfoCard::showShot(const std::optional<Shot> &shot)
{
    m_shot = shot;
    // Sent on every call, even for an equal shot, so two identical hits in a row are both
    // announced.
    emit shotChanged();
}

void ShotInfoCard::setProgress(int totalShots, int shotsRemaining, bool matchPhase)
{
    // All three values are stored before the one signal, so the texts never mix old and new
    // counts.
    m_totalShots = totalShots;
    m_shotsRemaining = shotsRemaining;
    m_matchPhase = matchPhase;
    emit progressChanged();
}
