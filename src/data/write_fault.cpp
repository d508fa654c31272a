#include "data/write_fault.h"

#include "core/timeout.h"
#include "data/database_exception.h"
#include "data/sqlite_db.h"

#include <sqlite3.h>

WriteFault writeFaultOf(const std::exception &error)
{
    if (const auto *database = dynamic_cast<const DatabaseException *>(&error))
        return database->fault();
    if (dynamic_cast<const TimeoutError *>(&error))
        return WriteFault::unanswered;
    const auto *sqlite = dynamic_cast<const SqliteError *>(&error);
    if (!sqlite)
        return WriteFault::unknown;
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
