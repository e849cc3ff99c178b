#pragma once

#include "app/autoplay/AimChooser.h"
#include "app/autoplay/Carelessness.h"
#include "app/autoplay/DayStatistics.h"
#include "app/autoplay/Gestures.h"
#include "app/autoplay/MenuDriver.h"
#include "app/autoplay/Newcomer.h"
#include "app/autoplay/SpecialArrows.h"
#include "engine/Component.h"

namespace hamfall {

/// A player that plays by itself through the same touches a person makes: it leaves the intro,
/// starts or continues a game from the menu, answers the day's panels, and in a day shoots as a
/// good player would: the treasure closest to getting away first (a boss before all), a pickup
/// when nothing presses, never a balloon already spoken for by an arrow on its way or a burn,
/// leading its target for the arrow's flight, with the kind the target calls for, and keeping
/// strong arrows back for the day's boss. In the shop it buys the arrows it is short of, a
/// treasure back once a few are gone, the upgrade of the kind it fires most once it can pay for
/// it beyond its reserve, and flies on the dragon's days. With a lower skill (the environment
/// variable HAMFALL_AUTOPLAY_SKILL, 0 to 1) it plays as a careless player: its aim strays, it
/// fires at anything without waiting for a clear line, keeps nothing back and buys what catches
/// its eye. With HAMFALL_AUTOPLAY_PLAYER=newcomer it plays as a person new to the game
/// (Newcomer): it aims from the gun at what it sees, with a person's reaction, error and pulls,
/// and shops simply. It reads the scene only as a player sees it and changes nothing but through
/// touches. It lives across scene loads; `--autoplay` makes one, and the menu can use it as an
/// attract mode. Its account of every day played is in the state dump (`days`).
///
/// This component only paces the parts: the menus and shop (MenuDriver), the aim (AimChooser,
/// from the sky as SkyReader reads it, by AutoPlayPolicy), the finger (Gestures), the upgraded
/// arrows in flight (SpecialArrows) and the counts (DayStatistics).
class AutoPlayer : public engine::Component {
public:
    /// Seconds of real time between two decisions (a person's reaction).
    float thinkInterval = 0.08f;
    /// Seconds between shots at least; the gun's reload sets the real pace.
    float shotInterval = 0.5f;
    /// Length of the pull, enough for the gun's full turn.
    float pullLength = 300;
    /// Times the second taps of upgraded arrows (false: lets any lift of a finger do it).
    bool timesSecondTaps = true;

    /// Plays as a newcomer (see Newcomer) instead of the good or careless player.
    bool playsNewcomer = false;
    Newcomer newcomer;

    Carelessness careless;
    Gestures gestures;
    DayStatistics stats;
    AimChooser aim;
    SpecialArrows specials;
    MenuDriver menus{gestures, careless, stats};

    /// The one autoplayer, made on first call and kept across scene loads.
    static AutoPlayer* Enable();
    static AutoPlayer* GetInstance();
    /// Plays as a newcomer from now on, and shops as one.
    void BecomeNewcomer();

    void Update() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;
    bool IsCentralSingleton() const override { return true; }

private:
    bool PlayTheDay();
    /// The newcomer's shot, once the gun is loaded and its pause is over; true when it acted.
    bool PlayAsNewcomer(engine::GameObject& handle, bool anywhere);
    /// Touches the dragon when its sweep is worth it; true when it did.
    bool WakeTheDragon();

    float nextThink = 0;
    float nextShot = 0;
    /// When the dragon may be touched next.
    float nextDragonLook = 0;
};

}  // namespace hamfall
