// Writes pictures of the dialogs for the documentation when run by hand:
//   VELKATOR_SCREENSHOTS=<folder> xvfb-run -a tests_dialogs
//     --gtest_also_run_disabled_tests --gtest_filter='*Screenshot*'
#include "DialogForms.h"
#include "dialogs/Form10.h"
#include "dialogs/Form4.h"
#include "dialogs/Form7.h"
#include "model/CaseElements.h"
#include "model/LogicElements.h"
#include "platform/ClampSpinBox.h"
#include "platform/ScriptedUi.h"
#include "settings/InitApp.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Empty when the variable is not set; the fixture reports that as a failure.
QString shotFolder()
{
  return qEnvironmentVariable("VELKATOR_SCREENSHOTS");
}

// Shows the form (which opens its first page), then the page to be seen.
void save(QWidget& form, const QString& name, QTabWidget* pages = nullptr, QWidget* page = nullptr)
{
  form.show();
  QApplication::processEvents();
  if (pages && page)
    pages->setCurrentWidget(page);
  // The page is switched after the form has been shown, because showing it opens the first page
  // again. Pending events are then handled once more so that the new page is laid out before it is
  // grabbed.
  QApplication::processEvents();
  const QString path = QDir(shotFolder()).filePath(name);
  // The picture format follows from the ending of the file name.
  EXPECT_TRUE(form.grab().save(path)) << path.toStdString();
  form.hide();
}

// GoogleTest skips a suite whose name starts with DISABLED_ unless told otherwise, so an ordinary
// run writes no pictures.
class DISABLED_Screenshot : public ::testing::Test
{
protected:
  DISABLED_Screenshot() : settings(nullptr, dir.file(QStringLiteral("graphic.ini")))
  {
    InitModule = &settings;
    // Checked because QDir takes an empty path as the current directory, and the pictures would
    // land there.
    EXPECT_FALSE(shotFolder().isEmpty());
  }
  ~DISABLED_Screenshot() override { InitModule = nullptr; }

  // Built before settings, which takes its file path from it.
  testsupport::TempDir dir;
  TInitModule settings;
  ScriptedUi ui;
  DialogForms forms;
};

TEST_F(DISABLED_Screenshot, ElementDialogOfAnAnd)
{
  Entitys::TAndElement element(nullptr);
  Form4->LoadFromElement(&element);
  save(*Form4, QStringLiteral("element-dialog-and.png"));
  // The form is still loaded from the first picture, so just the page differs.
  save(*Form4, QStringLiteral("element-dialog-and-pins.png"), Form4->PageControl1, Form4->TabSheet2);
}

TEST_F(DISABLED_Screenshot, TimerDialog)
{
  Entitys::TTimerElement element(nullptr);
  element.SetTime(1500);
  Form7->LoadFromElement(&element);
  save(*Form7, QStringLiteral("timer-dialog.png"));
}

TEST_F(DISABLED_Screenshot, SixteenInputTableWithAGeneratedTable)
{
  Entitys::TCase16Element element(nullptr, 4);
  Form10->LoadFromElement(&element, true);
  Form10->MatrixGenButtons->button(1)->click();
  Form10->rxParam2->setValue(15);
  Form10->rxParam1->setValue(0);
  Form10->StartMatrixGen->click();
  // The row is selected before save() turns to the table page, so the picture shows it as the
  // current one.
  Form10->SetCurrentTableRow(17);
  save(*Form10, QStringLiteral("case-table-generated.png"), Form10->PageControl1, Form10->TabSheet3);
}

TEST_F(DISABLED_Screenshot, GeneratorWithItsPicture)
{
  Entitys::TCase16Element element(nullptr, 4);
  Form10->LoadFromElement(&element, true);
  Form10->MatrixGenButtons->button(6)->click();
  // StartMatrixGen is not pressed here: the page is pictured with its mode and parameter set but
  // before a run.
  Form10->rxParam2->setValue(7);
  save(*Form10, QStringLiteral("case-generator.png"), Form10->PageControl1, Form10->TabMatrixGen);
}

}  // namespace
