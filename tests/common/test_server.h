#pragma once

#include <cstdlib>
#include <string>

// The PostgreSQL server of the tests that need one: the libpq URI in CTB_TEST_SERVER, which
// scripts/test sets (through scripts/test-server). Empty when none is given.
inline std::string testServerUri() {
    const char* uri = std::getenv("CTB_TEST_SERVER");
    return uri ? uri : "";
}

// What a test that needs a server says when none is given.
inline constexpr const char* kNoTestServer =
    "CTB_TEST_SERVER is not set: this test needs a PostgreSQL server. Run it through scripts/test, "
    "or start one with scripts/test-server and set CTB_TEST_SERVER to the URI it prints.";
