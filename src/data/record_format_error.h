#pragma once

#include <stdexcept>

// A row or map that a record reader cannot accept (a required value missing or of the wrong kind).
class RecordFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
