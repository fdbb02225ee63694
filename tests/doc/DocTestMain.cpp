#include <gtest/gtest.h>

#include <QApplication>

// The document's tests need widgets (dialogs, message boxes, the main window):
// one application object for the whole run, offscreen.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Headless even when CTest lists the cases, which it does without the test environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
