#pragma once

#include "data/shot.h"

#include <QCoroTask>

// What the programmes, the simulations and the developer shot simulator (subsystems 12 to 15)
// do on the shot road and at match end. Every hook does nothing by default; the shot road calls a
// hook only in the mode it belongs to. The stand-in stays until those subsystems arrive.
class ProgrammeHooks
{
public:
    virtual ~ProgrammeHooks() = default;

    // Rediz Id plays its virtual shots or waits at its Challenge Set prompt: target shots drop.
    virtual bool virtualPlaybackActive() const { return false; }
    // The developer shot simulator fires: every other shot drops.
    virtual bool devToolFiring() const { return false; }

    // Filed match shots (the waited-for hooks return tasks).
    virtual QCoro::Task<> updateTXTrainerShotCounters(Shot shot) { (void)shot; co_return; }
    virtual QCoro::Task<> updateTXSpreadShotCounters(Shot shot) { (void)shot; co_return; }
    virtual QCoro::Task<> updateCatchMeShot(Shot shot, bool isVirtualShot) { (void)shot; (void)isVirtualShot; co_return; }
    virtual void updateShadowMatch(const Shot &shot) { (void)shot; }
    virtual void updateTXFinalsComp(const Shot &shot) { (void)shot; }

    // Match end.
    virtual QCoro::Task<> completeTXTrainerSession() { co_return; }
    virtual void completeCatchMeSession() {}
    virtual void completeShadowMatchSession() {}
    virtual void completeChampionshipSimSession() {}
    virtual void completeRankMeSession() {}
    virtual void completeTXFinalsSession() {}

    // The end of sighting (by time or by a skip). Rediz Id's virtual shots still to play: match
    // time starts paused and the shots play 2 seconds later; Rozozi Deziv reveals its first shot.
    virtual bool hasCatchMeVirtualShotsToPlay() const { return false; }
    virtual void playCatchMeVirtualShots() {}
    virtual void shadowMatchRevealFirstShot() {}
    // VO Doridu's standings, shown in a break of the 10 m final that follows a series.
    virtual void showTXFinalsLeaderboardPopup() {}

    static ProgrammeHooks &none();
};
