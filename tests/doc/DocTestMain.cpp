#include <gtest/gtest.h>

#include <QApplication>

// The document's tests need widgets (dialogs, message boxes, the main window):
// one application object for the whole run, offscreen.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
