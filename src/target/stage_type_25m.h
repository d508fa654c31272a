#pragma once

// The stage of a 25 m event, in this order. The target views choose their face by it (the sport
// pistol's rapid3s stage is shot on the rapid-fire face); the 25 m match flow builds on it.
enum class StageType25m {
    sighting,
    precision150s,
    timed20s,
    rapid10s,
    precision240s,
    rapid3s,
    rapidFire8s,
    rapidFire6s,
    rapidFire4s,
};
