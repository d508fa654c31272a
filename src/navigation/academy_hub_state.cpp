/*
 * Turns the registered programme cards into two fixed list models, one per section, and answers
 * taps on them. Readiness is worked out once from the player when the hub is built, copied into
 * each module row, and checked again when a card is opened. Neither the rows nor the readiness
 * change afterwards, so another player needs a new hub state.
 */
#include "navigation/academy_hub_state.h"

namespace {

QList<AcademyModuleModel::Module> modulesOf(const ProgrammeScreens *programmes, ProgrammeCard::Section section, bool ready)
{
    QList<AcademyModuleModel::Module> out;
    if (!programmes)
        return out;
    // Cards keep the order in which cards() lists them. A section that is not ready still shows
    // its cards, with the notice in place of each description.
    for (const ProgrammeCard &card : programmes->cards(section))
        out << AcademyModuleModel::Module{card.screen, card.title, card.iconName,
                                          ready ? card.description : AcademyHubState::kNotReadyText, ready};
    return out;
}

} // namespace

AcademyModuleModel::AcademyModuleModel(QList<Module> modules, QObject *parent) : QAbstractListModel(parent), m_modules(std::move(modules))
{
}

// The list is flat: a valid parent is a row, and rows have no children.
int AcademyModuleModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_modules.size()); }

QVariant AcademyModuleModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_modules.size())
        return {};
    const Module &m = m_modules.at(index.row());
    switch (role) {
    case KeyRole:
        return m.key;
    case TitleRole:
        return m.title;
    case IconNameRole:
        return m.iconName;
    case DescriptionRole:
        return m.description;
    case ReadyRole:
        return m.ready;
    default:
        return {};
    }
}

QHash<int, QByteArray> AcademyModuleModel::roleNames() const
{
    return {{KeyRole, "key"}, {TitleRole, "title"}, {IconNameRole, "iconName"}, {DescriptionRole, "description"}, {ReadyRole, "ready"}};
}

// m_ready is declared before the two models and so is initialised first; both models read it while
// they are built.
AcademyHubState::AcademyHubState(std::optional<Player> player, const ProgrammeScreens *programmes, QObject *parent)
    : QObject(parent),
      m_ready(modulesReady(player)),
      m_training(new AcademyModuleModel(modulesOf(programmes, ProgrammeCard::Section::training, m_ready), this)),
      m_competition(new AcademyModuleModel(modulesOf(programmes, ProgrammeCard::Section::competition, m_ready), this))
{
}

bool AcademyHubState::modulesReady(const std::optional<Player> &player)
{
    if (!player)
        return false;
    const EventType event = player->currentEventType();
    return event == EventType::airPistol10m || event == EventType::airRifle10m;
}

void AcademyHubState::open(const QString &key)
{
    if (!m_ready)
        return;
    // Training is searched before competition and the first match ends the search, so a key
    // present in both is requested once; an unknown key is ignored.
    for (const AcademyModuleModel *model : {m_training, m_competition}) {
        for (const AcademyModuleModel::Module &m : model->modules()) {
            if (m.key == key) {
                emit moduleRequested(key);
                return;
            }
        }
    }
}
