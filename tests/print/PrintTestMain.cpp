#include <QApplication>

#include <gtest/gtest.h>

// Dialogs, printers and the preview need a widget application.
int main(int argc, char** argv)
{
    // Headless even when CTest lists the cases, which it does without the test environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
