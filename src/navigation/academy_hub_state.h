#pragma once

#include "data/player.h"
#include "scoring_screen/programme_screens.h"

#include <QAbstractListModel>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The modules of one block of the academy hub: each with its key (what the hub asks to open),
// title, icon, the description a card shows and whether it is ready.
class AcademyModuleModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the academy hub's state")
    Q_PROPERTY(int count READ rowCount CONSTANT)

public:
    struct Module
    {
        QString key;
        QString title;
        QString iconName;
        QString description;
        bool ready = false;
    };
    enum Role { KeyRole = Qt::UserRole + 1, TitleRole, IconNameRole, DescriptionRole, ReadyRole };

    explicit AcademyModuleModel(QList<Module> modules, QObject *parent = nullptr);

    const QList<Module> &modules() const { return m_modules; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Module> m_modules;
};

// The academy hub ("Tarvex Academy") for one player: the cards the programmes and simulations
// registered (ProgrammeScreens::addCard), the training section's and the competition section's in
// their order, each ready exactly when the player's current event is 10 m air pistol or 10 m air
// rifle. A ready card asks the window to open the screen its registration names on top of the hub;
// a card that is not ready does nothing.
class AcademyHubState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by NavigationStates")
    Q_PROPERTY(AcademyModuleModel *trainingModules READ trainingModules CONSTANT)
    Q_PROPERTY(AcademyModuleModel *competitionModules READ competitionModules CONSTANT)

public:
    static inline const QString kNotReadyText = QStringLiteral("Currently available for 10m Air Rifle & Air Pistol only");

    // `programmes`: where the cards come from (none: the hub shows no card).
    AcademyHubState(std::optional<Player> player, const ProgrammeScreens *programmes, QObject *parent = nullptr);

    // True when the player's current event is 10 m air pistol or air rifle.
    static bool modulesReady(const std::optional<Player> &player);

    AcademyModuleModel *trainingModules() const { return m_training; }
    AcademyModuleModel *competitionModules() const { return m_competition; }

    // A card was chosen: asks for the module of `key` when it is ready (moduleRequested).
    Q_INVOKABLE void open(const QString &key);

signals:
    // The chosen card's screen, as its registration names it.
    void moduleRequested(const QString &key);

private:
    bool m_ready;
    AcademyModuleModel *m_training;
    AcademyModuleModel *m_competition;
};
