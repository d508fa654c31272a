// The programme store: the programmes' records over their rows (ProgrammeRowStore).

#include "data/programme_store.h"

#include "data/log_category.h"
#include "data/map_values.h"

ProgrammeStore::ProgrammeStore(DatabaseWorker &worker) : m_rows(worker) {}

// The three-value arg call fills its places in one pass, so a percent sign inside an id or an
// error message is not taken for another place. noquote keeps the debug stream from quoting and
// escaping the finished line.
void ProgrammeStore::reportUnreadable(const ProgrammeTable &table, const QVariantMap &row, const RecordFormatError &error)
{
    qCWarning(lcData).noquote() << QStringLiteral("Cannot read %1 row %2: %3")
                                       .arg(table.rowName(), mapvalues::valueText(row.value(QStringLiteral("id"))),
                                            QString::fromUtf8(error.what()));
}

// Not a coroutine itself: toMap runs during the call, and the task returned is the row store's
// own.
QCoro::Task<> ProgrammeStore::insertCertificate(TXTrainerCertificate certificate)
{
    return m_rows.insertCertificate(TXTrainerCertificate::table(), certificate.toMap());
}

QCoro::Task<QList<TXTrainerCertificate>> ProgrammeStore::getCertificates(QString playerId, EventType eventType)
{
    auto pending = m_rows.getCertificates(TXTrainerCertificate::table(), playerId, valueName(eventType));
    const auto rows = co_await std::move(pending);
    QList<TXTrainerCertificate> certificates;
    certificates.reserve(rows.size());
    // Each row has its own try, so one unreadable row costs one certificate. Only
    // RecordFormatError is caught; other exceptions end the whole read.
    for (const QVariantMap &row : rows) {
        try {
            if (auto certificate = readOne<TXTrainerCertificate>(row))
                certificates << *certificate;
        } catch (const RecordFormatError &) {
            // Reported by readOne; the other certificates are still shown.
        }
    }
    co_return certificates;
}
