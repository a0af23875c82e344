// Writes pictures of the dialogs for the documentation when run by hand:
//   VELKATOR_SCREENSHOTS=<folder> xvfb-run -a tests_dialogs
//     --gtest_also_run_disabled_tests --gtest_filter='*Screenshot*'
#include "dialogs/Form10.h"
#include "model/OptionsList.h"
#include "platform/ScriptedUi.h"
#include "settings/ClampSpinBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QPixmap>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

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
  QApplication::processEvents();
  const QString path = QDir(shotFolder()).filePath(name);
  EXPECT_TRUE(form.grab().save(path)) << path.toStdString();
}

TEST(DISABLED_Screenshot, GeneratorWithItsPicture)
{
  ASSERT_FALSE(shotFolder().isEmpty());
  ScriptedUi ui;
  TForm10 form;
  form.LayoutForKind(TForm10::Plain16, true);
  form.MatrixGenButtons->button(6)->click();
  form.rxParam2->setValue(7);
  save(form, QStringLiteral("case-generator.png"), form.PageControl1, form.TabMatrixGen);
}

}  // namespace
