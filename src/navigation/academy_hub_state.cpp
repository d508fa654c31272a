#include "navigation/academy_hub_state.h"

namespace {

struct ModuleText
{
    const char *key;
    const char *title;
    const char *icon;
    const char *description;
};

const ModuleText kTraining[] = {
    {"txTrainer", "ZA Rezoruvevi", "psychology", "Performance development through progressive skill mastery"},
    {"txSpread", "TX Spread", "gpsFixed", "Precision consistency development through grouping challenges"},
    {"catchMe", "Rediz Id", "speed", "Score recovery training \u2014 overcome a virtual deficit to hit your target"},
};

const ModuleText kCompetition[] = {
    {"shadowMatch", "Rozozi Deziv", "people", "Race shot-by-shot against real ISSF athletes \u2014 feel the pressure"},
    {"championshipSim", "Vozuzaveduve Voz", "leaderboard", "Fire qualification and rank against real Olympic & World Cup fields"},
    {"rankMe", "Zuda Ra", "militaryTech", "Shoot qualification and rank against real athletes in your tier"},
    {"txFinals", "VO Doridu", "emojiEvents", "ISSF elimination finals \u2014 survive 1v7 against real finalists"},
};

template <std::size_t N>
QList<AcademyModuleModel::Module> modulesOf(const ModuleText (&texts)[N], bool ready)
{
    QList<AcademyModuleModel::Module> out;
    for (const ModuleText &t : texts) {
        out << AcademyModuleModel::Module{QString::fromLatin1(t.key), QString::fromLatin1(t.title), QString::fromLatin1(t.icon),
                                          ready ? QString::fromUtf8(t.description) : AcademyHubState::kNotReadyText, ready};
    }
    return out;
}

} // namespace

AcademyModuleModel::AcademyModuleModel(QList<Module> modules, QObject *parent) : QAbstractListModel(parent), m_modules(std::move(modules))
{
}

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

AcademyHubState::AcademyHubState(std::optional<Player> player, QObject *parent)
    : QObject(parent),
      m_ready(modulesReady(player)),
      m_training(new AcademyModuleModel(modulesOf(kTraining, m_ready), this)),
      m_competition(new AcademyModuleModel(modulesOf(kCompetition, m_ready), this))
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
    for (const AcademyModuleModel *model : {m_training, m_competition}) {
        for (const AcademyModuleModel::Module &m : model->modules()) {
            if (m.key == key) {
                emit moduleRequested(key);
                return;
            }
        }
    }
}
