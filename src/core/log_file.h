#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// One of the logger's files ("app.log", "session.log") as its writer thread appends to it: each
// entry reaches the file whole or not at all, so the file holds whole lines only and whatever is
// appended next (in this run or the next start) begins a line of its own.
// - A write that fails part of the way (a full disk) is cut back to where it began. The entries
//   that could not be written are dropped, counted and told to the caller (`Outcome`).
// - Once the file takes entries again, an entry in it first says how many are missing and why.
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

    enum class Kind { app, session };
    static constexpr qint64 kLongestCut = 64 * 1024;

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
    // Appends the entries in order; each ends in a line feed.
    Outcome append(const std::vector<QByteArray> &entries);

private:
    bool open();
    void cutBackToLastWholeLine();
    // Writes `bytes` at the end of the file, or cuts the file back to where it ended and returns
    // false with errno set.
    bool writeWhole(const QByteArray &bytes);
    QByteArray missingEntriesNote() const;

    Kind m_kind;
    QString m_path;
    int m_fd = -1;
    qint64 m_missing = 0; // entries dropped since the file last took one
    int m_missingError = 0;
    bool m_failing = false;
};
