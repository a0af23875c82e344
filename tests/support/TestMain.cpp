// The main of every test binary: a QApplication on the offscreen platform,
// so that widgets, fonts and painting work without a display, and Qt's
// warnings of programming faults failing the test that caused them, and
// scripted dialogs run modally as users get them.
#include "QtWarnings.h"
#include "RealDialogs.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::installQtWarningCheck();
  testsupport::installDialogRunner();
  return RUN_ALL_TESTS();
}
