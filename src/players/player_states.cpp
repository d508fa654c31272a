/*
 * Makes the states behind the player screens, handing each one the shared services it needs and
 * the view as its owner. The list, profile and merge states all get the same attempt limiter, so
 * wrong PINs entered on one screen count on the others. A merge or upgrade state is made from a
 * player copied out of the profile or list state that leads to it. The states receive the limiter
 * as a plain pointer, so this object has to outlive them.
 */
#include "players/player_states.h"

#include "players/image_picker.h"
#include "players/pin_attempt_limiter.h"
#include "players/player_management_state.h"
#include "players/player_photos.h"
#include "players/security_settings_state.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace {

// The state belongs to its view, not to the script that asked for it.
template<typename State>
State *ownedBy(State *state, QObject *owner)
{
    // An explicit C++ ownership keeps the script engine from collecting a state the view still
    // uses. Without an owner nothing is set, and the engine's usual rule for returned objects
    // applies.
    if (owner)
        QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

// Owned by the state it serves: the toolkit's file dialog over the owner's window.
class OwnedImagePicker : public QObject
{
public:
    OwnedImagePicker(QObject *owner, QObject *parent) : QObject(parent)
    {
        // The engine is looked up from the owner, so a missing owner gives the dialog no engine
        // either.
        picker = std::make_unique<FileDialogImagePicker>(owner ? qmlEngine(owner) : nullptr, owner);
    }
    std::unique_ptr<FileDialogImagePicker> picker;
};

} // namespace

// The clock is dereferenced here and must not be null, while the attempt records are passed on as
// a pointer and may be.
PlayerStates::PlayerStates(Services services, QObject *parent)
    : QObject(parent), m_services(services), m_limiter(std::make_unique<PinAttemptLimiter>(*services.clock, services.attempts))
{
}

// Defined here because the header only forward-declares the limiter, and deleting it needs the
// complete type.
PlayerStates::~PlayerStates() = default;

// The picker of the services, or the toolkit's file dialog over the owner's window, handed to
// `make`; a picker made here belongs to the state made.
template<typename Make>
auto withPicker(ImagePicker *given, QObject *owner, Make make)
{
    ImagePicker *picker = given;
    std::unique_ptr<OwnedImagePicker> ownPicker;
    if (!picker) {
        // The picker has to exist before the state that uses it, so it starts without a parent and
        // the unique pointer frees it if making the state throws.
        ownPicker = std::make_unique<OwnedImagePicker>(owner, nullptr);
        picker = ownPicker->picker.get();
    }
    auto *state = make(picker);
    // As a child of the state, the picker is deleted only after the state's own destructor has
    // run, so the state's pointer to it stays valid until then.
    if (ownPicker)
        ownPicker.release()->setParent(state);
    return state;
}

PlayerManagementState *PlayerStates::createPlayerManagementState(QObject *owner)
{
    PlayerPhotos::installProvider(owner);
    auto *state = withPicker(m_services.imagePicker, owner, [&](ImagePicker *picker) {
        return new PlayerManagementState({.directory = m_services.directory,
                                          .settings = m_services.settings,
                                          .clock = m_services.clock,
                                          .limiter = m_limiter.get(),
                                          .imagePicker = picker,
                                          .playerData = m_services.playerData},
                                         owner);
    });
    return ownedBy(state, owner);
}

PlayerProfileState *PlayerStates::createPlayerProfileState(QObject *owner, const QString &playerId, bool pinVerified)
{
    PlayerPhotos::installProvider(owner);
    auto *state = withPicker(m_services.imagePicker, owner, [&](ImagePicker *picker) {
        return new PlayerProfileState({.directory = m_services.directory,
                                       .clock = m_services.clock,
                                       .limiter = m_limiter.get(),
                                       .imagePicker = picker},
                                      playerId, pinVerified, owner);
    });
    return ownedBy(state, owner);
}

ProfileMergeState *PlayerStates::createProfileMergeState(QObject *owner, PlayerProfileState *profile)
{
    return createMergeState(owner, profile ? std::optional<Player>(profile->player()) : std::nullopt);
}

ProfileMergeState *PlayerStates::createMergeState(QObject *owner, const std::optional<Player> &kept)
{
    PlayerPhotos::installProvider(owner);
    // Without a player to keep, a blank one takes its place, so the caller still receives a state
    // rather than null.
    auto *state = new ProfileMergeState({.directory = m_services.directory, .clock = m_services.clock, .limiter = m_limiter.get()},
                                        kept.value_or(Player(QString(), 0, true, true, QString())), owner);
    return ownedBy(state, owner);
}

SecuritySettingsState *PlayerStates::createSecuritySettingsState(QObject *owner)
{
    return ownedBy(new SecuritySettingsState(m_services.settings, owner), owner);
}

ProfileMergeState *PlayerStates::createSelectionMergeState(QObject *owner, PlayerManagementState *list)
{
    return createMergeState(owner, list ? list->selectionMergePlayer() : std::nullopt);
}

ProfileUpgradeState *PlayerStates::createProfileUpgradeState(QObject *owner, PlayerManagementState *list)
{
    PlayerPhotos::installProvider(owner);
    // No list, or a list with no player to upgrade, both end in the blank player below.
    const std::optional<Player> player = list ? list->upgradePlayer() : std::nullopt;
    auto *state = new ProfileUpgradeState({.directory = m_services.directory, .clock = m_services.clock},
                                          player.value_or(Player(QString(), 0, true, true, QString())), owner);
    return ownedBy(state, owner);
}
