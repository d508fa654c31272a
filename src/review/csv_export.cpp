/*
 * Turns the shots of a match into CSV text, and also builds the file's name and its bytes. The
 * text starts with label and value lines, then an empty line, the column names and one row per
 * shot. Free text from the match info goes through textField, while numbers, flags and times are
 * written by their own formatters without quoting. The functions share no state, and fileBytes is
 * the step that encodes the finished text.
 */
#include "review/csv_export.h"

#include "review/report_values.h"
#include "target/clock_position_analyzer.h"

#include <QStringList>

#include <charconv>
#include <cmath>

namespace CsvExport {

namespace {

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString underscored(QString text)
{
    return text.replace(QLatin1Char(' '), QLatin1Char('_'));
}

// The exponent as a spreadsheet and the rest of the system read it: "e-7", "e+21".
QString trimmedExponent(const char *begin, const char *end)
{
    const QString text = QString::fromLatin1(begin, end - begin);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    QString mantissa = text.left(e);
    const QChar sign = text.at(e + 1);
    QString digits = text.mid(e + 2);
    // std::to_chars writes at least two exponent digits, so "1e-07" becomes "1e-7" here; the size
    // check keeps the last digit.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return mantissa + QLatin1Char('e') + sign + digits;
}

} // namespace

QString formatTimestamp(const QDateTime &time)
{
    // Shown in the time zone of the machine that exports, so the same match can read differently
    // elsewhere.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString formatDuration(qint64 seconds)
{
    // The sign is taken separately because -30 / 60 is 0 and would lose it; -30 gives "-0:30".
    // Minutes do not roll over into hours: 3725 gives "62:05".
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    const qint64 whole = std::abs(seconds);
    return sign + QString::number(whole / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString formatDecimal(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buffer[64];
    const double magnitude = std::abs(value);
    // Very small and very large values take the exponent form, which also keeps the fixed form
    // below within the buffer: 1e300 written out would need 301 digits. Zero is excluded and comes
    // out as "0.0".
    if (magnitude != 0.0 && (magnitude < 1e-6 || magnitude >= 1e21)) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        return trimmedExponent(buffer, result.ptr);
    }
    // Without a precision, std::to_chars gives the shortest digits that read back as the same
    // double. A whole number has no point, so 10 becomes "10.0".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

// Meant for free text only: a negative number passed through here would gain an apostrophe and
// stop being a number.
QString textField(const QString &value)
{
    QString field = value;
    // Spreadsheets take a cell starting with any of these (a tab and a carriage return included) as
    // a formula; a leading apostrophe keeps it text.
    if (!field.isEmpty() && QStringLiteral("=+-@\t\r").contains(field.front()))
        field.prepend(QLatin1Char('\''));
    // Quoting comes after the apostrophe so that the apostrophe ends up inside the quotes: =A1,B1
    // becomes "'=A1,B1". Inner quotes are doubled, as CSV requires.
    if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n'))
        || field.contains(QLatin1Char('\r')))
        field = QLatin1Char('"') + field.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return field;
}

QString generateCsvContent(const QList<Series> &series, const QDateTime &startTime, const CsvMatchInfo &info)
{
    QStringList lines = {
        QStringLiteral("Match Information"),
        QStringLiteral("Date,") + formatTimestamp(startTime),
        QStringLiteral("Match Type,") + textField(info.matchType),
        QStringLiteral("Player Name,") + textField(info.playerName),
        QStringLiteral("Player Category,") + textField(info.playerCategory),
        QStringLiteral("Match Duration,") + formatDuration(info.matchDurationSeconds),
        QStringLiteral("Required Shots,") + QString::number(info.requiredShots),
        QStringLiteral("Prep Time Included,") + flag(info.prepTimeIncluded),
        QStringLiteral("Sighting Time Included,") + flag(info.sightingTimeIncluded),
        QStringLiteral("Prep Time,") + formatDuration(info.prepTimeSeconds),
        QStringLiteral("Sighting Time,") + formatDuration(info.sightingTimeSeconds),
        QString(),
        QStringLiteral("Series,Shot Number,Score,Decimal Score,X,Y,Clock Position,Timestamp,Time from Start"),
    };
    // Milliseconds since the epoch, so a change of time zone or daylight saving does not disturb
    // the differences taken below.
    const qint64 start = startTime.toMSecsSinceEpoch();
    for (qsizetype s = 0; s < series.size(); ++s) {
        const QList<Shot> &shots = series[s].shots;
        for (qsizetype i = 0; i < shots.size(); ++i) {
            const Shot &shot = shots[i];
            // Whole seconds from the start, the fraction dropped toward zero.
            const qint64 fromStart = (shot.timestamp.toMSecsSinceEpoch() - start) / 1000;
            // The values must keep the order of the column names above. Series and shot numbers
            // count from 1, and shot numbers start again in each series. A shot 90,500 ms after
            // the start gets 90 seconds, "1:30".
            lines << QStringList{QString::number(s + 1),
                                 QString::number(i + 1),
                                 QString::number(shot.score),
                                 formatDecimal(shot.decimalScore),
                                 formatDecimal(shot.x),
                                 formatDecimal(shot.y),
                                 QString::number(ClockPositionAnalyzer::getClockPosition(shot.x, shot.y)),
                                 formatTimestamp(shot.timestamp),
                                 formatDuration(fromStart)}
                         .join(QLatin1Char(','));
        }
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString fileName(const QDateTime &startTime, const QString &matchType, const QString &eventLabel, const QString &playerName)
{
    // An empty event label is left out together with its hyphen. No player name, event "City Cup"
    // and match type "Air Rifle" give "Player-City_Cup-Air_Rifle-", then the date and ".csv".
    QString name = playerName.isEmpty() ? QStringLiteral("Player") : underscored(playerName);
    name += QLatin1Char('-');
    if (!eventLabel.isEmpty())
        name += underscored(eventLabel) + QLatin1Char('-');
    return name + underscored(matchType) + QLatin1Char('-') + ReportTexts::compactDate(startTime) + QStringLiteral(".csv");
}

QByteArray fileBytes(const QString &text)
{
    // The leading bytes are the UTF-8 byte order mark, by which spreadsheets recognise the
    // encoding; without it, accented names may show as wrong characters. generateCsvContent does
    // not add it, so it appears once.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace CsvExport
