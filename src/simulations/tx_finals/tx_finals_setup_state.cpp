/*
 * Drives the choice of a recorded final through three steps: tier, competition, finalists. Loaded
 * competitions are kept by tier; each selection fills the next view's row model from them and then
 * switches the view, and goBack undoes one step. Selections arrive as row indexes, so the stored
 * lists must keep the same order as the rows shown. The title and canStart share the viewChanged
 * signal, so the state behind them has to be updated before setView is called.
 */
#include "simulations/tx_finals/tx_finals_setup_state.h"

#include "core/text_format.h"
#include "simulations/shared/simulation_match.h"
#include "simulations/shared/simulation_palette.h"

namespace {

struct TierCard
{
    FinalsCompetitionTier tier;
    const char *icon;
    const char *title;
    const char *heading; // the app bar's title in the competition list
    const char *subtitle;
    QColor tint;
};

// The order here is the order of the cards on screen.
const TierCard kTierCards[] = {
    {FinalsCompetitionTier::international, "language", "International", "INTERNATIONAL",
     "Olympic Games, World Cups, Continental Championships", SimulationPalette::kLevel},
    {FinalsCompetitionTier::regional, "emojiEvents", "Regional", "REGIONAL", "SEA Games, Grand Prix, Multi-sport Events",
     QColor(0x4F, 0xC3, 0xF7)},
    {FinalsCompetitionTier::nationalOpen, "trackChanges", "National / Open", "NATIONAL / OPEN",
     "National Championships, Club Events, Invitational Cups", SimulationPalette::kWon},
};

const TierCard &cardOf(FinalsCompetitionTier tier)
{
    for (const TierCard &c : kTierCards) {
        if (c.tier == tier)
            return c;
    }
    // A tier without an entry falls back to the first card, so the returned reference is always
    // valid.
    return kTierCards[0];
}

} // namespace

TXFinalsSetupState::TXFinalsSetupState(CompetitionDataService &data, Player player, QObject *parent)
    : SimulationSetupState(data, std::move(player), parent),
      m_tierRows(new SimulationRowsModel({"tier", "iconName", "title", "subtitle", "countText", "tint"}, this)),
      m_competitionRows(new SimulationRowsModel({"name", "line", "winner"}, this)),
      m_finalistRows(new SimulationRowsModel({"position", "nation", "name", "total"}, this))
{
}

// "2024-07-30" splits into "2024", "07" and "30"; month 7 reads kMonths[6], giving "Jul 2024".
QString TXFinalsSetupState::monthYear(const QString &date)
{
    if (!date.contains(QLatin1Char('-')))
        return date;
    static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QStringList parts = date.split(QLatin1Char('-'));
    bool ok = false;
    const int month = parts.value(1).toInt(&ok);
    // The range check keeps a month such as 0 or 13 from indexing outside the table.
    const QString name = ok && month >= 1 && month <= 12 ? QString::fromLatin1(kMonths[month - 1]) : QString();
    return name + QLatin1Char(' ') + parts.first();
}

QString TXFinalsSetupState::title() const
{
    switch (m_view) {
    case View::TierSelection:
        break;
    case View::CompetitionList:
        return m_tier ? QString::fromLatin1(cardOf(*m_tier).heading) : QString();
    // The value is tested because m_competition is set only while a final is chosen; goBack resets
    // it.
    case View::FinalistPreview:
        return m_competition ? m_competition->name + QStringLiteral(" \u2014 ") + m_competition->city : QString();
    }
    return QStringLiteral("VO Doridu");
}

void TXFinalsSetupState::loaded()
{
    m_byTier = m_data.getFinalsCompetitionsByTier(m_eventCode);
    refreshTiers();
}

void TXFinalsSetupState::loadFailed(const QString &)
{
    m_byTier.clear(); // the tier view shows its header alone
    refreshTiers();
}

