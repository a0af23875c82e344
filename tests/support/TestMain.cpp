// The main of every test binary: a QApplication on the offscreen platform,
// so that widgets, fonts and painting work without a display, and Qt's
// warnings of programming faults failing the test that caused them.
#include "QtWarnings.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::installQtWarningCheck();
  return RUN_ALL_TESTS();
}
