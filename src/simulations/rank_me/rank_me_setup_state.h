#pragma once

#include "simulations/shared/choice_setup_state.h"
#include "simulations/shared/competition_data.h"

// Zuda Ra's setup: the difficulty tiers of the player's event code with their score ranges and
// athlete counts; "START QUALIFICATION" starts the match ranked in the chosen tier.
class RankMeSetupState : public ChoiceSetupState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its simulation's registration")

public:
    RankMeSetupState(CompetitionDataService &data, Player player, QObject *parent = nullptr);

    QString detailsHeading() const override { return QStringLiteral("MATCH DETAILS"); }
    QStringList detailLines() const override;
    bool canStart() const override { return hasSelection() && m_count > 0; }
    QString selectedTier() const { return m_tier; }

    // "550 – 580", or "600+" for a tier without an upper bound.
    static QString rangeText(const DifficultyLevel &level);

protected:
    QList<QVariantMap> loadChoices() override;
    void chose(int index) override;
    MatchConfig launchConfig() const override;

private:
    QList<DifficultyLevel> m_levels;
    QString m_tier;
    int m_count = 0;
};
