#pragma once

#include "simulations/rank_me/rank_me_service.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDate>

class PdfSaver;

// The Zuda Ra report: the tier's qualification results list with the shooter placed in it
// ("Zuda Ra — <tier> Tier", the event, "Rank #n of N" and the date on every page).
class RankMePdfGenerator
{
public:
    static QByteArray build(const RankMeResult &result, const QDate &today);
    // "RankMe_<tier>_<event>.pdf", spaces as "_" and made safe for a file name.
    static QString fileName(const RankMeResult &result);
    // Builds the report off the UI thread and offers it to the save step; completes when the save
    // step has returned (a cancelled dialog writes nothing and says nothing).
    static QCoro::Task<> shareRankMePdf(RankMeResult result, PdfSaver &saver, QDate today);
};
