#pragma once

#include "simulations/championship_sim/championship_sim_service.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDate>

class PdfSaver;

// One row of the Vozuzaveduve Voz report, as the result screen's leaderboard shows it.
struct LeaderboardPdfEntry
{
    QString name;
    QString nation;
    QString totalDisplay;
    QList<double> series;
    int rank = 0;
    bool isUser = false;
};

// The Vozuzaveduve Voz report: the recorded competition's qualification results list with the
// shooter placed in it and "Q" for ranks 1 to 8 (the competition, city, event and
// "Qualification" on every page).
class ChampionshipPdfGenerator
{
public:
    static QByteArray build(const QList<LeaderboardPdfEntry> &entries, const ChampSimResult &result, const QDate &today);
    // "Championship_<city>_<event>.pdf": the city keeps its spaces, the event's become "_";
    // characters no file name takes become "_" in both.
    static QString fileName(const ChampSimResult &result);
    // Builds the report off the UI thread and offers it to the save step; completes when the save
    // step has returned (a cancelled dialog writes nothing and says nothing).
    static QCoro::Task<> shareQualificationPdf(QList<LeaderboardPdfEntry> entries, ChampSimResult result, PdfSaver &saver, QDate today);
};
