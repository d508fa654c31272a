#pragma once

#include <exception>

// What kept a write from reaching the database file, as far as it is known: each asks something
// else of the user (free some space, make the file or its folder writable, wait for the program
// that holds the file). `unknown` for every other error.
enum class WriteFault { unknown, diskFull, notWritable, unanswered };

// The fault behind an error a store or the database worker raised: SQLite's own result code, the
// fault a DatabaseException carries, or a wait that ran out of time.
WriteFault writeFaultOf(const std::exception &error);
