#pragma once

#include "data/enums.h"

#include <QString>

// The review options sheet's texts and where Performance History opens.
namespace ReviewOptions {

// The mode label followed by " history & trends".
QString historySubtitle(MatchMode mode);
// The history filter the dashboard opens on, as the mode it stands for: the five simulations
// and programmes beyond the academy open on the academy's history.
MatchMode historyFilterMode(MatchMode mode);

} // namespace ReviewOptions
