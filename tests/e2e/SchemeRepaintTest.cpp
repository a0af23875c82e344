// The scheme window on the screen after the settings change and after the
// frame's "Перерисовать".
#include "support/ProgramFixture.h"

#include "app/Main.h"
#include "scheme/ChildWin.h"
#include "settings/InitApp.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QSpinBox>

namespace {

// What the paint box shows at a pixel, as it paints itself.
QColor shownAt(QWidget* box, QPoint p)
{
  return box->grab(QRect(p, QSize(1, 1))).toImage().pixelColor(0, 0);
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Paint)
      ++paints;
    return false;
  }
};

class SchemeRepaint : public testsupport::ProgramFixture
{
protected:
  void SetUp() override
  {
    ProgramFixture::SetUp();
    child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
    ASSERT_NE(child, nullptr);
    box = paintBox(child);
  }

  // Empty spots of the sample scheme near the sheet's top-left corner: one
  // on the grid, one off it.
  static constexpr QPoint kOnGrid{60, 280};
  static constexpr QPoint kOffGrid{63, 287};
  TMDIChild* child = nullptr;
  QWidget* box = nullptr;
};

}  // namespace

TEST_F(SchemeRepaint, OptionsOkShowsTheNewBackgroundGridAndSheetSize)
{
  ASSERT_EQ(InitModule->GridStep, 10);
  ASSERT_FALSE(InitModule->GridVisible);
  EXPECT_EQ(shownAt(box, kOffGrid), QColor(Qt::black));
  EXPECT_EQ(shownAt(box, kOnGrid), QColor(Qt::black));

  ui.colors.push_back(0x00FFFF);  // yellow, as Windows stores it
  ui.dialogs.push_back([](QDialog& dialog) {
    dialog.findChild<QAbstractButton*>(QStringLiteral("BitBtn1"))->click();  // "Фон"
    dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
    dialog.findChild<QSpinBox*>(QStringLiteral("RxSpinEdit2"))->setValue(1000);
    dialog.findChild<QAbstractButton*>(QStringLiteral("OKBtn"))->click();
  });
  choose(frame().ConfigAction);
  ASSERT_TRUE(ui.dialogs.empty()) << "the options dialog did not open";

  EXPECT_EQ(shownAt(box, kOffGrid), QColor(Qt::yellow));
  EXPECT_EQ(shownAt(box, kOnGrid), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(box->width(), 1000);
}

TEST_F(SchemeRepaint, RedrawPaintsTheWindowAgain)
{
  PaintCounter counter;
  box->installEventFilter(&counter);
  choose(frame().RedrawAction);
  EXPECT_GT(counter.paints, 0);
  box->removeEventFilter(&counter);
}