void TXFinalsSetupState::refreshTiers()
{
    // Filled in step with the rows, so that a row index from the view leads back to its tier even
    // when some tiers are left out.
    m_shownTiers.clear();
    QList<QVariantMap> rows;
    for (const TierCard &c : kTierCards) {
        const qsizetype count = m_byTier.value(c.tier).size();
        if (count == 0)
            continue; // a tier without competitions shows no card
        m_shownTiers << c.tier;
        rows << QVariantMap{{"tier", int(c.tier)},
                            {"iconName", QString::fromLatin1(c.icon)},
                            {"title", QString::fromLatin1(c.title)},
                            {"subtitle", QString::fromLatin1(c.subtitle)},
                            {"countText", QStringLiteral("%1 competition%2").arg(count).arg(count == 1 ? "" : "s")},
                            {"tint", c.tint}};
    }
    m_tierRows->setRows(rows);
}

// Emits even when the view stays the same, since the title or canStart may have changed with the
// selection.
void TXFinalsSetupState::setView(View view)
{
    m_view = view;
    emit viewChanged();
}

void TXFinalsSetupState::selectTier(int index)
{
    if (index < 0 || index >= m_shownTiers.size())
        return;
    // The index counts the cards shown, not the enum's values: if the international tier has no
    // competitions, row 0 is the regional one.
    m_tier = m_shownTiers.at(index);
    QList<QVariantMap> rows;
    for (const FinalsCompetitionInfo &info : m_byTier.value(*m_tier)) {
        rows << QVariantMap{{"name", info.name},
                            {"line", info.city + QStringLiteral(" \u00B7 ") + monthYear(info.date)},
                            // The view puts a gold medal before it (drawn: an emoji needs a font
                            // the machine may lack).
                            {"winner", QStringLiteral("%1 (%2) \u2014 %3")
                                           .arg(info.winnerName, info.winnerNation, fixedText(info.winnerScore, 1))}};
    }
    m_competitionRows->setRows(rows);
    setView(View::CompetitionList);
}

void TXFinalsSetupState::selectCompetition(int index)
{
    // With no tier chosen the list is empty, so the range check below rejects every index.
    const QList<FinalsCompetitionInfo> competitions = m_tier ? m_byTier.value(*m_tier) : QList<FinalsCompetitionInfo>();
    if (index < 0 || index >= competitions.size())
        return;
    m_competition = competitions.at(index);
    // The final chosen is the one played: found by its exact group key.
    m_finalists = m_data.getFinalists(m_competition->groupKey, m_eventCode);
    QList<QVariantMap> rows;
    for (qsizetype i = 0; i < m_finalists.size(); ++i) {
        const FinalsEntry &f = m_finalists.at(i);
        // The position is the place in the list as the data service returned it, not the entry's
        // own rank.
        rows << QVariantMap{{"position", int(i + 1)}, {"nation", f.nation}, {"name", f.name}, {"total", fixedText(f.totalNumeric, 1)}};
    }
    m_finalistRows->setRows(rows);
    // The preview opens even for a final with fewer than seven finalists; canStart then stays
    // false and the final cannot be entered.
    setView(View::FinalistPreview);
}

bool TXFinalsSetupState::goBack()
{
    switch (m_view) {
    case View::FinalistPreview:
        // The choice is cleared before setView, so a view that reacts to the signal already reads
        // canStart as false. m_tier is kept, because the competition list being returned to still
        // needs it for its title and for selectCompetition.
        m_competition.reset();
        m_finalists.clear();
        m_finalistRows->setRows({});
        setView(View::CompetitionList);
        return true;
    case View::CompetitionList:
        // The old competition rows stay in their model until the next selectTier replaces them.
        m_tier.reset();
        setView(View::TierSelection);
        return true;
    case View::TierSelection:
        break;
    }
    return false;
}

void TXFinalsSetupState::startFinals()
{
    // Checked here as well because QML can invoke this method whatever its button shows;
    // TXFinalsService::startSession also refuses fewer than seven.
    if (!canStart())
        return;
    MatchConfig config = simulationMatchConfig(MatchMode::txFinalsComp, m_player, m_eventCode);
    // The whole list is passed on; startSession keeps the first seven.
    config.txFinalsOpponents = m_finalists;
    launch(config);
}
