#pragma once

#include "simulations/tx_finals/tx_finals_service.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDate>

class PdfSaver;

// The one-page results sheet of a finished recorded final, laid out like a finals result list:
// per finalist the rank, name and NOC code, the running totals of the two 5-shot series and the
// seven 2-shot series with each shot under its running total, the total and the medal remark,
// the shooter's row highlighted.
class TXFinalsPdfGenerator
{
public:
    // The document's bytes, dated `today`: always exactly one page.
    static QByteArray build(const TXFinalsResult &result, const QDate &today);
    // "TXFinals_<event name, spaces as _>.pdf".
    static QString fileName(const TXFinalsResult &result);
    // Builds the report off the UI thread and offers it to the save step; completes when the save
    // step has returned (a cancelled dialog writes nothing and says nothing).
    static QCoro::Task<> shareTXFinalsPdf(TXFinalsResult result, PdfSaver &saver, QDate today);
};
