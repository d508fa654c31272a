/*
 * Sorts errors from database work into a few faults and words them for the user. plainErrorText
 * asks writeFaultOf first and uses its fixed advice for a known fault; otherwise it falls back to
 * the error's own words from errorWords, and last to a general sentence.
 */
#include "data/write_fault.h"

#include "core/timeout.h"
#include "data/database_exception.h"
#include "data/sqlite_db.h"

#include <QRegularExpression>

#include <sqlite3.h>

WriteFault writeFaultOf(const std::exception &error)
{
    // This exception already carries its fault, so it needs no sorting here.
    if (const auto *database = dynamic_cast<const DatabaseException *>(&error))
        return database->fault();
    if (dynamic_cast<const TimeoutError *>(&error))
        return WriteFault::unanswered;
    const auto *sqlite = dynamic_cast<const SqliteError *>(&error);
    if (!sqlite)
        return WriteFault::unknown;
    // Extended SQLite codes keep the primary code in the low byte, so masking lets one case cover
    // its variants: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff is 5, SQLITE_BUSY.
    switch (sqlite->code() & 0xff) {
    case SQLITE_FULL:
        return WriteFault::diskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
        return WriteFault::notWritable;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return WriteFault::unanswered;
    default:
        return WriteFault::unknown;
    }
}

QString errorWords(std::exception_ptr error)
{
    try {
        // Rethrowing a null pointer is undefined, so null skips the rethrow and ends at the empty
        // text below.
        if (error)
            std::rethrow_exception(error);
    } catch (const DatabaseException &e) {
        return e.message();
    } catch (const SqliteError &e) {
        return e.message();
    } catch (const std::exception &e) {
        // "AppDatabaseException: ...", "FilePickerError: ...": the words after the class name.
        static const QRegularExpression className(QStringLiteral("^\\w+(Exception|Error)(\\(\\d+\\))?:\\s*"));
        // "FilePickerError(3): No access" becomes "No access"; a message without such a prefix
        // stays whole.
        return QString::fromUtf8(e.what()).remove(className);
    } catch (...) {
    }
    return {};
}

QString plainErrorText(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        switch (writeFaultOf(e)) {
        case WriteFault::diskFull:
            return QStringLiteral("The disk is full. Free some space on it, then try again.");
        case WriteFault::notWritable:
            return QStringLiteral("The database cannot be written. Make the Tarvex data folder and its files writable "
                                  "for your account, then try again.");
        case WriteFault::unanswered:
            return QStringLiteral("The database did not answer in time. Try again in a moment; if it keeps happening, "
                                  "restart Tarvex.");
        // Leaves only the switch, so the SQLite wording below still gets its turn.
        case WriteFault::unknown:
            break;
        }
        // SQLite's own words say what happened, not what to do.
        if (const auto *sqlite = dynamic_cast<const SqliteError *>(&e))
            return QStringLiteral("The database reported an error (%1). Try again; if it keeps happening, restart Tarvex.")
                .arg(sqlite->message());
    } catch (...) {
    }
    // Reached with a null pointer, with something thrown that is no std::exception, and with an
    // unknown fault that is not SQLite's. The first two have no words and get the general
    // sentence.
    const QString words = errorWords(error);
    if (!words.isEmpty())
        return words;
    return QStringLiteral("Something went wrong. Try again; if it keeps happening, restart Tarvex.");
}
