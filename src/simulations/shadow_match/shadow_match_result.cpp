/*
 * Turns a duel's stored numbers and shots into display text, and holds the rule for a tie. Score
 * texts go through the shared helpers with this result's scoring mode, so totals and series follow
 * the same format.
 */
#include "simulations/shadow_match/shadow_match_result.h"

#include "simulations/shared/score_text.h"

#include <QRegularExpression>

#include <cmath>

namespace {

int innerTensIn(const std::optional<QList<QList<Shot>>> &series, int index)
{
    // A missing shot list or an index outside it counts as 0, so a table may ask for more series
    // than were shot.
    if (!series || index < 0 || index >= series->size())
        return 0;
    int n = 0;
    for (const Shot &shot : series->at(index))
        n += shot.isInnerTen ? 1 : 0;
    return n;
}

} // namespace

QString ShadowMatchResult::formatScore(double value) const { return simulationScoreText(value, isIntegerScoring); }

QString ShadowMatchResult::userTotalDisplay() const { return formatSeriesWithX(userTotal, userInnerTens); }

QString ShadowMatchResult::formatSeriesWithX(double seriesScore, int innerTens) const
{
    return totalWithInnerTens(seriesScore, innerTens, isIntegerScoring);
}

int ShadowMatchResult::userSeriesInnerTens(int index) const { return innerTensIn(userSeriesShots, index); }

int ShadowMatchResult::opponentSeriesInnerTens(int index) const { return innerTensIn(opponentSeriesShots, index); }

QString ShadowMatchResult::userShortName() const
{
    return shortName(userName.isEmpty() ? QStringLiteral("YOU") : userName);
}

QString ShadowMatchResult::opponentShortName() const { return shortName(opponent.name); }

double ShadowMatchResult::margin() const { return std::abs(userTotal - opponentTotal); }

// "Anna Li" gives "A. Li" (4 letters against 2), "Li Wang" gives "Li W."; equal lengths take the
// second form. A blank name comes back as given.
QString ShadowMatchResult::shortName(const QString &name)
{
    static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(kBlanks, Qt::SkipEmptyParts);
    if (words.size() < 2)
        return name;
    const QString &first = words.first();
    const QString &last = words.last();
    if (first.size() > last.size())
        return first.left(1) + QStringLiteral(". ") + last;
    return first + QLatin1Char(' ') + last.left(1) + QLatin1Char('.');
}

// The tolerance absorbs floating-point remainders yet stays below a tenth: 571.3 against 571.4 is
// no tie.
bool ShadowMatchResult::isTieOf(double userTotal, double opponentTotal) { return std::abs(userTotal - opponentTotal) < 0.01; }
