/*
 * Pairs input texts with the exact text expected after masking, as compile-time data with no logic
 * of its own.
 */
#pragma once

// The address mask's cases, one table for every place that masks (the rule itself, the message
// log): what a text becomes, and why.
struct IpMaskCase
{
    const char *text; // UTF-8
    // Equal to `text` where nothing is to be masked; otherwise each group of an address is one
    // asterisk, however many digits it had.
    const char *masked;
    const char *why;
};

// In "1.2.3.4.5" the match takes 1 to 4, and the 5 left over is too few groups for another. The
// literal with \xc3\xa9 is split because a hex escape swallows every hex digit after it, the 1
// included.
inline constexpr IpMaskCase kIpMaskCases[] = {
    {"Connected successfully to target system at 10.109.109.5:10901",
     "Connected successfully to target system at *.*.*.*:10901", "the port after the address stays"},
    {"from 192.168.109.109 and 127.0.0.1.", "from *.*.*.* and *.*.*.*.", "every address, a full stop after one"},
    {"(10.0.0.1)", "(*.*.*.*)", "brackets are no word characters"},
    {"999.999.999.999", "*.*.*.*", "no range is checked"},
    {"firmware 1.0.9", "firmware 1.0.9", "three groups are no address"},
    {"Match: 10.4", "Match: 10.4", "a score"},
    {"192.168.1.1000", "192.168.1.1000", "a group of four digits"},
    {"1.2.3.4.5", "*.*.*.*.5", "a dot is a boundary: the first four groups are an address"},
    {"1.2.3.4.5.6.7.8", "*.*.*.*.*.*.*.*", "left to right, the matches never overlapping"},
    {"v1.2.3.4", "v1.2.3.4", "no boundary between a letter and a digit"},
    {"_1.2.3.4", "_1.2.3.4", "the underscore is a word character"},
    {"1.2.3.4_", "1.2.3.4_", "the underscore is a word character"},
    {"1.2.3.4a", "1.2.3.4a", "no boundary between a digit and a letter"},
    {"\xc3\xa9" "1.2.3.4", "\xc3\xa9*.*.*.*", "a letter beyond ASCII is no word character"},
    {"", "", "an empty text"},
};
