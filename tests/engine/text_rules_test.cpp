#include "engine/text_rules.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/name_compare.h"

namespace {

using namespace std::string_literals;

TEST(TextCase, OnlyAsciiLettersChangeCase) {
    struct Case {
        std::string text, upper, lower;
    };
    const Case cases[] = {
        {"", "", ""},
        {"abc_XYZ 09", "ABC_XYZ 09", "abc_xyz 09"},
        {"i", "I", "i"},           // no dotted capital whatever the locale
        {"@[`{", "@[`{", "@[`{"},  // the neighbours of both alphabets
        {"a\xC3\xA7\xC3\xA3o", "A\xC3\xA7\xC3\xA3O", "a\xC3\xA7\xC3\xA3o"},  // UTF-8 "ação"
        {"\xC3\x87\xC3\x83O", "\xC3\x87\xC3\x83O", "\xC3\x87\xC3\x83o"},     // UTF-8 "ÇÃO"
        {"\xE7\xC7\xFF\x80", "\xE7\xC7\xFF\x80", "\xE7\xC7\xFF\x80"},        // Latin-1 bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::upperAscii(c.text), c.upper) << c.text;
        EXPECT_EQ(engine::lowerAscii(c.text), c.lower) << c.text;
    }
}

TEST(TextCase, EveryByteOutsideTheLettersIsKept) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool small = b >= 'a' && b <= 'z';
        const bool capital = b >= 'A' && b <= 'Z';
        EXPECT_EQ(engine::upperAscii(c), small ? static_cast<char>(b - 32) : c) << b;
        EXPECT_EQ(engine::lowerAscii(c), capital ? static_cast<char>(b + 32) : c) << b;
    }
}

TEST(TextCase, NamesCompareIgnoringAsciiCaseOnly) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"", "", true},
        {"Data_Base", "DATA_BASE", true},
        {"empresa", "EMPRESA1", false},
        {"@", "`", false},  // one bit apart, but not letters
        {"[", "{", false},
        {"\xC3\xA7", "\xC3\x87", false},  // ç and Ç: not ASCII, compared as written
        {"\xC3\xA7", "\xC3\xA7", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::sameNameIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(Trim, RemovesBlanksAtBothEndsOnly) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {" \t\r\n", ""},
        {"x", "x"},
        {"  a  b ", "a  b"},
        {"\tORA-00001\r\n", "ORA-00001"},
        {"\va\f", "\va\f"},  // only space, tab, CR and LF are blanks
        {"\xC2\xA0"
         "a\xC2\xA0",
         "\xC2\xA0"
         "a\xC2\xA0"},  // a no-break space is text
        {"a\0b "s, "a\0b"s},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::trim(c.text), c.expected) << c.text;
}

TEST(QuoteIdentifier, QuotesAndDoublesInnerQuotes) {
    struct Case {
        std::string name, expected;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"conta", "\"conta\""},
        {"a\"b", "\"a\"\"b\""},
        {"\"", "\"\"\"\""},
        {"\"\"; drop table t; --", "\"\"\"\"\"; drop table t; --\""},
        {"a\0b"s, "\"a b\""},  // a NUL would cut the statement short
        {"a\xC3\xA7\xC3\xA3o", "\"a\xC3\xA7\xC3\xA3o\""},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::quoteIdentifier(c.name), c.expected) << c.name;
}

// The quoted name is the column's name as the database stores it, whatever it holds.
TEST(QuoteIdentifier, NameSurvivesTheDatabase) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    const std::string names[] = {"a\"b", "select", "a b", "\"", "x\"\"y", "a\xC3\xA7\xC3\xA3o"};
    int table = 0;
    for (const auto& name : names) {
        const std::string t = "t" + std::to_string(table++);
        const std::string ddl = "CREATE TABLE " + t + " (" + engine::quoteIdentifier(name) + ")";
        ASSERT_EQ(sqlite3_exec(db, ddl.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << ddl << ": " << sqlite3_errmsg(db);
        sqlite3_stmt* st = nullptr;
        const std::string sql = "SELECT name FROM pragma_table_info('" + t + "')";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), name);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

}  // namespace
