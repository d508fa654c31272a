#pragma once

#include "simulations/shared/score_text.h"

#include <QList>
#include <QString>

// One row of a ranking of the shooter among recorded athletes (a difficulty tier, a recorded
// qualification field).
struct RankingEntry
{
    QString name;
    QString country;
    double total = 0.0;
    int innerTens = 0;
    QString totalDisplay;
    QList<double> series;
    bool isUser = false;
    int rank = 0;
};

// Sorts `entries` by total, highest first, then by inner tens, most first, and ranks them: equal
// in both keys share a rank and the next entry skips the shared places (1, 1, 3). Totals compare
// in tenths, so a total summed from one-decimal shot scores equals the same recorded total.
void rankEntries(QList<RankingEntry> &entries);

// The index of the shooter's entry, or -1.
int userIndex(const QList<RankingEntry> &entries);
