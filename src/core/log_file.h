#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// One of the logger's files ("app.log", "session.log") as its writer thread appends to it: each
// entry reaches the file whole or not at all, so the file holds whole lines only and whatever is
// appended next (in this run or the next start) begins a line of its own.
// - A write that fails part of the way (a full disk) is cut back to where it began. The entries
//   that could not be written are dropped, counted and told to the caller (`Outcome`).
// - An error's entry that cannot be written is held and written once the file takes entries
//   again (the latest ones, up to kHeldBytes). What is held and the count of the others lost are
//   kept in "<file>.held" as well, room taken while the disk had some and overwritten in place, so
//   that a start after an end on the full disk still writes them.
// - Once the file takes entries again, an entry in it first says how many are missing and why,
//   then how many errors follow late, and those.
// - A file that ends in a cut line (the application ended in the middle of a write) is cut back to
//   its last whole line when it is opened (a line feed ends a "line" longer than kLongestCut
//   instead: that is no line of ours, and it is not cut).
// Used by one thread at a time.
class LogFile
{
public:
    // What one append met.
    struct Outcome
    {
        qint64 dropped = 0;        // entries that could not be written
        int error = 0;             // the system's error number of the last failed write
        bool startsFailing = false; // the first failure after the file took entries
    };

    // One entry to append, ending in a line feed; `hold`: an error's, held when refused.
    struct Entry
    {
        QByteArray bytes;
        bool hold = false;
    };

    enum class Kind { app, session };
    static constexpr qint64 kLongestCut = 64 * 1024;
    // The size of "<file>.held": its first line says what it holds, the held entries follow.
    static constexpr qint64 kHeldFileBytes = 16 * 1024;

    explicit LogFile(Kind kind) : m_kind(kind) {}
    ~LogFile();
    LogFile(const LogFile &) = delete;
    LogFile &operator=(const LogFile &) = delete;

    // The file appended to from now on (empty: none; entries are then dropped unseen). The file
    // open before is closed.
    void setPath(const QString &path);
    Kind kind() const { return m_kind; }
    const QString &path() const { return m_path; }
    void close();
    // Appends the entries in order.
    Outcome append(const std::vector<Entry> &entries);

private:
    bool open();
    void cutBackToLastWholeLine();
    // Writes `bytes` at the end of the file, or cuts the file back to where it ended and returns
    // false with errno set.
    bool writeWhole(const QByteArray &bytes);
    // The notes of what is missing and held, and the held entries, to go before the next entries.
    QByteArray lateText() const;
    // Takes in what "<file>.held" holds from an earlier run and makes its room.
    void openHeld();
    // Keeps the latest held entries that fit kHeldFileBytes (the others counted as missing), and
    // writes the count and as many of them as fit its room to "<file>.held".
    void keepHeld();

    Kind m_kind;
    QString m_path;
    int m_fd = -1;
    qint64 m_missing = 0; // entries dropped since the file last took one, held ones aside
    int m_missingError = 0;
    bool m_failing = false;
    std::vector<QByteArray> m_held; // errors' entries refused since the file last took one
    int m_heldFd = -1;
    qint64 m_heldRoom = 0;        // the size of "<file>.held"
    bool m_heldWritten = false;   // it holds a count or entries
};
