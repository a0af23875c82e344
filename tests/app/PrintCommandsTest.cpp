// The frame's print commands. The preview's picture for the documentation
// is written when run by hand:
//   VELKATOR_SCREENSHOTS=<folder> xvfb-run -a -s "-screen 0 1400x900x24" tests_app
//     --gtest_also_run_disabled_tests --gtest_filter='PrintCommands.*Screenshot*'
#include "ProjectTestSupport.h"

#include "app/AppSeams.h"
#include "app/DriversInfoTable.h"
#include "app/Main.h"
#include "app/MainPrint.h"
#include "app/MainServices.h"
#include "app/ProjectDlg.h"
#include "drivers/DriversInfo.h"
#include "model/LogicElements.h"
#include "platform/Registry.h"
#include "scheme/ChildWin.h"
#include "scheme/Report.h"
#include "scheme/ReportPrint.h"
#include "scheme/Scheme.h"
#include "support/PrintSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QPageLayout>

#include <memory>

using namespace Entitys;

using testsupport::pdfPages;
using FsmWindow = testsupport::FsmPrintWindow;

// Runs the print commands through a real frame with its services installed. A test adds windows,
// queues an answer for the print dialog, triggers an action, and then looks at the PDF that was
// written and at the state left in the shared printer.
class PrintCommands : public apptest::ProjectFixture
{
protected:
  // The registry file is redirected and the hooks are cleared before the frame is built, so the
  // frame starts with neither settings nor hooks of an earlier test. The services come last
  // because they are constructed from the frame.
  void SetUp() override
  {
    ProjectFixture::SetUp();
    Registry::setFileForTesting(file(QStringLiteral("registry.ini")));
    frameHooks() = FrameHooks();
    form = std::make_unique<TMainForm>();
    MainForm = form.get();
    services = std::make_unique<MainServices>(*form);
    services->Install();
    form->ProjNameLabel->setText(QStringLiteral("Станок"));
    form->show();
  }
  // Marks the schemes as unmodified first, so that none holds unsaved changes when the frame goes;
  // the cast passes over state-machine windows. The services are built from the frame and
  // therefore go before it. Hooks and registry file are then reset for the next test.
  void TearDown() override
  {
    for (QMdiSubWindow* sub : form->MdiArea->subWindowList()) {
      if (auto* child = qobject_cast<TMDIChild*>(sub->widget()))
        child->Scheme->SetModified(false);
    }
    services->Uninstall();
    services.reset();
    form.reset();
    frameHooks() = FrameHooks();
    Registry::setFileForTesting(QString());
    ProjectFixture::TearDown();
  }
  // A scheme window with one element, shown in the frame.
  TMDIChild* addScheme(const QString& name)
  {
    // Created without a parent; addSubWindow places it in a subwindow that owns it from then on.
    auto* child = new TMDIChild();
    child->Scheme->SetFileName(file(name));
    TElement* e = child->Scheme->Insert<TAndElement>();
    e->Place(60, 60, 0, 0);
    e->Name = QStringLiteral("AND1");
    // Inserting and naming the element is part of the setup, so the scheme is handed over as
    // unmodified.
    child->Scheme->SetModified(false);
    activate(form->MdiArea->addSubWindow(child));
    return child;
  }
  FsmWindow* addFsm()
  {
    auto* fsm = new FsmWindow(QSize(200, 100), QRect(10, 10, 50, 50));
    activate(form->MdiArea->addSubWindow(fsm));
    return fsm;
  }
  // UpdateActions is called directly, so the commands match the new window at once instead of
  // waiting for the event loop. A test can then trigger an action straight away; triggering a
  // disabled QAction does nothing.
  void activate(QMdiSubWindow* sub)
  {
    sub->show();
    form->MdiArea->setActiveSubWindow(sub);
    form->UpdateActions();
  }
  // The print dialog answered: output into pdf, the range (0: all) and copies.
  void answerPrintDialog(const QString& pdf, int from, int to, int copies, int* maxPage = nullptr)
  {
    // Captures by value because the callback runs later, when the dialog opens and this method has
    // long returned. For the same reason the variable behind maxPage must live until the action
    // has been triggered. The cast relies on the dialog being the print dialog, which the object
    // name confirms.
    ui.dialogs.push_back([=](QDialog& d) {
      auto& dialog = static_cast<QPrintDialog&>(d);
      EXPECT_EQ(dialog.objectName(), QStringLiteral("PrintDialog1"));
      EXPECT_EQ(dialog.minPage(), 1);
      if (maxPage)
        *maxPage = dialog.maxPage();
      testsupport::printToPdf(dialog, pdf, from, to, copies);
    });
  }
  // One printer serves all jobs, so its document name and copy count can still be read after a
  // job, and settings of one job are there when the next begins.
  QPrinter& printer() { return ReportPrint::SharedPrinter(); }

