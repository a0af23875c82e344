// Writes pictures of the editor for the documentation when run by hand:
//   VELKATOR_SCREENSHOTS=<folder> xvfb-run -a tests_scheme
//     --gtest_also_run_disabled_tests --gtest_filter='*EditorScreenshot*'
#include "TestWindow.h"
#include "model/Driver.h"
#include "platform/ClampSpinBox.h"
#include "platform/ScriptedUi.h"
#include "scheme/ChildWin.h"
#include "scheme/ElementKinds.h"
#include "scheme/InsertElementForm.h"
#include "scheme/Scheme.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Entitys;

namespace {

// The folder must already exist, since saving a picture doesn't create it.
QString shotPath(const QString& name)
{
  return QDir(qEnvironmentVariable("VELKATOR_SCREENSHOTS")).filePath(name);
}

// Every kind of the insert dialog, two driver pins, a connector and a link.
void drawEveryKind(TMDIChild& window)
{
  TScheme& doc = *window.Scheme;
  doc.SetFileName(QStringLiteral("every_kind.qvs"));
  for (int k = 0; k < ElementKinds::kCount; ++k) {
    TElement* e = ElementKinds::Make(k, doc.Owner, k == 18 ? 1 : 3, 200, 1, false);
    doc.AddEntity(e, false);
    // Six columns 170 apart and rows 190 apart: k = 8 falls in column 2, row 1, at (400, 230).
    e->Place(60 + (k % 6) * 170, 40 + (k / 6) * 190, 0, 0);
    e->SetName(QString::fromLatin1(ElementKinds::Info(k).defaultName) + QString::number(k + 1));
    e->SetNumber(k + 1);
    e->SetShown(true);
  }
  auto* in = doc.InsertDriver();
  in->Place(10, 800, 0, 0);
  in->SetName(QStringLiteral("X1"));
  in->SetShown(true);
  auto* var = doc.InsertVarDriver();
  var->Place(400, 800, 0, 0);
  var->SetName(QStringLiteral("V1"));
  var->SetShown(true);
  TLink* link = doc.AddLink(100, 810, 380, 810);
  if (link)
    link->Show();
  doc.SetModified(false);
}

}  // namespace

// The DISABLED_ prefix makes GoogleTest skip this test in ordinary runs, which then write no
// pictures.
TEST(DISABLED_EditorScreenshot, EveryKindAtZoom100And200)
{
  TestSettings settings;
  settings.module.GridStep = 10;
  TMDIChild window;
  window.resize(1200, 900);
  window.show();
  drawEveryKind(window);
  // The buffer is redrawn and pending events are handled before the grab, so the picture shows the
  // finished scheme.
  window.RedrawBuffer();
  QApplication::processEvents();
  EXPECT_TRUE(window.grab().save(shotPath(QStringLiteral("editor-every-kind-100.png"))));
  window.ZoomInActionExecute();
  window.ZoomInActionExecute();
  // Scrolling back to the origin makes the enlarged picture start at the scheme's top left corner.
  window.SetScrollPosition(QPoint(0, 0));
  window.RedrawBuffer();
  QApplication::processEvents();
  EXPECT_TRUE(window.grab().save(shotPath(QStringLiteral("editor-every-kind-200.png"))));

  // The print picture as the page shows it: the scheme stretched over a
  // portrait page at a quarter of its printer size.
  const QImage picture = window.SchemePicture(30);
  QImage page(595, 842, QImage::Format_RGB32);
  page.fill(Qt::lightGray);
  {
    QPainter p(&page);
    // A margin of 10 on each side leaves 595 - 20 = 575 by 842 - 20 = 822.
    p.fillRect(QRect(10, 10, 575, 822), Qt::white);
    // The picture is inset by 30, giving 535 by 782; drawImage fills that rectangle without
    // keeping the proportions.
    p.drawImage(QRect(30, 30, 535, 782), picture);
  }
  EXPECT_TRUE(page.save(shotPath(QStringLiteral("editor-print-page.png"))));
}

TEST(DISABLED_EditorScreenshot, InsertDialogWithItsPreview)
{
  TestSettings settings;
  TInsertElementForm form;
  form.show();
  // Both inputs are set before Button3Click is called directly, because the handler can only use
  // values already in the form. Events are then processed so that the grab includes its result.
  form.ComboBox1->setCurrentIndex(0);
  form.CSpinEdit2->setValue(3);
  form.Button3Click();
  QApplication::processEvents();
  EXPECT_TRUE(form.grab().save(shotPath(QStringLiteral("insert-element-preview.png"))));
}
