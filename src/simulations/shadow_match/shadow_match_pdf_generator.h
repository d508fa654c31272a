#pragma once

#include "simulations/shadow_match/shadow_match_result.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QImage>

#include <optional>

class PdfSaver;

// The head-to-head report of a finished duel: a summary page (score block and series table) and,
// when either side's shots are known, three pages of target pictures (series 1-3, series 4-6, all
// shots), the shooter's target at the left and the athlete's at the right.
class ShadowMatchPdfGenerator
{
public:
    // The document's bytes, dated `today`: 1 page, or 4 with pictures.
    static QByteArray build(const ShadowMatchResult &result, const QDate &today);
    // "ShadowMatch_vs_<athlete's name, spaces as _>.pdf".
    static QString fileName(const ShadowMatchResult &result);
    // Builds the report off the UI thread and offers it to the save step; completes when the save
    // step has returned (a cancelled dialog writes nothing and says nothing).
    static QCoro::Task<> shareHeadToHeadPdf(ShadowMatchResult result, PdfSaver &saver, QDate today);

    // One target picture `size` pixels square: `shots`, or `otherShots` when `shots` is empty,
    // zoomed to the group; the athlete's shots in blue. None when painting fails.
    static std::optional<QImage> renderTargetToImage(const QList<Shot> &shots, const QList<Shot> &otherShots,
                                                     const ShadowMatchResult &result, int size, bool isOpponent = false);
};
