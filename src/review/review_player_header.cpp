/*
 * Builds each header value on request from the optional player stored at construction, falling
 * back to fixed texts when there is none.
 */
#include "review/review_player_header.h"

ReviewPlayerHeader::ReviewPlayerHeader(const std::optional<Player> &player, QObject *parent)
    : QObject(parent), m_player(player)
{
}

QString ReviewPlayerHeader::name() const
{
    return m_player ? m_player->name : QStringLiteral("Guest Player");
}

QString ReviewPlayerHeader::line() const
{
    if (!m_player)
        return QStringLiteral("N/A | N/A");
    return m_player->categoryDisplay() + QStringLiteral(" | ") + m_player->eventDisplay();
}

QUrl ReviewPlayerHeader::photo() const
{
    // Both a missing path and an empty one give an empty URL.
    if (!m_player || !m_player->photoPath || m_player->photoPath->isEmpty())
        return {};
    return QUrl::fromLocalFile(*m_player->photoPath);
}
