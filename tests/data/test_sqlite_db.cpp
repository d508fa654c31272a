// The SQLite wrapper: value binding, transactions and conflict rules.

#include "data/sqlite_db.h"
#include "database_test_support.h"

namespace {

class SqliteDbTest : public DatabaseFileTest
{
protected:
    void SetUp() override
    {
        DatabaseFileTest::SetUp();
        // SQLite creates a missing database file but not a missing folder, so the folder has to
        // exist before open.
        QDir().mkpath(appDataPath());
        db.open(dbPath());
        // The value column has no declared type, so SQLite stores each value in the kind it was
        // bound with. A typed column could convert it and spoil the round-trip test.
        db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT UNIQUE, value)");
    }
    SqliteDb db;
};

TEST_F(SqliteDbTest, ValuesRoundTripWithTheirKinds)
{
    struct Case
    {
        QVariant in;
        QMetaType::Type out;
    };
    // SQLite has a single integer kind, so bool and int both come back as LongLong. The byte array
    // is given its length because it starts with a zero byte, which would otherwise end it at
    // once.
    const Case cases[] = {
        {QVariant(), QMetaType::UnknownType},
        {true, QMetaType::LongLong},
        {42, QMetaType::LongLong},
        {qint64(1706781600123), QMetaType::LongLong},
        {10.9, QMetaType::Double},
        {QString("ä \"quoted\" 'text'"), QMetaType::QString},
        {QByteArray("\x00\x01", 2), QMetaType::QByteArray},
    };
    int id = 0;
    for (const Case &c : cases) {
        db.execute("INSERT INTO t (id, value) VALUES (?, ?)", {++id, c.in});
        const QVariant back = db.scalar("SELECT value FROM t WHERE id = ?", {id});
        EXPECT_EQ(back.typeId(), c.out) << id;
        // true comes back as the integer 1, so it is compared as a number. For the null value the
        // type check alone is enough.
        if (c.in.typeId() == QMetaType::Bool) {
            EXPECT_EQ(back.toInt(), 1);
        } else if (c.in.isValid()) {
            EXPECT_EQ(back, c.in) << id;
        }
    }
}

TEST_F(SqliteDbTest, WrongArgumentCountIsAnErrorNotAPartialBind)
{
    EXPECT_THROW(db.execute("INSERT INTO t (id, value) VALUES (?, ?)", {1}), SqliteError);
    // SQLite treats an unbound parameter as NULL, so without a count check the row (1, NULL) could
    // have been stored. The table must stay empty.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").toInt(), 0);
}

TEST_F(SqliteDbTest, TransactionsCommitRollBackAndNest)
{
    // The callback's own exception must reach the caller with its type unchanged, after the
    // rollback.
    EXPECT_THROW(db.transaction([&] {
        db.execute("INSERT INTO t (id) VALUES (1)");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").toInt(), 0);
    EXPECT_FALSE(db.inTransaction());

    // An inner failure rolls back only the inner part.
    db.transaction([&] {
        db.execute("INSERT INTO t (id) VALUES (1)");
        try {
            // The inner exception is caught inside the outer callback, so the outer transaction
            // ends normally and commits. Row 1 stays and row 2 is gone; if the exception escaped,
            // both would be lost.
            db.transaction([&] {
                db.execute("INSERT INTO t (id) VALUES (2)");
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error &) {
        }
    });
    EXPECT_EQ(db.scalar("SELECT group_concat(id) FROM t").toString(), "1");
}

TEST_F(SqliteDbTest, InsertAndUpdateQuoteColumnNamesAndBindValues)
{
    EXPECT_EQ(db.insert("t", {{"name", "a"}, {"value", "x'); DROP TABLE t; --"}}), 1);
    // The name "a" is already taken and the column is UNIQUE. The ignore rule skips the row and
    // returns 0, the default rule below raises, and replace puts the new row in place of the old
    // one.
    EXPECT_EQ(db.insert("t", {{"name", "a"}, {"value", 2}}, ConflictRule::ignore), 0);
    EXPECT_THROW(db.insert("t", {{"name", "a"}}), SqliteError);
    db.insert("t", {{"name", "a"}, {"value", 3}}, ConflictRule::replace);
    EXPECT_EQ(db.scalar("SELECT value FROM t WHERE name = 'a'").toInt(), 3);
    EXPECT_EQ(db.update("t", {{"value", 4}}, "name = ?", {"a"}), 1);
    // No WHERE is needed, since the steps above must leave exactly one row.
    EXPECT_EQ(db.scalar("SELECT value FROM t").toInt(), 4);
    // A column name is an identifier, never statement text.
    EXPECT_THROW(db.insert("t", {{"value) VALUES (1); --", 1}}), SqliteError);
    // SQL text passed as a value and as a column name must both leave the table standing.
    EXPECT_TRUE(db.tableExists("t"));
}

} // namespace
