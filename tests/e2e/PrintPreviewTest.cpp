// The print preview against the printed page, through the real program: for
// every kind of window the preview shows, the picture lies on the preview's
// page where it lies on the printed one. The preview is looked at as the
// screen shows it, the page as poppler draws the PDF that the preview's own
// print command wrote.
#include "support/PrintSupport.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

#include "app/Main.h"
#include "fsm/FSMChild.h"
#include "model/LogicElements.h"
#include "scheme/ChildWin.h"
#include "scheme/Report.h"
#include "scheme/ReportPrint.h"
#include "scheme/Scheme.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

class PrintPreview : public testsupport::ProgramFixture
{
protected:
  // The part of an image with ink, as a fraction of the area given (a
  // rectangle of the image): the picture's own white cannot be told from the
  // page's, so its ink stands for it. Lines a reduction has greyed count.
  static QRectF inkShare(const QImage& image, const QRect& area)
  {
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (qGray(image.pixel(x, y)) < 235)
          ink |= QRect(x, y, 1, 1);
    if (ink.isEmpty())
      return {};
    const qreal w = area.width(), h = area.height();
    return QRectF((ink.left() - area.left()) / w, (ink.top() - area.top()) / h, ink.width() / w, ink.height() / h);
  }
  // Picks the scale by keys in the preview's "Масштаб" list.
  void chooseScale(const QString& scale)
  {
    const int index = Report1->ComboBox2->findText(scale);
    ASSERT_GE(index, 0);
    click(Report1->ComboBox2, QPoint(5, 5));
    pickItem(Report1->ComboBox2, index);
    ASSERT_EQ(Report1->Zoom(), scale.toInt());
  }
};

// A window of each kind the preview shows, opened as a user opens it.
struct Row {
  const char* what;
  std::function<QWidget*()> open;
  bool landscape;
  const char* scale;
};

}  // namespace

TEST_F(PrintPreview, ThePreviewShowsThePictureWhereThePageGetsIt)
{
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  ASSERT_FALSE(pdftoppm.isEmpty()) << "poppler-utils is not installed (scripts/setup)";

  // A tall scheme: the sample's output scheme with one more element far
  // below its drawing.
  {
    TScheme doc(nullptr);
    doc.SetFileName(projectFile(QStringLiteral("Выход.qvs")));
    ASSERT_EQ(doc.LoadFromFile(), TScheme::LoadResult::Loaded);
    int w = 0, h = 0;
    doc.GetExtents(w, h);
    Entitys::TElement* e = doc.Insert<Entitys::TAndElement>();
    e->Place(60, 4 * std::max(w, h), 0, 0);
    e->Name = QStringLiteral("AND99");
    ASSERT_TRUE(doc.SaveToFile());
  }
  auto scheme = [this](const QString& name) {
    return [this, name]() -> QWidget* { return openSchemeFromManager(name); };
  };
  auto machine = [this]() -> QWidget* {
    ui.fileNames.push_back(projectFile(QStringLiteral("Автомат.fsm")));
    choose(frame().FileOpen1);
    settle();
    return frame().ActiveFsmChild();
  };
  const Row rows[] = {
      {"a wide scheme in portrait at 100 %", scheme(QStringLiteral("Ввод.qvs")), false, "100"},
      {"a tall scheme in landscape at 25 %", scheme(QStringLiteral("Выход.qvs")), true, "25"},
      {"a tall scheme in portrait at 50 %", scheme(QStringLiteral("Выход.qvs")), false, "50"},
      {"a state machine in landscape at 75 %", machine, true, "75"},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QWidget* window = row.open();
    ASSERT_NE(window, nullptr);
    choose(frame().PreviewAction);
    ASSERT_NE(Report1, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Report1));
    ASSERT_EQ(Report1->PreviewedWindow(), window);
    click(row.landscape ? Report1->Landscape : Report1->Portrait, QPoint(5, 5));
    ASSERT_NO_FATAL_FAILURE(chooseScale(QString::fromLatin1(row.scale)));
    settle();

    // The preview as the screen shows it.
    const QImage shown = Report1->PaintBox1->grab().toImage();
    ASSERT_FALSE(shown.isNull());
    const QRectF onScreen = inkShare(shown, shown.rect());
    ASSERT_FALSE(onScreen.isEmpty());

    // The preview's own print command, into a PDF.
    const QString pdf = dir.file(QStringLiteral("страница %1.pdf").arg(++n));
    answerNext([pdf](QDialog& d) { testsupport::printToPdf(d, pdf); });
    click(Report1->SpeedButton1, QPoint(5, 5));
    settle();
    ASSERT_TRUE(QFile::exists(pdf)) << ui.texts().join(u'\n').toStdString();
    ASSERT_EQ(testsupport::pdfPages(testsupport::readFile(pdf)), 1);
    const QPrinter& printer = ReportPrint::SharedPrinter();
    ASSERT_EQ(printer.pageLayout().orientation(), row.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);

    // The page as poppler draws it, the printer's printable part of it (the
    // part the preview's page stands for) cut out.
    constexpr int kDpi = 100;
    const QString png = dir.file(QStringLiteral("страница %1").arg(n));
    QProcess render;
    render.start(pdftoppm, {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                            QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, png});
    ASSERT_TRUE(render.waitForFinished(60000) && render.exitCode() == 0)
        << render.readAllStandardError().toStdString();
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Inch);
    const QRect printable = QRectF(paint.topLeft() * kDpi, paint.size() * kDpi).toRect() & page.rect();
    const QRectF printed = inkShare(page, printable);
    ASSERT_FALSE(printed.isEmpty());

    // One rectangle of the page: placement and proportions.
    constexpr qreal kNear = 0.02;
    EXPECT_NEAR(onScreen.left(), printed.left(), kNear);
    EXPECT_NEAR(onScreen.top(), printed.top(), kNear);
    EXPECT_NEAR(onScreen.width(), printed.width(), kNear);
    EXPECT_NEAR(onScreen.height(), printed.height(), kNear);
    const qreal shownShape = onScreen.width() * shown.width() / (onScreen.height() * shown.height());
    const qreal printedShape = printed.width() * printable.width() / (printed.height() * printable.height());
    EXPECT_NEAR(shownShape / printedShape, 1.0, 0.03)
        << "shown " << onScreen.width() << " x " << onScreen.height() << " of the page, printed "
        << printed.width() << " x " << printed.height();

    click(Report1->Button1, QPoint(5, 5));
    ASSERT_FALSE(Report1->isVisible());
  }
}
