#pragma once

#include <QString>
#include <QStringList>

// The display families the screens name ("ArmyBuster", "Iceland", "Redemption") are free fonts
// shipped as application resources and registered under their own names at start-up; the screens'
// names are mapped to them as font substitutions. The operating-system families of the text
// styles ("Arial", "Times New Roman", "Courier", "Verdana", "Impact") come from the host; where
// the host lacks one, a substitution to a free font with like proportions applies.
namespace AppFonts {

// Registers the shipped fonts and the substitutions. Idempotent. Returns the families registered.
QStringList registerApplicationFonts();

// The family that a screen's family name resolves to on this host (for tests and diagnostics).
QString resolvedFamily(const QString &family);

} // namespace AppFonts
