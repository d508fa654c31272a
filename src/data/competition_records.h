#pragma once

#include <QList>
#include <QString>

#include <optional>

// Records of the recorded competitions the match simulations play against. They are made by the
// competition data readers and shared read-only.

// One recorded shot: decimal score and position in metres from the centre, in the file's own
// orientation.
struct CompetitionShot
{
    double score = 0.0;
    std::optional<bool> innerTen; // none when the file gives no value (read as false)
    double x = 0.0;
    double y = 0.0;
};

// One athlete's qualification result.
struct CompetitorResult
{
    int rank = 0;
    QString name;
    QString nation;
    QString total; // display form
    double totalNumeric = 0.0;
    int innerTens = 0;
    QList<double> series; // series totals as recorded (decimal for the rifle events)
    int numShots = 60;
    QList<CompetitionShot> shots;
};

// One finalist of a recorded final.
struct FinalsEntry
{
    QString name;
    QString nation;
    int rank = 0;
    double totalNumeric = 0.0;
    QList<CompetitionShot> shots;
    QString competition;
    QString city;
    QString date;
};
