// The main of every Qt test: a private home for the whole process (so no test reads or writes
// the real user's settings, fonts or history), then one QApplication, then GoogleTest.
#include "temp_home.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases (CTest does it at build time) needs neither a display nor a home.
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    TempHome processHome;
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Quillnest");
    QApplication::setApplicationName("Quillnest");
    return RUN_ALL_TESTS();
}
