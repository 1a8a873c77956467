// Runs the tests with a QApplication on the offscreen platform.
#include "testing/TestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    velm::test::installTestSupport();
    return RUN_ALL_TESTS();
}
