#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ctb_engine.h"
#include "engine/database.h"
#include "engine/query.h"
#include "engine/session.h"
#include "scratch_database.h"

namespace {

struct Rows {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> values;
};

int collect(void* context, int n, const char* const* names, const char* const* values) {
    auto* rows = static_cast<Rows*>(context);
    rows->names.assign(names, names + n);
    std::vector<std::string> row;
    for (int i = 0; i < n; ++i) row.push_back(values[i] ? values[i] : "<null>");
    rows->values.push_back(row);
    return 0;
}

}  // namespace

TEST(CApiTest, OpenExecuteQueryAndLendTheHandle) {
    ScratchFile file;
    const std::string params = "SERVER NAME=" + file.path() + "\nCREATE=TRUE\n";
    ctb_handle* h = ctb_open("SQLITE", params.c_str());
    ASSERT_NE(h, nullptr) << ctb_last_error();
    ASSERT_EQ(ctb_execute(h, "create table s (name varchar2(40), c_value varchar2(40))", nullptr,
                          nullptr, 0),
              0)
        << ctb_last_error();
    const char* names[] = {"name", "value"};
    const char* values[] = {"*BDE*LANGUAGE", nullptr};
    ASSERT_EQ(ctb_execute(h, "insert into s values (:name, :value)", names, values, 2), 0)
        << ctb_last_error();

    Rows rows;
    ASSERT_EQ(ctb_query(h, "select name, c_value from s", nullptr, nullptr, 0, collect, &rows), 0);
    ASSERT_EQ(rows.values.size(), 1u);
    EXPECT_EQ(rows.values[0][0], "*BDE*LANGUAGE");
    EXPECT_EQ(rows.values[0][1], "<null>");

    // The C handle is what a component of the default session borrows.
    engine::Database db("Data_Base");
    db.attachHandle(reinterpret_cast<engine::DatabaseHandle*>(h));
    engine::Query q;
    q.setSql("select count(*) n from s");
    q.open();
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 1);
    db.detachHandle();

    EXPECT_EQ(ctb_execute(h, "select nope from s", nullptr, nullptr, 0), -1);
    EXPECT_EQ(std::string(ctb_last_error()), "ORA-00904: \"NOPE\": invalid identifier");
    ctb_close(h);
    EXPECT_EQ(ctb_execute(h, "select 1", nullptr, nullptr, 0), -1);
    EXPECT_EQ(std::string(ctb_last_error()), "Invalid database handle");
}

TEST(CApiTest, OpenFailureIsReported) {
    EXPECT_EQ(ctb_open("NOSUCH", ""), nullptr);
    EXPECT_EQ(std::string(ctb_last_error()), "Driver not found: NOSUCH");
}
