#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/date_time.h"
#include "engine/format_settings.h"
#include "host/data_module_library.h"
#include "host/deployment_settings.h"
#include "host/entry_arguments.h"
#include "host/form_display.h"

namespace {

TEST(LanguageParameter, OnlyAWholeIntegerCounts) {
    struct Case {
        std::optional<std::string> text;
        int expected;
    };
    const Case cases[] = {
        {"3", 3},          {"2", 2},  {"+3", 3},  {"-1", -1},          {"7", 7},
        {std::nullopt, 1}, {"", 1},   {"3.0", 1}, {"3 ", 1},           {" 3", 1},
        {"English", 1},    {"3x", 1}, {"0x3", 1}, {"999999999999", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::parseLanguage(c.text), c.expected) << (c.text ? *c.text : "<missing>");
}

TEST(DefaultCompanyParameter, DecimalWithTheLocaleSeparatorElseOne) {
    struct Case {
        std::optional<std::string> text;
        char separator;
        double expected;
    };
    const Case cases[] = {
        {"2", '.', 2},   {"2", ',', 2},          {"2.5", '.', 2.5}, {"2,5", ',', 2.5},
        {"2.5", ',', 1}, {"2,5", '.', 1},        {" 12 ", '.', 12}, {"abc", '.', 1},
        {"", ',', 1},    {std::nullopt, ',', 1}, {"-3", '.', -3},   {"1e2", '.', 100},
        {"nan", '.', 1}, {"inf", '.', 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(host::parseDefaultCompany(c.text, c.separator), c.expected)
            << (c.text ? *c.text : "<missing>") << " with '" << c.separator << "'";
}

TEST(EntryArguments, OnlyTheLowestByteOfModalCounts) {
    struct Case {
        std::uintptr_t modal;
        bool expected;
    };
    const Case cases[] = {{0, false},
                          {1, true},
                          {2, true},
                          {0xFF, true},
                          {0x100, false},
                          {0x101, true},
                          {0xFF00, false},
                          {~std::uintptr_t{0xFF}, false},
                          {~std::uintptr_t{0}, true}};
    for (const auto& c : cases) EXPECT_EQ(host::modalFromArgument(c.modal), c.expected) << c.modal;
}

TEST(ClockCheck, ThreeHoursApartPassesOneMinuteMoreDoesNot) {
    const double local = engine::DateTime::fromCivil({2024, 3, 15, 10, 30, 0, 0});
    const double minute = 1.0 / (24 * 60);
    struct Case {
        const char* name;
        double server;
        bool agree;
    };
    const Case cases[] = {
        {"same clock", local, true},
        {"2h59 ahead", local + 179 * minute, true},
        {"2h59 behind", local - 179 * minute, true},
        {"exactly 3h ahead", local + 0.125, true},
        {"exactly 3h behind", local - 0.125, true},
        {"3h01 ahead", local + 181 * minute, false},
        {"3h01 behind", local - 181 * minute, false},
        {"a day ahead", local + 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(host::clocksAgree(c.server, local), c.agree) << c.name;
}

TEST(DeploymentSettings, ReadFromNameValueLinesWithFixedDriverParameters) {
    const auto s = host::DeploymentSettings::fromText(
        "USER NAME=demo\r\nSERVER NAME=/srv/suite.db\r\nPASSWORD=s3cret\r\nROLE PASSWORD=r0le\r\n");
    EXPECT_EQ(s.serverName(), "/srv/suite.db");
    EXPECT_EQ(s.userName(), "demo");
    EXPECT_EQ(s.password(), "s3cret");
    ASSERT_TRUE(s.rolePassword().has_value());
    EXPECT_EQ(*s.rolePassword(), "r0le");
    const auto params = s.storedConnectionParams();
    EXPECT_EQ(params.valueOr("SERVER NAME", "?"), "/srv/suite.db");
    EXPECT_EQ(params.valueOr("PASSWORD", "?"), "s3cret");
    EXPECT_EQ(params.valueOr("DEFAULT COMPANY", "?"), "1");
    EXPECT_EQ(params.valueOr("SQLPASSTHRU MODE", "?"), "SHARED AUTOCOMMIT");
    EXPECT_EQ(params.valueOr("SCHEMA CACHE DIR", "?"), "");
    // The role password is the module's own secret, not a connection parameter.
    EXPECT_FALSE(params.value("ROLE PASSWORD").has_value());
}

TEST(DeploymentSettings, NoSettingsMeansNoBuiltInSecrets) {
    const auto s = host::DeploymentSettings::fromText("");
    EXPECT_EQ(s.password(), "");
    EXPECT_FALSE(s.rolePassword().has_value());
}

TEST(DeploymentSettings, EnvironmentOverridesTheFile) {
    const std::string dir = ::testing::TempDir();
    const std::string file = dir + "/module_env.settings";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("SERVER NAME=/from/file.db\nUSER NAME=fileuser\nROLE PASSWORD=fromfile\n", f);
    std::fclose(f);
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    for (const char* v : {"CTB_SERVER_NAME", "CTB_USER_NAME", "CTB_PASSWORD", "CTB_ROLE_PASSWORD"})
        unsetenv(v);
    setenv("CTB_MODULE_SETTINGS", file.c_str(), 1);
    setenv("CTB_USER_NAME", "envuser", 1);
    setenv("CTB_ROLE_PASSWORD", "fromenv", 1);
    const auto s = host::DeploymentSettings::load();
    unsetenv("CTB_MODULE_SETTINGS");
    unsetenv("CTB_USER_NAME");
    unsetenv("CTB_ROLE_PASSWORD");
    EXPECT_EQ(s.serverName(), "/from/file.db");
    EXPECT_EQ(s.userName(), "envuser");
    EXPECT_EQ(*s.rolePassword(), "fromenv");
}

TEST(DeploymentSettings, AFileWithPasswordsThatOthersCanReadIsRefused) {
    const std::string file = ::testing::TempDir() + "/module_open.settings";
    const auto write = [&](const char* text, std::filesystem::perms perms) {
        FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
        std::filesystem::permissions(file, perms);
    };
    using P = std::filesystem::perms;
    setenv("CTB_MODULE_SETTINGS", file.c_str(), 1);
    write("SERVER NAME=/x.db\nUSER NAME=u\nPASSWORD=secret\n",
          P::owner_read | P::owner_write | P::others_read);
    std::string refused;
    try {
        (void)host::DeploymentSettings::load();
    } catch (const std::exception& e) {
        refused = e.what();
    }
    EXPECT_NE(refused.find("chmod 600 " + file), std::string::npos) << refused;
    EXPECT_EQ(refused.find("secret"), std::string::npos);
    // no password in it: nothing to keep from others
    write("SERVER NAME=/x.db\nUSER NAME=u\n", P::owner_read | P::owner_write | P::others_read);
    EXPECT_EQ(host::DeploymentSettings::load().serverName(), "/x.db");
    unsetenv("CTB_MODULE_SETTINGS");
    std::filesystem::remove(file);
}

TEST(ShortDateFormat, DayMonthFourDigitYearWhateverTheLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "en_US.UTF-8");  // month first there, when installed
    engine::FormatSettings::setShortDateFormat("dd/mm/yyyy");
    EXPECT_EQ(engine::FormatSettings::formatShortDate(engine::DateTime::fromDate(2024, 3, 5)),
              "05/03/2024");
    EXPECT_EQ(
        engine::FormatSettings::formatShortDate(engine::DateTime::fromDate(1999, 12, 31) + 0.75),
        "31/12/1999");
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