  std::unique_ptr<TMainForm> form;
  std::unique_ptr<MainServices> services;
};

TEST(PrintPages, CopiesRepeatTheChosenRange)
{
  // Copies are collated: the whole range is repeated, giving 2, 3, 2, 3 and not 2, 2, 3, 3. A
  // count of 0 still prints once, and a range whose start lies past its end yields no pages.
  EXPECT_EQ(MainPrint::PageSequence(2, 3, 2), (QList<int>{2, 3, 2, 3}));
  EXPECT_EQ(MainPrint::PageSequence(1, 3, 1), (QList<int>{1, 2, 3}));
  EXPECT_EQ(MainPrint::PageSequence(1, 2, 0), (QList<int>{1, 2}));
  EXPECT_TRUE(MainPrint::PageSequence(4, 3, 2).isEmpty());

  QPrinter printer;
  int first = 0, last = 0;
  // A fresh printer is set to print all pages, so three windows give 1 to 3. With an explicit
  // range the end is cut to the number of windows: 2 to 7 becomes 2 to 3.
  MainPrint::ChosenRange(printer, 3, first, last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(1, 3));
  printer.setPrintRange(QPrinter::PageRange);
  printer.setFromTo(2, 7);  // more pages than windows
  MainPrint::ChosenRange(printer, 3, first, last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(2, 3));
}

TEST_F(PrintCommands, EachWindowIsAPageAndEachCopyRepeatsTheRange)
{
  addScheme(QStringLiteral("a.qvs"));
  addScheme(QStringLiteral("б.qvs"));
  addScheme(QStringLiteral("c.qvs"));
  const QString pdf = file(QStringLiteral("схемы.pdf"));
  int maxPage = 0;
  // Pages follow the order in which the windows were added, so 2 to 3 means б.qvs and c.qvs, and
  // two copies make 2 x 2 = 4 pages.
  answerPrintDialog(pdf, 2, 3, 2, &maxPage);
  form->PrintSchemAction->trigger();
  EXPECT_EQ(maxPage, 3);
  EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
  EXPECT_EQ(pdfPages(testsupport::readFile(pdf)), 4);  // pages 2, 3, 2, 3
  // The job is named after its first printed page, here window 2; the full range further down
  // starts at window 1 and is named after a.qvs.
  EXPECT_EQ(printer().docName(), QStringLiteral("Progekt-Станок  shem-б.qvs"));
  // The copies were printed here, not multiplied again by the printer; the
  // dialog offers the same count next time.
  EXPECT_EQ(printer().copyCount(), 2);

  // From 0 to 0 means all pages. The job writes to the same file again, so the count of 3 belongs
  // to this job alone.
  answerPrintDialog(pdf, 0, 0, 1);
  form->PrintSchemAction->trigger();
  EXPECT_EQ(pdfPages(testsupport::readFile(pdf)), 3);
  EXPECT_EQ(printer().docName(), QStringLiteral("Progekt-Станок  shem-a.qvs"));
}

TEST_F(PrintCommands, PageTitlesNameTheProjectAndTheDocument)
{
  TMDIChild* scheme = addScheme(QStringLiteral("Ввод.qvs"));
  FsmWindow* fsm = addFsm();
  EXPECT_EQ(MainPrint::PageTitle(QStringLiteral("Станок"), scheme), QStringLiteral("Progekt-Станок  shem-Ввод.qvs"));
  EXPECT_EQ(MainPrint::PageTitle(QStringLiteral("Станок"), fsm), QStringLiteral("Progekt-Станок  fms-станок.fsm"));

  // A state-machine window prints its own picture.
  const QString pdf = file(QStringLiteral("автомат.pdf"));
  // The state-machine window was added second, so page 2 alone selects it, and the job takes its
  // title.
  answerPrintDialog(pdf, 2, 2, 1);
  form->PrintSchemAction->trigger();
  EXPECT_EQ(pdfPages(testsupport::readFile(pdf)), 1);
  EXPECT_EQ(printer().docName(), QStringLiteral("Progekt-Станок  fms-станок.fsm"));
}

