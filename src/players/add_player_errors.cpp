/*
 * Works on the set of error texts as one value: finding the first one set, dropping those that
 * have mended, and publishing a new set under a single signal.
 */
#include "players/add_player_errors.h"

bool AddPlayerErrors::Texts::any() const
{
    return !(name.isEmpty() && mobile.isEmpty() && email.isEmpty() && club.isEmpty() && state.isEmpty() &&
             country.isEmpty());
}

QString AddPlayerErrors::Texts::firstField() const
{
    // A refused form names its field by this order, so it has to follow the order of the inputs on
    // screen.
    const std::pair<const QString *, const char *> fields[] = {{&name, "name"},   {&mobile, "mobile"}, {&email, "email"},
                                                               {&club, "club"},   {&state, "state"},   {&country, "country"}};
    for (const auto &[text, field] : fields)
        if (!text->isEmpty())
            return QString::fromLatin1(field);
    return {};
}

AddPlayerErrors::Texts AddPlayerErrors::Texts::keptWhereStillFailing(const Texts &now) const
{
    // The current check only decides whether a text goes. With "" shown and "Required" failing,
    // the result stays "".
    const auto kept = [](const QString &shown, const QString &failing) { return failing.isEmpty() ? QString() : shown; };
    return {kept(name, now.name),   kept(mobile, now.mobile), kept(email, now.email),
            kept(club, now.club),   kept(state, now.state),   kept(country, now.country)};
}

void AddPlayerErrors::set(const Texts &texts)
{
    if (texts == m_texts)
        return;
    m_texts = texts;
    emit changed();
}
