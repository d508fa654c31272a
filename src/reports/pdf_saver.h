#pragma once

#include "platform/save_location_chooser.h"

#include <QByteArray>
#include <QCoroTask>
#include <QProcessEnvironment>
#include <QString>

#include <optional>
#include <stdexcept>

// Raised when a report could not be written where the user chose.
class PdfSaveError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The one save step of every saved PDF report: asks where to put the file with the save dialog
// ("Save PDF Report", PDF only, starting in the user's Downloads folder, asking before replacing a
// file) and writes the bytes there.
class PdfSaver
{
public:
    explicit PdfSaver(SaveLocationChooser &chooser, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

    // Completes with the saved file's path, or nullopt when the user cancelled (nothing is written
    // then). The dialog suggests `fileName` as given; characters no file system accepts in a name
    // (/ \ : * ? " < > |, control characters) become "_", leading dots are dropped and an overlong
    // name is shortened to kMaxNameBytes bytes of UTF-8 between two characters, keeping its
    // extension. The file is written whole or not at all: a failed
    // write raises PdfSaveError and leaves any earlier file there untouched. Dialog errors raise
    // SaveLocationError.
    QCoro::Task<std::optional<QString>> save(QByteArray bytes, QString fileName);

    // The same for a file of another kind: the dialog's title and the one type it offers.
    struct Kind
    {
        QString title;
        QString typeLabel; // "CSV"
        QString extension; // "csv"
    };
    QCoro::Task<std::optional<QString>> save(QByteArray bytes, QString fileName, Kind kind);

    // The suggested name made safe as above; ordinary names come back unchanged.
    static QString safeFileName(const QString &fileName);
    // Writes `bytes` to `path` through a temporary file renamed into place; raises PdfSaveError.
    static void writeWhole(const QString &path, const QByteArray &bytes);

    static inline const char *kDialogTitle = "Save PDF Report";
    // The longest file name offered, in bytes of UTF-8: file systems take 255 bytes, and the
    // platform may add a suffix such as " (1)" to a name that exists.
    static constexpr int kMaxNameBytes = 200;

private:
    SaveLocationChooser &m_chooser;
    QProcessEnvironment m_environment;
};
