#pragma once

// The stage of a 25 m event; the rules of the 25 m events define it with their stage table.
#include "rules/stage_25m.h"
