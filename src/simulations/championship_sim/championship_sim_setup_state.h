#pragma once

#include "simulations/shared/choice_setup_state.h"
#include "simulations/shared/competition_data.h"

// Vozuzaveduve Voz's setup: the recorded competitions, each with its symbol, city, country and
// year; the field of the player's event code in the chosen one; "ENTER COMPETITION" starts the
// qualification ranked in that field.
class ChampionshipSimSetupState : public ChoiceSetupState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its simulation's registration")

public:
    ChampionshipSimSetupState(CompetitionDataService &data, Player player, QObject *parent = nullptr);

    QString detailsTitle() const override { return m_eventName.value_or(QString()); }
    QString detailsHeading() const override { return QStringLiteral("EVENT DETAILS"); }
    QStringList detailLines() const override;
    bool canStart() const override { return hasSelection() && m_competitorCount > 0; }
    QString selectedFile() const { return m_file; }
    int competitorCount() const { return m_competitorCount; }

    // The symbol and colour of a competition by its name: a trophy in amber for the Olympic
    // Games, a medal in purple for a championship, a finish flag in blue otherwise.
    static QString competitionIcon(const QString &name);
    static QColor competitionColor(const QString &name);

protected:
    QList<QVariantMap> loadChoices() override;
    void chose(int index) override;
    MatchConfig launchConfig() const override;

private:
    QList<std::pair<QString, CompetitionInfo>> m_competitions;
    QString m_file;
    int m_competitorCount = 0;
    std::optional<QString> m_eventName;
};
