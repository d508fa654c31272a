#pragma once

#include "data/database_schema.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

// A record's row, described once: for each column its name, its SQL declaration, and how the
// record writes it, reads it back and changes it in a copy. The table's layout (`layout`), the
// row (`write`, a record's toMap), the record read from a row (`read`, its fromMap) and a changed
// copy (`change`, its copyWith) all follow from the one list, in column order.

// What a reader knows beside the row.
struct RowReading
{
    QDateTime now;          // the time of reading, for values a row may lack
    QStringList unreadable; // the columns read with their defaults, for the record's warning line
};

// The column being read: the row, its key, and the record as read so far (every column before
// this one).
template<typename Record>
struct RowField
{
    const QVariantMap &row;
    const QString &key;
    RowReading &reading;
    const Record &soFar;

    QVariant value() const { return row.value(key); }
};

// How a member is written into its column and read back: `write(value)` gives the row value;
// `read(member, field)` sets the member from a RowField, or throws RecordFormatError.
template<typename Write, typename Read>
struct RowForm
{
    Write write;
    Read read;
};
// Spelled out for compilers without deduction for aggregates (clang before 17, which builds the
// fuzzers).
template<typename Write, typename Read>
RowForm(Write, Read) -> RowForm<Write, Read>;

// The records that copyWith never changes.
struct NoChanges
{
};

namespace recordcolumns_detail {
// A change of an optional member gives its value (a failure reason once set is replaced, never
// cleared); a change of any other member the member's type.
template<typename T>
struct ChangeOf
{
    using type = T;
};
template<typename T>
struct ChangeOf<std::optional<T>>
{
    using type = T;
};
} // namespace recordcolumns_detail

// The optional member of a Changes struct that replaces a record member of type T.
template<typename T, typename Changes>
using ChangeMember = std::optional<typename recordcolumns_detail::ChangeOf<T>::type> Changes::*;

template<typename Record, typename Changes = NoChanges>
struct RecordColumn
{
    QString name;
    QString declaration; // as the table declares it: "INTEGER NOT NULL DEFAULT 0"
    std::function<QVariant(const Record &)> write;                             // none: never written
    std::function<void(Record &, const QVariantMap &, RowReading &)> read;     // none: never read
    std::function<void(Record &, const Changes &)> change;                     // none: copies keep it

    // A member in its column by `form`; a copy keeps it.
    template<typename T, typename Write, typename Read>
    RecordColumn(const char *columnName, const char *columnDeclaration, T Record::*member, RowForm<Write, Read> form)
        : name(QString::fromLatin1(columnName)),
          declaration(QString::fromLatin1(columnDeclaration)),
          write([member, form](const Record &record) { return QVariant(form.write(record.*member)); }),
          read([member, form, key = name](Record &record, const QVariantMap &row, RowReading &reading) {
              form.read(record.*member, RowField<Record>{row, key, reading, record});
          })
    {
    }

    // The same, and a copy takes the value `changed` gives when it gives one.
    template<typename T, typename Write, typename Read>
    RecordColumn(const char *columnName, const char *columnDeclaration, T Record::*member, RowForm<Write, Read> form,
                 std::type_identity_t<ChangeMember<T, Changes>> changed)
        : RecordColumn(columnName, columnDeclaration, member, form)
    {
        change = changeBy(member, changed);
    }

    // A column written from the record and never read back (a total the record works out).
    static RecordColumn derived(const char *columnName, const char *columnDeclaration,
                                std::function<QVariant(const Record &)> value)
    {
        return RecordColumn(columnName, columnDeclaration, std::move(value));
    }
    // A column always written with the same value and never read back.
    static RecordColumn constant(const char *columnName, const char *columnDeclaration, QVariant value)
    {
        return RecordColumn(columnName, columnDeclaration, [value](const Record &) { return value; });
    }
    // A column of the table the record neither writes nor reads: the table's default fills it.
    static RecordColumn layoutOnly(const char *columnName, const char *columnDeclaration)
    {
        return RecordColumn(columnName, columnDeclaration, {});
    }

    template<typename T>
    static std::function<void(Record &, const Changes &)> changeBy(T Record::*member, ChangeMember<T, Changes> changed)
    {
        return [member, changed](Record &record, const Changes &changes) {
            if (const auto &value = changes.*changed)
                record.*member = *value;
        };
    }

private:
    RecordColumn(const char *columnName, const char *columnDeclaration, std::function<QVariant(const Record &)> value)
        : name(QString::fromLatin1(columnName)), declaration(QString::fromLatin1(columnDeclaration)), write(std::move(value))
    {
    }
};

template<typename Record, typename Changes = NoChanges>
class RecordColumns
{
public:
    using Column = RecordColumn<Record, Changes>;

    RecordColumns(std::initializer_list<Column> columns) : m_columns(columns) {}
    explicit RecordColumns(QList<Column> columns) : m_columns(std::move(columns)) {}

    const QList<Column> &columns() const { return m_columns; }

    // The table's columns, in order.
    QList<DatabaseSchema::Column> layout() const
    {
        QList<DatabaseSchema::Column> layout;
        for (const Column &column : m_columns)
            layout.append(DatabaseSchema::Column{column.name, column.declaration});
        return layout;
    }

    // The row: every written column.
    QVariantMap write(const Record &record) const
    {
        QVariantMap row;
        for (const Column &column : m_columns) {
            if (column.write)
                row.insert(column.name, column.write(record));
        }
        return row;
    }

    // Sets every read column of `record` from `row`, in column order; the first column that
    // cannot be read throws its RecordFormatError.
    void read(Record &record, const QVariantMap &row, RowReading &reading) const
    {
        for (const Column &column : m_columns) {
            if (column.read)
                column.read(record, row, reading);
        }
    }

    // `record` with every change `changes` gives.
    Record changed(Record record, const Changes &changes) const
    {
        for (const Column &column : m_columns) {
            if (column.change)
                column.change(record, changes);
        }
        return record;
    }

    // The same columns with one declared otherwise.
    RecordColumns declaring(const char *name, const char *declaration) const
    {
        RecordColumns copy = *this;
        copy.at(name).declaration = QString::fromLatin1(declaration);
        return copy;
    }
    // The same columns with `column` after the one named `after`.
    RecordColumns inserting(const char *after, Column column) const
    {
        RecordColumns copy = *this;
        copy.m_columns.insert(copy.position(after) + 1, std::move(column));
        return copy;
    }
    // The same columns with the named one taken by copies from `changed`.
    template<typename T>
    RecordColumns changing(const char *name, T Record::*member, std::type_identity_t<ChangeMember<T, Changes>> changed) const
    {
        RecordColumns copy = *this;
        copy.at(name).change = Column::changeBy(member, changed);
        return copy;
    }

private:
    qsizetype position(const char *name) const
    {
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            if (m_columns[i].name == QLatin1String(name))
                return i;
        }
        throw std::logic_error(std::string("no column ") + name + " in the record's description");
    }
    Column &at(const char *name) { return m_columns[position(name)]; }

    QList<Column> m_columns;
};