TEST_F(PrintCommands, ElementTablesComeFromSchemeWindowsOnly)
{
  addFsm();
  addScheme(QStringLiteral("a.qvs"));
  addScheme(QStringLiteral("b.qvs"));
  const QString pdf = file(QStringLiteral("элементы.pdf"));
  // The range counts windows, not tables. The state-machine window holds position 1 but
  // contributes no page, so all three windows yield two tables.
  answerPrintDialog(pdf, 0, 0, 1);
  form->PrintElementAction->trigger();
  EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
  EXPECT_EQ(pdfPages(testsupport::readFile(pdf)), 2);
  EXPECT_EQ(printer().docName(), QStringLiteral("Элементы проекта Станок"));

  // Two copies of the second table: one page each.
  answerPrintDialog(pdf, 2, 2, 2);
  form->PrintElementAction->trigger();
  EXPECT_EQ(pdfPages(testsupport::readFile(pdf)), 2);

  // A range of the state-machine window alone starts no job.
  QFile::remove(pdf);
  answerPrintDialog(pdf, 1, 1, 1);
  form->PrintElementAction->trigger();
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintCommands, CancelledOrFailedPrintsSaySo)
{
  addScheme(QStringLiteral("a.qvs"));
  const QString pdf = file(QStringLiteral("a.pdf"));
  form->PrintSchemAction->trigger();  // the dialog is cancelled
  form->PrintElementAction->trigger();
  // Both titles were recorded, so the dialogs did open and the missing file comes from the
  // cancelling, not from commands that never ran.
  EXPECT_EQ(ui.dialogTitles.size(), 2);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_TRUE(ui.messages.empty());

  // A file that cannot be written: the print dialog itself says so, with a
  // box of its own, and stays open; the user gives up. Nothing is printed
  // and the program has nothing to add.
  const QString nowhere = file(QString(300, u'я') + QStringLiteral(".pdf"));
  for (QAction* command : {form->PrintSchemAction, form->PrintElementAction}) {
    SCOPED_TRACE(command->text().toStdString());
    bool refused = false;
    bool stayed = false;
    // Capturing by reference works here because trigger() returns only after the dialog has
    // closed, while both flags still exist.
    ui.dialogs.push_back([&](QDialog& d) {
      // printToPdf does not return while the warning box is open, so the box has to be answered
      // from inside its own event loop. The timer looks every 10 ms and presses Return once the
      // warning is the active window, since the key goes to whichever window is active.
      QTimer box;
      box.setInterval(10);
      QObject::connect(&box, &QTimer::timeout, &box, [&] {
        auto* warning = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (warning && warning != &d && QApplication::activeWindow() == warning) {
          refused = true;
          testsupport::keyClick(Qt::Key_Return);
        }
      });
      box.start();
      testsupport::printToPdf(d, nowhere);
      box.stop();
      // Read before Escape is sent, because Escape closes the dialog and would hide whether it had
      // stayed open.
      stayed = d.isVisible();
      testsupport::keyClick(Qt::Key_Escape);
    });
    command->trigger();
    EXPECT_TRUE(refused);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
  }
  EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
}

TEST_F(PrintCommands, ThePreviewShowsTheActiveWindowAndGoesWithIt)
{
  addScheme(QStringLiteral("a.qvs"));
  TMDIChild* b = addScheme(QStringLiteral("b.qvs"));
  ASSERT_TRUE(form->PreviewAction->isEnabled());
  form->PreviewAction->trigger();
  ASSERT_NE(Report1, nullptr);
  EXPECT_TRUE(Report1->isVisible());
  // b.qvs was added last and is therefore the active window, the one the preview takes.
  EXPECT_EQ(Report1->PreviewedWindow(), b);

  form->MdiArea->currentSubWindow()->close();
  // Closing only schedules the subwindow's deletion. No event loop runs in the test, so the
  // deferred deletes are delivered by hand; until then the window would still exist for the
  // preview.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Report1->PreviewedWindow(), nullptr);
  EXPECT_FALSE(Report1->isVisible());
  // With the window gone, a refresh has to cope with having nothing to draw, and the print button
  // reports false.
  Report1->RefreshPicture();
  EXPECT_FALSE(Report1->SpeedButton1Click());

  // A state-machine window is previewed as such.
  addFsm();
  form->PreviewAction->trigger();
  EXPECT_TRUE(Report1->isVisible());
  EXPECT_EQ(ReportPrint::KindOf(Report1->PreviewedWindow()), ReportPrint::WindowKind::StateMachine);
}

