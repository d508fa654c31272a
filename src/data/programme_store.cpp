// The programme store: the programmes' records over their rows (ProgrammeRowStore).

#include "data/programme_store.h"

#include "data/log_category.h"
#include "data/map_values.h"
#include "data/record_format_error.h"

namespace {

// `row` as a record, or a warning line and RecordFormatError when it cannot be read.
template<typename Record>
Record readRecord(const QVariantMap &row, const QString &what)
{
    try {
        return Record::fromMap(row);
    } catch (const RecordFormatError &e) {
        qCWarning(lcData).noquote() << QStringLiteral("Cannot read %1 row %2: %3")
                                           .arg(what, mapvalues::valueText(row.value(QStringLiteral("id"))),
                                                QString::fromUtf8(e.what()));
        throw;
    }
}

template<typename Record>
QCoro::Task<std::optional<Record>> readProgress(ProgrammeRowStore &rows, const ProgrammeTables &programme,
                                                QString playerId, EventType eventType)
{
    const QString what = QString::fromUtf8(programme.name) + QStringLiteral(" progress");
    auto pending = rows.getProgress(programme, playerId, valueName(eventType));
    const auto row = co_await std::move(pending);
    if (!row)
        co_return std::nullopt;
    co_return readRecord<Record>(*row, what);
}

} // namespace

ProgrammeStore::ProgrammeStore(DatabaseWorker &worker) : m_rows(worker) {}

// TX Trainer

QCoro::Task<std::optional<TXTrainerProgress>> ProgrammeStore::getTXTrainerProgress(QString playerId, EventType eventType)
{
    return readProgress<TXTrainerProgress>(m_rows, ProgrammeTables::txTrainer, playerId, eventType);
}

QCoro::Task<> ProgrammeStore::insertTXTrainerProgress(TXTrainerProgress progress)
{
    return m_rows.insertProgress(ProgrammeTables::txTrainer, progress.toMap());
}

QCoro::Task<bool> ProgrammeStore::createTXTrainerProgress(TXTrainerProgress progress)
{
    return m_rows.createProgress(ProgrammeTables::txTrainer, progress.toMap());
}

QCoro::Task<> ProgrammeStore::updateTXTrainerProgress(TXTrainerProgress progress)
{
    return m_rows.updateProgress(ProgrammeTables::txTrainer, progress.toMap());
}

QCoro::Task<> ProgrammeStore::insertTXTrainerSession(TXTrainerSession attempt)
{
    return m_rows.insertAttempt(ProgrammeTables::txTrainer, attempt.toMap());
}

QCoro::Task<> ProgrammeStore::updateTXTrainerSession(TXTrainerSession attempt)
{
    return m_rows.updateAttempt(ProgrammeTables::txTrainer, attempt.toMap());
}

QCoro::Task<std::optional<TXTrainerSession>> ProgrammeStore::getTXTrainerSession(QString attemptId)
{
    auto pending = m_rows.getAttempt(ProgrammeTables::txTrainer, attemptId);
    const auto row = co_await std::move(pending);
    if (!row)
        co_return std::nullopt;
    co_return readRecord<TXTrainerSession>(*row, QStringLiteral("TX Trainer session"));
}

QCoro::Task<std::optional<TXTrainerSession>> ProgrammeStore::getUnfinishedTXTrainerSession(QString playerId,
                                                                                           EventType eventType)
{
    auto pending = m_rows.getUnfinishedTXTrainerAttempt(playerId, valueName(eventType));
    const auto row = co_await std::move(pending);
    if (!row)
        co_return std::nullopt;
    co_return readRecord<TXTrainerSession>(*row, QStringLiteral("TX Trainer session"));
}

QCoro::Task<> ProgrammeStore::insertTXTrainerCertificate(TXTrainerCertificate certificate)
{
    return m_rows.insertCertificate(certificate.toMap());
}

QCoro::Task<QList<TXTrainerCertificate>> ProgrammeStore::getTXTrainerCertificates(QString playerId, EventType eventType)
{
    auto pending = m_rows.getCertificates(playerId, valueName(eventType));
    const auto rows = co_await std::move(pending);
    QList<TXTrainerCertificate> certificates;
    certificates.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        try {
            certificates << readRecord<TXTrainerCertificate>(row, QStringLiteral("certificate"));
        } catch (const RecordFormatError &) {
            // Reported by readRecord; the other certificates are still shown.
        }
    }
    co_return certificates;
}

// TX Spread

QCoro::Task<std::optional<TXSpreadProgress>> ProgrammeStore::getTXSpreadProgress(QString playerId, EventType eventType)
{
    return readProgress<TXSpreadProgress>(m_rows, ProgrammeTables::txSpread, playerId, eventType);
}

QCoro::Task<> ProgrammeStore::insertTXSpreadProgress(TXSpreadProgress progress)
{
    return m_rows.insertProgress(ProgrammeTables::txSpread, progress.toMap());
}

QCoro::Task<bool> ProgrammeStore::createTXSpreadProgress(TXSpreadProgress progress)
{
    return m_rows.createProgress(ProgrammeTables::txSpread, progress.toMap());
}

QCoro::Task<> ProgrammeStore::updateTXSpreadProgress(TXSpreadProgress progress)
{
    return m_rows.updateProgress(ProgrammeTables::txSpread, progress.toMap());
}

QCoro::Task<> ProgrammeStore::insertTXSpreadSession(TXSpreadSession attempt)
{
    return m_rows.insertAttempt(ProgrammeTables::txSpread, attempt.toMap());
}

QCoro::Task<> ProgrammeStore::updateTXSpreadSession(TXSpreadSession attempt)
{
    return m_rows.updateAttempt(ProgrammeTables::txSpread, attempt.toMap());
}

// Rediz Id

QCoro::Task<std::optional<CatchMeProgress>> ProgrammeStore::getCatchMeProgress(QString playerId, EventType eventType)
{
    return readProgress<CatchMeProgress>(m_rows, ProgrammeTables::catchMe, playerId, eventType);
}

QCoro::Task<bool> ProgrammeStore::createCatchMeProgress(CatchMeProgress progress)
{
    return m_rows.createProgress(ProgrammeTables::catchMe, progress.toMap());
}

QCoro::Task<> ProgrammeStore::updateCatchMeProgress(CatchMeProgress progress)
{
    return m_rows.updateProgress(ProgrammeTables::catchMe, progress.toMap());
}

QCoro::Task<> ProgrammeStore::insertCatchMeSession(CatchMeSession attempt)
{
    return m_rows.insertAttempt(ProgrammeTables::catchMe, attempt.toMap());
}

QCoro::Task<> ProgrammeStore::updateCatchMeSession(CatchMeSession attempt)
{
    return m_rows.updateAttempt(ProgrammeTables::catchMe, attempt.toMap());
}
