#include "players/add_player_errors.h"

bool AddPlayerErrors::Texts::any() const
{
    return !(name.isEmpty() && mobile.isEmpty() && email.isEmpty() && club.isEmpty() && state.isEmpty() &&
             country.isEmpty());
}

void AddPlayerErrors::set(const Texts &texts)
{
    if (texts == m_texts)
        return;
    m_texts = texts;
    emit changed();
}
