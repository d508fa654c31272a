/*
 * Orders ranking entries in place and finds the shooter among them; rankEntries moves entries, so
 * an index from userIndex holds only until the next sort.
 */
#include "simulations/shared/ranking.h"

#include "simulations/shared/simulation_match.h"

#include <algorithm>

void rankEntries(QList<RankingEntry> &entries)
{
    // The stable sort leaves entries equal in both keys in their incoming order.
    std::stable_sort(entries.begin(), entries.end(), [](const RankingEntry &a, const RankingEntry &b) {
        if (tenths(a.total) != tenths(b.total))
            return tenths(a.total) > tenths(b.total);
        return a.innerTens > b.innerTens;
    });
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const bool sameAsPrevious = i > 0 && tenths(entries[i].total) == tenths(entries[i - 1].total) &&
                                    entries[i].innerTens == entries[i - 1].innerTens;
        // A tie copies the rank above, so a run of ties passes its first rank down.
        entries[i].rank = sameAsPrevious ? entries[i - 1].rank : int(i) + 1;
    }
}

int userIndex(const QList<RankingEntry> &entries)
{
    const auto user = std::find_if(entries.begin(), entries.end(), [](const RankingEntry &e) { return e.isUser; });
    return user == entries.end() ? -1 : int(user - entries.begin());
}
