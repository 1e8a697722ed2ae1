#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <cstring>
#include <memory>

// Widgets need the application before any test builds one; the offscreen platform keeps the
// tests off the screen. `--host-app=none` or `--host-app=core` play hosts without a widget
// application, for the tests of how the module starts in them.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const char* kind = "widgets";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--host-app=", 11) == 0) kind = argv[i] + 11;
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QCoreApplication> app;
    if (std::strcmp(kind, "core") == 0)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else if (std::strcmp(kind, "none") != 0)
        app = std::make_unique<QApplication>(argc, argv);
    return RUN_ALL_TESTS();
}
