#pragma once

#include "data/enums.h"
#include "data/programme_stages.h"
#include "data/tx_trainer_certificate.h"

#include <QString>

#include <functional>
#include <optional>

// What a programme's requirement of one stage reads in a certificate's next-stage text, for the
// certificate's event (" consecutive wins with max spread ≤4mm").
using StageRequirement = std::function<QString(TXTrainerStage next, EventType event)>;

// The next-stage text of a ladder programme's certificate: after the champion stage the
// programme's `olympicChallenge`; otherwise "<NEXT> LEVEL UNLOCKED!", an empty line,
// "Challenge awaits: <Next> level requires <wins>" and the programme's `requirement`.
std::function<std::optional<QString>(const TXTrainerCertificate &)> nextStageOnLadder(QString olympicChallenge,
                                                                                     StageRequirement requirement);

// A message that does not change with the certificate.
std::function<QString(const TXTrainerCertificate &)> fixedMessage(QString message);
