#include "scheme/Report.h"

#include "TestWindow.h"
#include "model/LogicElements.h"
#include "platform/ScriptedUi.h"
#include "scheme/ChildWin.h"
#include "scheme/ReportPrint.h"
#include "scheme/Scheme.h"
#include "support/PrintSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Entitys;
using testsupport::pdfPages;

namespace {

class ReportTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The shared printer (no frame here): a page of 800 x 1000 pixels.
    QPrinter& printer = ReportPrint::SharedPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    printer.setResolution(72);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QSizeF(800, 1000), QPageSize::Point, QStringLiteral("test")));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setCopyCount(1);
    ASSERT_EQ(printer.width(), 800);
    ASSERT_EQ(printer.height(), 1000);

    window = new TMDIChild();
    window->Scheme->SetFileName(dir.file(QStringLiteral("схема 1.qvs")));
    TElement* e = window->Scheme->Insert<TAndElement>();
    e->Place(100, 100, 0, 0);
    e->Name = QStringLiteral("AND1");
    window->Scheme->SetModified(false);
    report = std::make_unique<TReport1>();
  }
  void TearDown() override
  {
    report.reset();
    delete window.data();
  }
  // The page as shown on the screen.
  QImage page() const
  {
    QImage image(report->PaintBox1->size(), QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    report->PaintBox1Paint(painter);
    return image;
  }
  static bool hasInk(const QImage& image, const QRect& area)
  {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
          return true;
    return false;
  }
  void chooseScale(const QString& text)
  {
    report->ComboBox2->setCurrentText(text);
    report->ComboBox2Change();
  }
  // A wheel turn at pos of the widget, handed to its top-level window, which
  // gives it to the widget under the pointer.
  static void wheelOver(QWidget* widget, QPoint pos, int delta, Qt::KeyboardModifiers mods)
  {
    QWidget* top = widget->window();
    ASSERT_NE(top->windowHandle(), nullptr);
    const QPointF at = widget->mapTo(top, pos);
    QWheelEvent wheel(at, top->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(top->windowHandle(), &wheel);
  }
  // The scheme window previewed at 400 % in a 300 x 300 window: the page is
  // larger than the view and scrolls both ways.
  void showEnlarged()
  {
    report->resize(300, 300);
    report->ShowScheme(window);
    chooseScale(QStringLiteral("400"));
    QApplication::processEvents();
  }
  // The print dialog answered as a user does: its file entry, the PDF's
  // name and its print button; optionally something happens first while
  // the dialog is open.
  void printTo(const QString& pdf, std::function<void()> meanwhile = {})
  {
    ui.dialogs.push_back([pdf, meanwhile](QDialog& d) {
      EXPECT_EQ(d.objectName(), QStringLiteral("PrintDialog1"));
      if (meanwhile)
        meanwhile();
      testsupport::printToPdf(d, pdf);
    });
  }

  TestSettings settings;
  ScriptedUi ui;
  testsupport::TempDir dir;
  QPointer<TMDIChild> window;
  std::unique_ptr<TReport1> report;
};

}  // namespace

