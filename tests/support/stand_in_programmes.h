#pragma once

class ProgrammeRegistry;

// Stand-ins for the programmes and simulations, for scoring screens made in tests without their
// own folders' registrations, one registration each: every one writes its "mode detected" line
// when it starts and keeps its mode's match end (when it completes, whether the overlay and the
// certificate follow); Rozozi Deziv traces how its completion came, VO Doridu counts the standings
// it would show (its state's `standingsShown`). The application registers the real ones only.
void addStandInProgrammes(ProgrammeRegistry &registry);

// A registry holding the stand-ins of every mode, made once.
const ProgrammeRegistry &standInProgrammes();
