/*
 * Keeps the registered screens and cards, and carries a screen's state object from its making to
 * its view. The properties method makes the state and notes it as pending; adopt must follow with
 * the same map, and gives the state to the view or deletes it. From then on, requests from the
 * state and the view are relayed as this object's signals.
 */
#include "scoring_screen/programme_screens.h"

#include <QJSEngine>
#include <QQuickItem>

#include <algorithm>
#include <iterator>

namespace {

// The signature must be in Qt's normalised form, without const or reference, or the lookup misses.
bool hasSignal(const QObject *object, const char *signature)
{
    return object->metaObject()->indexOfSignal(signature) >= 0;
}

} // namespace

void ProgrammeScreens::add(const QString &name, ProgrammeScreen screen)
{
    m_screens[name] = std::move(screen);
}

void ProgrammeScreens::addCard(ProgrammeCard card)
{
    // A card is known by its screen, so adding it again replaces it in place without a duplicate.
    const auto same = std::find_if(m_cards.begin(), m_cards.end(), [&card](const ProgrammeCard &c) { return c.screen == card.screen; });
    if (same != m_cards.end())
        *same = std::move(card);
    else
        m_cards.append(std::move(card));
}

QList<ProgrammeCard> ProgrammeScreens::cards(ProgrammeCard::Section section) const
{
    QList<ProgrammeCard> out;
    std::copy_if(m_cards.begin(), m_cards.end(), std::back_inserter(out), [section](const ProgrammeCard &c) { return c.section == section; });
    // The sort is stable, so cards of equal order stay as they were registered.
    std::stable_sort(out.begin(), out.end(), [](const ProgrammeCard &a, const ProgrammeCard &b) { return a.order < b.order; });
    return out;
}

QString ProgrammeScreens::view(const QString &name) const
{
    const auto found = m_screens.find(name);
    return found == m_screens.end() ? QString() : found->second.view.toString();
}

QVariantMap ProgrammeScreens::properties(const QString &name, const QVariant &argument, QObject *owner)
{
    const auto found = m_screens.find(name);
    if (found == m_screens.end() || !found->second.state)
        return {};
    QObject *state = found->second.state(argument, owner);
    if (!state)
        return {};
    // Never the script engine's to collect: its owner, then its view, holds it.
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    // States destroyed before they were adopted are cleared out here, so the list does not grow.
    std::erase_if(m_pending, [](const QPointer<QObject> &pending) { return pending.isNull(); });
    m_pending.emplace_back(state);
    return {{QString::fromLatin1(found->second.stateProperty), QVariant::fromValue(state)}};
}

void ProgrammeScreens::adopt(QQuickItem *view, const QVariantMap &properties)
{
    for (const QVariant &value : properties) {
        QObject *state = value.value<QObject *>();
        // Only a state still pending is taken, so other objects in the map are left alone and a
        // second call does nothing.
        const auto pending = std::find(m_pending.begin(), m_pending.end(), state);
        if (!state || pending == m_pending.end())
            continue;
        m_pending.erase(pending);
        if (!view) {
            // With no view to hold it, the state ends here, and the map's pointer to it must not
            // be used again.
            delete state;
            continue;
        }
        // The state now dies with its view, and stateLaunch finds the view through this parent.
        state->setParent(view);
        if (hasSignal(state, "launchRequested(QVariant)"))
            connect(state, SIGNAL(launchRequested(QVariant)), this, SLOT(stateLaunch(QVariant)));
        if (hasSignal(state, "screenRequested(QString,QVariant)"))
            connect(state, SIGNAL(screenRequested(QString,QVariant)), this, SLOT(stateOpen(QString,QVariant)));
    }
    if (view && hasSignal(view, "backRequested()"))
        connect(view, SIGNAL(backRequested()), this, SLOT(viewBack()));
}

QString ProgrammeScreens::resultScreen(const QVariant &result) const
{
    if (!result.isValid())
        return {};
    for (const auto &[name, screen] : m_screens) {
        // Screens without a result type are skipped; the others must match the type exactly.
        if (screen.result.isValid() && result.metaType() == screen.result)
            return name;
    }
    return {};
}

void ProgrammeScreens::viewBack()
{
    if (auto *view = qobject_cast<QQuickItem *>(sender()))
        emit backRequested(view);
}

void ProgrammeScreens::stateLaunch(const QVariant &launch)
{
    if (auto *view = qobject_cast<QQuickItem *>(sender() ? sender()->parent() : nullptr))
        emit launchRequested(view, launch);
}

void ProgrammeScreens::stateOpen(const QString &name, const QVariant &argument)
{
    emit screenRequested(name, argument);
}