// The sample project's schemes: each one page, each picture with ink.
class SamplePrint : public PrintCommands
{
protected:
  // The base SetUp clears the frame hooks, so InstallFrameHooks has to follow it. Dialog and
  // drivers table are in place before the project is opened. The schemes are opened in a fixed
  // order, which makes Ввод.qvs the first child and page 1.
  void SetUp() override
  {
    PrintCommands::SetUp();
    ASSERT_NO_FATAL_FAILURE(testsupport::copySampleProject(dir.path()));
    InstallFrameHooks();
    dlg = std::make_unique<TProjectDlg>(nullptr, lists.path());
    ProjectDlg = dlg.get();
    SetProjectDriversTable(&drivers);
    ASSERT_TRUE(form->OpenProjectFile(file(QStringLiteral("sample.qvp")), false)) << ui.lastText().toStdString();
    for (const QString& name : {QStringLiteral("Ввод.qvs"), QStringLiteral("Логика.qvs"), QStringLiteral("Выход.qvs")})
      ASSERT_NE(form->CreateMDIChild(form->FullSchemePath(name)), nullptr);
    form->UpdateActions();
  }
  // The frame goes first, while the dialog that ProjectDlg points to still exists; the pointer is
  // cleared before the dialog is deleted.
  void TearDown() override
  {
    PrintCommands::TearDown();
    ProjectDlg = nullptr;
    dlg.reset();
  }
  testsupport::TempDir lists;
  std::unique_ptr<TProjectDlg> dlg;
  TDriversInfo info;
  // Built from info, so it must stay declared after it: members are initialised in declaration
  // order.
  DriversInfoTable drivers{info};
};

TEST_F(SamplePrint, PrintsTheThreeSchemesOfTheSampleProject)
{
  const QString pdf = file(QStringLiteral("sample.pdf"));
  answerPrintDialog(pdf, 0, 0, 1);
  form->PrintSchemAction->trigger();
  EXPECT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
  EXPECT_EQ(pdfPages(testsupport::readFile(pdf)), 3);
  for (TMDIChild* child : form->Children()) {
    const QImage picture = ReportPrint::Picture(child);
    int w = 0, h = 0;
    child->Scheme->GetExtents(w, h);
    // The picture is 30 pixels larger than the scheme's extents in both directions, so extents of
    // 500 x 80 give 530 x 110. The width check rules out an empty scheme, for which the sizes
    // could match as well.
    EXPECT_EQ(picture.size(), QSize(w + 30, h + 30));
    EXPECT_GT(w, 100);
  }
}

