/*
 * Keeps the search field's state and passes the query on to the search model. The empty view's
 * texts depend just on whether the query is empty.
 */
#include "players/player_list_search.h"

#include "players/player_list_model.h"

PlayerListSearch::PlayerListSearch(PlayerSearchModel &model, QObject *parent) : QObject(parent), m_model(model) {}

void PlayerListSearch::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    // Recorded as inactive first, then the filter is lifted.
    if (!active)
        setQuery({});
}

void PlayerListSearch::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    const bool wasEmpty = m_query.isEmpty();
    m_query = query;
    m_model.setQuery(query);
    emit queryChanged();
    // Going from "A" to "An" leaves the texts alone; from "" to "A" changes them.
    if (wasEmpty != m_query.isEmpty())
        emit emptyTextsChanged();
}

QString PlayerListSearch::emptyTitle() const
{
    return m_query.isEmpty() ? QStringLiteral("No players yet") : QStringLiteral("No players match your search");
}

QString PlayerListSearch::emptyLine() const
{
    return m_query.isEmpty() ? QStringLiteral("Add your first player with the + button")
                             : QStringLiteral("Try a different search term");
}

void PlayerListSearch::clear()
{
    setActive(false);
    // Needed when the search was already off, as setActive then returns early.
    setQuery({});
}
