#pragma once

class ProgrammeRegistry;

// The programmes and simulations as the scoring screen runs them until their own folders replace
// them, one registration each: every one writes its "mode detected" line when it starts and keeps
// its mode's match end (when it completes, whether the overlay and the certificate follow);
// Rediz Id drops target shots while it plays its virtual shots or waits at its prompt, Rozozi
// Deziv traces how its completion came, VO Doridu counts the standings it would show.
void addStandInProgrammes(ProgrammeRegistry &registry);