// The printed page of Ввод.qvs (a picture far wider than high): the picture
// keeps its shape, scaled by one factor to the page's width, at the top left,
// and drawn with at least as many pixels as the page gives it, so that its
// texts read as on the screen. The page is looked at as poppler draws it.
TEST_F(SamplePrint, APrintedSchemeKeepsItsShapeAndIsDrawnAsFineAsThePage)
{
  // Missing tools fail the test instead of skipping it, so a machine without them is noticed.
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
  ASSERT_FALSE(pdftoppm.isEmpty() || pdfimages.isEmpty()) << "poppler-utils is not installed (scripts/setup)";
  TMDIChild* input = form->Children().value(0);
  ASSERT_NE(input, nullptr);
  ASSERT_EQ(input->Scheme->GetShortName(), QStringLiteral("Ввод.qvs"));
  const QString pdf = file(QStringLiteral("ввод.pdf"));
  answerPrintDialog(pdf, 1, 1, 1);
  form->PrintSchemAction->trigger();
  ASSERT_TRUE(ui.messages.empty()) << ui.lastText().toStdString();
  ASSERT_EQ(pdfPages(testsupport::readFile(pdf)), 1);

  // The ink of the picture as the program draws it, and of the page.
  auto inkOf = [](const QImage& image) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 160)
          ink |= QRect(x, y, 1, 1);
    return ink;
  };
  const QImage picture = ReportPrint::Picture(input);
  ASSERT_FALSE(picture.isNull());
  const QRect drawn = inkOf(picture);
  ASSERT_GT(picture.width(), 3 * picture.height());
  constexpr int kDpi = 100;
  QProcess render;
  // At 100 dpi one inch of paper is 100 pixels. With -singlefile the tool adds no page number, so
  // the output is exactly page.png.
  render.start(pdftoppm, {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                          QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, file(QStringLiteral("page"))});
  ASSERT_TRUE(render.waitForFinished(60000) && render.exitCode() == 0) << render.readAllStandardError().toStdString();
  const QImage page(file(QStringLiteral("page.png")));
  ASSERT_FALSE(page.isNull());
  const QRect printed = inkOf(page);
  ASSERT_FALSE(printed.isEmpty());
  // Comparing ink with ink leaves out the blank margins of both images. Equal factors across and
  // down mean the shape was kept; 3% is allowed for rounding at the edges.
  const qreal scaleX = qreal(printed.width()) / drawn.width();
  const qreal scaleY = qreal(printed.height()) / drawn.height();
  EXPECT_NEAR(scaleY / scaleX, 1.0, 0.03) << "printed ink " << printed.width() << " x " << printed.height()
                                          << ", drawn " << drawn.width() << " x " << drawn.height();
  // One factor fills the page's width, from its top left.
  const QRectF paper = printer().pageLayout().paintRect(QPageLayout::Inch);
  // The expected factor is the printable width in pixels over the picture's width: 8 inches at 100
  // dpi and a picture of 1600 pixels would give 800 / 1600 = 0.5. The ink then starts at the paper
  // margin plus its own offset in the picture, scaled by that factor.
  EXPECT_NEAR(scaleX, paper.width() * kDpi / picture.width(), 0.03 * scaleX);
  EXPECT_NEAR(printed.left(), (paper.left() * kDpi) + drawn.left() * scaleX, 3);
  EXPECT_NEAR(printed.top(), (paper.top() * kDpi) + drawn.top() * scaleY, 3);

  // The picture in the file has as many pixels an inch as the printer.
  QProcess list;
  list.start(pdfimages, {QStringLiteral("-list"), pdf});
  ASSERT_TRUE(list.waitForFinished(60000) && list.exitCode() == 0);
  const QStringList lines = QString::fromLocal8Bit(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();  // heads, rule, the one picture
  // simplified() reduces the column padding to single spaces, so splitting gives one field per
  // value. Fields 12 and 13, counted from 0, hold the horizontal and vertical pixels per inch.
  const QStringList fields = lines[2].simplified().split(u' ');
  ASSERT_GE(fields.size(), 14);
  const int xPpi = fields[12].toInt(), yPpi = fields[13].toInt();
  // A tenth less than the printer's resolution is accepted, so 1200 dpi requires at least 1080.
  EXPECT_GE(xPpi, printer().resolution() * 9 / 10) << lines[2].toStdString();
  EXPECT_EQ(xPpi, yPpi);
}

TEST_F(SamplePrint, DISABLED_PreviewScreenshot)
{
  const QString folder = qEnvironmentVariable("VELKATOR_SCREENSHOTS");
  ASSERT_FALSE(folder.isEmpty());
  ASSERT_TRUE(form->ActivateChildByFileName(QStringLiteral("Логика.qvs")));
  form->PreviewAction->trigger();
  ASSERT_NE(Report1, nullptr);
  Report1->resize(720, 1010);
  Report1->ComboBox2->setCurrentText(QStringLiteral("50"));
  Report1->ComboBox2Change();
  // Several rounds of events let the resize, the new zoom and the painting they cause finish
  // before the window is grabbed.
  for (int i = 0; i < 10; ++i)
    QApplication::processEvents();
  EXPECT_TRUE(Report1->grab().save(QDir(folder).filePath(QStringLiteral("print-preview.png"))));
}
