#pragma once

#include <QCoroTask>
#include <QList>
#include <QVariantMap>

class FocusStore;

// Where the headband's recorded samples go: one batch of focus_samples rows, written in one
// transaction. A failure reaches the caller as an exception.
class FocusSampleWriter
{
public:
    virtual ~FocusSampleWriter() = default;
    virtual QCoro::Task<> writeBatch(QList<QVariantMap> rows) = 0;
};

// The database's focus store as the writer.
class StoreFocusSampleWriter final : public FocusSampleWriter
{
public:
    explicit StoreFocusSampleWriter(FocusStore &store) : m_store(store) {}
    QCoro::Task<> writeBatch(QList<QVariantMap> rows) override;

private:
    FocusStore &m_store;
};
