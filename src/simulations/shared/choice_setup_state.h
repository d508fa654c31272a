#pragma once

#include "simulations/shared/simulation_rows_model.h"
#include "simulations/shared/simulation_setup_state.h"

#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The setup of a ranking simulation (Zuda Ra's tier, Vozuzaveduve Voz's recorded competition):
// one choice from a list loaded from the recorded competitions, the first preselected, a details
// card for it, and the start, which asks for the scoring screen of the match. A failed load or an
// empty list leaves an empty picker and a disabled start, and says nothing.
class ChoiceSetupState : public SimulationSetupState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the ranking simulations' setup states")
    // iconName, tint, title, subtitle, label (the closed picker's text)
    Q_PROPERTY(SimulationRowsModel *choices READ choices CONSTANT)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    // The details card: its heading, a bold line (empty: none) and the lines under it.
    Q_PROPERTY(QString detailsHeading READ detailsHeading CONSTANT)
    Q_PROPERTY(QString detailsTitle READ detailsTitle NOTIFY selectionChanged)
    Q_PROPERTY(QStringList detailLines READ detailLines NOTIFY selectionChanged)
    Q_PROPERTY(bool canStart READ canStart NOTIFY selectionChanged)

public:
    SimulationRowsModel *choices() const { return m_choices; }
    int selectedIndex() const { return m_selected ? *m_selected : -1; }
    bool hasSelection() const { return m_selected.has_value(); }
    virtual QString detailsHeading() const = 0;
    virtual QString detailsTitle() const { return {}; }
    virtual QStringList detailLines() const = 0;
    virtual bool canStart() const = 0;

    Q_INVOKABLE void select(int index);
    // When the choice can start: asks for the scoring screen of the match (launchRequested).
    Q_INVOKABLE void start();

signals:
    void selectionChanged();

protected:
    ChoiceSetupState(CompetitionDataService &data, Player player, QObject *parent);

    // The choices once the data are loaded, as rows of the choices model.
    virtual QList<QVariantMap> loadChoices() = 0;
    // Choice `index` of the rows given is now selected.
    virtual void chose(int index) = 0;
    // The match of the selected choice.
    virtual MatchConfig launchConfig() const = 0;

private:
    // The choices are loaded; the first is selected. A failed load leaves the picker empty.
    void loaded() override;
    void loadFailed(const QString &) override {}

    std::optional<int> m_selected;
    SimulationRowsModel *m_choices;
};
