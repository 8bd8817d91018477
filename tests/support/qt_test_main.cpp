// The main of every Qt test: a private home for the whole process (so no test reads or writes
// the real user's settings, fonts or history), then one QApplication, then GoogleTest.
#include "temp_home.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    TempHome processHome;
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Quillnest");
    QApplication::setApplicationName("Quillnest");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
