// Rows stream: a long query holds one row at a time in the client, several cursors share a
// connection, and a cursor let go early frees the connection at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/database_error.h"
#include "engine/postgres/postgres_cursor.h"
#include "server_fixture.h"
#include "tests/common/error_of.h"

using engine::Value;

namespace {

// A figure of /proc/self/status, in kB ("VmHWM", "VmRSS").
long statusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::stol(line.substr(key.size() + 1));
    return -1;
}

// Starts the peak resident size again from the present one, where the system allows it.
void resetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

class StreamTest : public ServerTest {};

TEST_F(StreamTest, AMillionRowsPassOneAtATime) {
    constexpr long kRows = 1000000;
    // about 110 bytes of text a row: the rows together are over 100 MB
    auto cursor = admin->execute(
        "select g, repeat('x', 100) || g as t from (select generate_series(1, :n) g) s",
        {{"N", Value::fromInteger(kRows)}});
    ASSERT_TRUE(cursor);
    auto* pg = dynamic_cast<engine::postgres::PostgresCursor*>(cursor.get());
    ASSERT_TRUE(pg);
    resetPeakMemory();
    const long before = statusKb("VmHWM");
    Row row(2);
    long count = 0;
    double sum = 0;
    std::size_t mostHeld = 0;
    std::size_t textBytes = 0;
    while (cursor->next(row.data())) {
        ++count;
        sum += row[0].asFloat();
        textBytes += row[1].textValue().size();
        mostHeld = std::max(mostHeld, pg->rowsHeld());
    }
    const long grown = statusKb("VmHWM") - before;
    EXPECT_EQ(count, kRows);
    EXPECT_DOUBLE_EQ(sum, 500000500000.0);
    EXPECT_GT(textBytes, 100u * 1000000u);
    // never a row held beyond the one being handed out
    EXPECT_EQ(mostHeld, 0u);
    // and the process's peak grew by far less than the rows would take
    EXPECT_LT(grown, 32 * 1024) << "peak resident size grew by " << grown << " kB";
    std::printf("1,000,000 rows (%zu MB of text): peak resident size grew by %ld kB\n",
                textBytes / 1000000, grown);
}

TEST_F(StreamTest, CursorsShareTheConnectionAndKeepTheirRows) {
    run(*admin, "create table log (n int)");
    auto first = admin->execute("select g from generate_series(1, 1000) g", {});
    Row row(1);
    for (int i = 1; i <= 10; ++i) {
        ASSERT_TRUE(first->next(row.data()));
        EXPECT_EQ(row[0].asInteger(), i);
    }
    // another statement while the first cursor streams: the first reads the rest into itself
    run(*admin, "insert into log values (:n)", {{"N", Value::fromInteger(7)}});
    auto* pg = dynamic_cast<engine::postgres::PostgresCursor*>(first.get());
    ASSERT_TRUE(pg);
    EXPECT_EQ(pg->rowsHeld(), 990u);
    auto second = admin->execute("select n from log", {});
    ASSERT_TRUE(second->next(row.data()));
    EXPECT_EQ(row[0].asInteger(), 7);
    EXPECT_FALSE(second->next(row.data()));
    for (int i = 11; i <= 1000; ++i) {
        ASSERT_TRUE(first->next(row.data()));
        ASSERT_EQ(row[0].asInteger(), i);
    }
    EXPECT_FALSE(first->next(row.data()));
}

TEST_F(StreamTest, AFailureAfterSomeRowsComesInItsPlaceAndTheConnectionGoesOn) {
    const std::string sql = "select 1 / (500 - g) from generate_series(1, 1000) g";
    for (bool parked : {false, true}) {
        auto cursor = admin->execute(sql, {});
        Row row(1);
        if (parked) run(*admin, "select 1");  // the rest, failure included, read in advance
        int rows = 0;
        const std::string message = errorOf([&] {
            while (cursor->next(row.data())) ++rows;
        });
        EXPECT_EQ(message, "ORA-01476: divisor is equal to zero") << parked;
        EXPECT_EQ(rows, 499) << parked;
        EXPECT_FALSE(cursor->next(row.data()));
        cursor.reset();
        EXPECT_EQ(rowsOf(*admin, "select 2")[0][0], Value::fromFloat(2));
    }
}

TEST_F(StreamTest, ACursorLetGoEarlyStopsTheServer) {
    auto cursor = admin->execute("select generate_series(1, 100000000) g", {});
    Row row(1);
    ASSERT_TRUE(cursor->next(row.data()));
    cursor.reset();
    // the connection is free at once (reading the rest would take minutes)
    EXPECT_EQ(rowsOf(*admin, "select 3")[0][0], Value::fromFloat(3));
    // inside a transaction the rest is read and dropped instead, and the transaction goes on
    run(*admin, "create table k (n int)");
    run(*admin, "begin");
    run(*admin, "insert into k values (1)");
    cursor = admin->execute("select g from generate_series(1, 10000) g", {});
    ASSERT_TRUE(cursor->next(row.data()));
    cursor.reset();
    run(*admin, "commit");
    EXPECT_EQ(rowsOf(*admin, "select count(*) from k")[0][0], Value::fromFloat(1));
}

}  // namespace
