// Spelled date elements take the case of the mask as the server writes them.
#include <gtest/gtest.h>

#include "tests/dialect/dialect_harness.h"

using namespace dialect_test;

namespace {

struct CaseForm {
    const char* mask;
    const char* text;  // of Saturday 3 February 2024, 14:05
};

// Every case form of every spelled element: capitals, capitalised, small letters, and the forms
// that mix them (the first two letters decide).
const CaseForm kForms[] = {
    {"MON", "FEB"},
    {"Mon", "Feb"},
    {"mon", "feb"},
    {"MOn", "FEB"},
    {"mON", "feb"},
    {"MONTH", "FEBRUARY "},
    {"Month", "February "},
    {"month", "february "},
    {"FMMonth", "February"},
    {"DAY", "SATURDAY "},
    {"Day", "Saturday "},
    {"day", "saturday "},
    {"FMDay", "Saturday"},
    {"DY", "SAT"},
    {"Dy", "Sat"},
    {"dy", "sat"},
    {"AM", "PM"},
    {"am", "pm"},
    {"Am", "Pm"},
    {"DD-Mon-YYYY", "03-Feb-2024"},
    {"Day, DD \"de\" month", "Saturday , 03 de february "},
};

TEST(DateCase, SpelledElementsFollowTheMasksCase) {
    Db db;
    for (const CaseForm& f : kForms) {
        SCOPED_TRACE(f.mask);
        const auto r = db.run(std::string("select to_char(to_date('03/02/2024 14:05', "
                                          "'DD/MM/YYYY HH24:MI'), '") +
                              f.mask + "') from dual");
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0], f.text);
    }
}

}  // namespace
