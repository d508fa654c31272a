#pragma once

#include <QString>

#include <exception>

// What kept a write from reaching the database file, as far as it is known: each asks something
// else of the user (free some space, make the file or its folder writable, wait for the program
// that holds the file). `unknown` for every other error.
enum class WriteFault { unknown, diskFull, notWritable, unanswered };

// The fault behind an error a store or the database worker raised: SQLite's own result code, the
// fault a DatabaseException carries, or a wait that ran out of time.
WriteFault writeFaultOf(const std::exception &error);

// What the user is told of a failed operation: what happened and what to do, in plain words. The
// error's own text (its class name, SQLite's result code and statement) is for the log alone. A
// database error says its fault; another error its own message, without a leading class name.
QString plainErrorText(std::exception_ptr error);
// The error's own words, for a sentence that says what to do around them: a database error's
// message or SQLite's words, another error's message without a leading class name.
QString errorWords(std::exception_ptr error);