TEST_F(ReportTest, SizesThePageFromThePrinterPageAndTheScale)
{
  report->ShowScheme(window);
  EXPECT_TRUE(report->isVisible());
  EXPECT_EQ(report->windowTitle(), QStringLiteral("Предварительный просмотр"));
  EXPECT_EQ(report->SpeedButton1->text(), QStringLiteral(" Печать"));
  EXPECT_EQ(report->Zoom(), 100);
  EXPECT_EQ(report->PaintBox1->size(), QSize(200, 250));
  chooseScale(QStringLiteral("25"));
  EXPECT_EQ(report->PaintBox1->size(), QSize(50, 62));
  chooseScale(QStringLiteral("400"));
  EXPECT_EQ(report->PaintBox1->size(), QSize(800, 1000));
  // Landscape: the printer reports the page turned.
  report->Landscape->click();
  EXPECT_EQ(ReportPrint::SharedPrinter().pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(report->PaintBox1->size(), QSize(1000, 800));
  report->Portrait->click();
  EXPECT_EQ(report->PaintBox1->size(), QSize(800, 1000));
  // Hidden choices: placing on the page, picture factor 1.
  EXPECT_FALSE(report->RadioGroup1->isVisibleTo(report.get()));
  EXPECT_FALSE(report->GroupBox3->isVisibleTo(report.get()));

  // Shown again (the form lives on): back at 100 %, on the printer's orientation.
  report->close();
  ReportPrint::SharedPrinter().setPageOrientation(QPageLayout::Landscape);
  report->ShowScheme(window);
  EXPECT_EQ(report->Zoom(), 100);
  EXPECT_EQ(report->ComboBox2->currentText(), QStringLiteral("100"));
  EXPECT_TRUE(report->Landscape->isChecked());
  EXPECT_EQ(report->PaintBox1->size(), QSize(250, 200));
}

TEST_F(ReportTest, ThePictureIsTheExtentsPlus30AndLiesWhereThePrinterPutsIt)
{
  TMDIChild empty;
  EXPECT_EQ(ReportPrint::Picture(&empty).size(), QSize(30, 30));
  int w = 0, h = 0;
  window->Scheme->GetExtents(w, h);
  const QImage picture = ReportPrint::Picture(window);
  EXPECT_EQ(picture.size(), QSize(w + 30, h + 30));
  EXPECT_TRUE(hasInk(picture, picture.rect()));

  // At 400 % the preview's page has the printer's pixels: it shows the
  // printed page as the printer draws it, pixel for pixel, the picture
  // keeping its shape at the top left and as fine as the page, not a small
  // picture stretched up.
  const QSize paper(800, 1000);
  const QRectF area = ReportPrint::PictureRect(window, QSizeF(paper));
  ASSERT_EQ(area.topLeft(), QPointF(0, 0));
  ASSERT_NEAR(area.width() / area.height(), qreal(w + 30) / (h + 30), 0.01);
  QImage printed(paper, QImage::Format_RGB32);
  printed.fill(Qt::white);
  {
    QPainter painter(&printed);
    ReportPrint::DrawPicture(painter, ReportPrint::PagePicture(window, paper), area);
  }
  report->ShowScheme(window);
  chooseScale(QStringLiteral("400"));
  ASSERT_EQ(report->PaintBox1->size(), paper);
  EXPECT_EQ(report->PictureArea(), area);
  const QImage shown = page();
  int ink = 0, wrong = 0;
  for (int y = 0; y < paper.height(); ++y)
    for (int x = 0; x < paper.width(); ++x) {
      const int expected = qGray(printed.pixel(x, y));
      ink += expected < 128 ? 1 : 0;
      wrong += std::abs(expected - qGray(shown.pixel(x, y))) > 64 ? 1 : 0;
    }
  ASSERT_GT(ink, 1000);
  EXPECT_LT(wrong, ink / 50) << wrong << " pixels differ from the printed page's, of " << ink << " with ink";
  // Beside and below the picture the page stays white.
  const QRect picked = area.toAlignedRect();
  for (const QRect& outside : {QRect(picked.right() + 1, 0, paper.width(), paper.height()),
                               QRect(0, picked.bottom() + 1, paper.width(), paper.height())})
    EXPECT_FALSE(hasInk(shown, outside & QRect(QPoint(), paper)));
}

TEST_F(ReportTest, PrintsOnePageToAFile)
{
  const QString pdf = dir.file(QStringLiteral("просмотр.pdf"));
  report->ShowScheme(window);
  printTo(pdf);
  EXPECT_TRUE(report->SpeedButton1Click());
  EXPECT_EQ(ReportPrint::SharedPrinter().docName(), QStringLiteral("схема 1.qvs"));
  const QByteArray bytes = testsupport::readFile(pdf);
  EXPECT_GT(bytes.size(), 1000);
  EXPECT_EQ(pdfPages(bytes), 1);

  // Cancelled: nothing printed.
  QFile::remove(pdf);
  EXPECT_FALSE(report->SpeedButton1Click());
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
}

TEST_F(ReportTest, AFailedPrintIsReportedNotPassedOffAsDone)
{
  report->ShowScheme(window);
  // The folder chosen in the dialog is gone by the time the print starts
  // (a removed stick, say).
  const QString folder = dir.file(QStringLiteral("флешка"));
  ASSERT_TRUE(QDir().mkpath(folder));
  ui.dialogs.push_back([folder](QDialog& d) {
    testsupport::printToPdf(d, folder + QStringLiteral("/план.pdf"));
    QDir(folder).removeRecursively();
  });
  EXPECT_FALSE(report->SpeedButton1Click());
  EXPECT_EQ(ui.lastText(), QStringLiteral("Не удалось начать печать: схема 1.qvs"));

  // A scheme too large to hold as a picture prints no blank page either.
  TElement* far = window->Scheme->Insert<TAndElement>();
  far->Place(30000, 30000, 0, 0);
  EXPECT_TRUE(ReportPrint::Picture(window).isNull());
  const QString pdf = dir.file(QStringLiteral("большая.pdf"));
  printTo(pdf);
  EXPECT_FALSE(report->SpeedButton1Click());
  EXPECT_EQ(ui.lastText(), QStringLiteral("Схема слишком велика для печати: схема 1.qvs"));
  EXPECT_FALSE(QFile::exists(pdf));
  QPrinter printer;
  printer.setOutputFileName(pdf);
  EXPECT_FALSE(window->PrintPicture(printer));
  window->Scheme->SetModified(false);
}

TEST_F(ReportTest, AClosedWindowIsNeverDrawnFromAgain)
{
  report->ShowScheme(window);
  ASSERT_EQ(report->PreviewedWindow(), window.data());
  window->close();
  delete window.data();
  EXPECT_EQ(report->PreviewedWindow(), nullptr);
  EXPECT_FALSE(report->isVisible());  // the preview went with its window
  report->RefreshPicture();
  EXPECT_FALSE(hasInk(page(), QRect(QPoint(), report->PaintBox1->size())));
  EXPECT_FALSE(report->SpeedButton1Click());
  EXPECT_TRUE(ui.dialogTitles.isEmpty());
}

TEST_F(ReportTest, AWindowClosedDuringThePrintDialogIsNotPrinted)
{
  const QString pdf = dir.file(QStringLiteral("план.pdf"));
  report->ShowScheme(window);
  printTo(pdf, [this] { delete window.data(); });
  EXPECT_FALSE(report->SpeedButton1Click());
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ReportTest, StateMachineWindowsArePreviewedAndPrintedToo)
{
  // A state-machine window with extents, a name and a drawing of its own.
  testsupport::FsmPrintWindow fsm(QSize(270, 170), QRect(40, 40, 100, 60));
  EXPECT_EQ(ReportPrint::KindOf(&fsm), ReportPrint::WindowKind::StateMachine);
  EXPECT_EQ(ReportPrint::KindOf(window), ReportPrint::WindowKind::Scheme);
  report->ShowFSM(&fsm);
  EXPECT_EQ(report->PreviewedWindow(), &fsm);
  EXPECT_GT(fsm.drawn, 0);
  EXPECT_EQ(ReportPrint::Picture(&fsm).size(), QSize(300, 200));
  EXPECT_TRUE(hasInk(page(), QRect(20, 20, 160, 210)));
  const QString pdf = dir.file(QStringLiteral("автомат.pdf"));
  printTo(pdf);
  EXPECT_TRUE(report->SpeedButton1Click());
  EXPECT_EQ(ReportPrint::SharedPrinter().docName(), QStringLiteral("станок.fsm"));
  EXPECT_EQ(pdfPages(testsupport::readFile(pdf)), 1);

  // A window of any other kind previews nothing.
  QWidget other;
  report->ShowFSM(&other);
  EXPECT_EQ(report->PreviewedWindow(), nullptr);
  EXPECT_FALSE(hasInk(page(), QRect(QPoint(), report->PaintBox1->size())));
}

TEST_F(ReportTest, WheelScrollsByFifteenOrSeventyFiveAndShiftGoesSideways)
{
  showEnlarged();
  QScrollBar* v = report->ScrollBox1->verticalScrollBar();
  QScrollBar* h = report->ScrollBox1->horizontalScrollBar();
  ASSERT_GT(v->maximum(), 200);
  ASSERT_GT(h->maximum(), 200);
  struct Case {
    int delta;
    Qt::KeyboardModifiers mods;
    int dv, dh;
  };
  const Case cases[] = {
      {-120, Qt::NoModifier, 15, 0},       {120, Qt::NoModifier, -15, 0},
      {-120, Qt::ControlModifier, 75, 0},  {-120, Qt::ShiftModifier, 0, 15},
      {120, Qt::ShiftModifier | Qt::ControlModifier, 0, -75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    v->setValue(100);
    h->setValue(100);
    // A wheel turn over the page, in the middle of the view.
    QWidget* view = report->ScrollBox1->viewport();
    wheelOver(report->PaintBox1, report->PaintBox1->mapFrom(view, view->rect().center()), c.delta, c.mods);
    EXPECT_EQ(v->value(), 100 + c.dv);
    EXPECT_EQ(h->value(), 100 + c.dh);
  }
  // A wheel over the scale box leaves the scale alone (up, where the list
  // has more to offer).
  wheelOver(report->ComboBox2, QPoint(5, 5), 120, Qt::NoModifier);
  EXPECT_EQ(report->ComboBox2->currentText(), QStringLiteral("400"));
}

TEST_F(ReportTest, TheMiddleButtonDragsThePageAlongWithoutAJump)
{
  showEnlarged();
  QScrollBar* v = report->ScrollBox1->verticalScrollBar();
  QScrollBar* h = report->ScrollBox1->horizontalScrollBar();
  v->setValue(100);
  h->setValue(100);
  report->PaintBox1MouseDown(Qt::MiddleButton, QPoint(500, 500));
  report->PaintBox1MouseMove(Qt::MiddleButton, QPoint(500, 500));
  EXPECT_EQ(v->value(), 100);  // the first move does not jump
  report->PaintBox1MouseMove(Qt::MiddleButton, QPoint(490, 480));
  EXPECT_EQ(v->value(), 120);
  EXPECT_EQ(h->value(), 110);
  report->PaintBox1MouseMove(Qt::MiddleButton, QPoint(495, 490));
  EXPECT_EQ(v->value(), 110);
  EXPECT_EQ(h->value(), 105);
  report->PaintBox1MouseMove(Qt::NoButton, QPoint(0, 0));  // released: nothing moves
  EXPECT_EQ(v->value(), 110);
}

TEST_F(ReportTest, ComingBackToThePreviewShowsTheDocumentAsItIsNow)
{
  report->ShowScheme(window);
  const QImage before = page();
  TElement* e = window->Scheme->Insert<TAndElement>();
  e->Place(400, 500, 0, 0);
  EXPECT_EQ(page(), before);  // not redrawn while the user edits elsewhere
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(report.get(), &activate);
  EXPECT_NE(page(), before);
  window->Scheme->SetModified(false);
}
