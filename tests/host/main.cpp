#include <gtest/gtest.h>

#include <QApplication>

// Widgets need the application before any test builds one; the offscreen platform keeps the
// tests off the screen.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
