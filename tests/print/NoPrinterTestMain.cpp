#include <QApplication>

#include <gtest/gtest.h>

// A CUPS server that is not there offers no printer, whatever this machine has.
int main(int argc, char** argv)
{
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    // Headless even when CTest lists the cases, which it does without the test environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
