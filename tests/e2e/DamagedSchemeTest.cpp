// A damaged scheme opened in the program: refused with the program's
// message, nothing opened on it, the open drawing as it was.
#include "support/ProgramFixture.h"

#include "app/Main.h"
#include "model/Entity.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"

#include <QMdiArea>

namespace {

class DamagedScheme : public testsupport::ProgramFixture
{
};

}  // namespace

TEST_F(DamagedScheme, AnElementLargerThanAnySheetIsRefusedOnOpening)
{
  TMDIChild* open = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(open, nullptr);
  const int elements = open->Scheme->ElementCount();

  // What a damaged file holds: an element box of 30,000 by 30,000 units.
  const QString damaged = projectFile(QStringLiteral("Разрушенная.qvs"));
  {
    TScheme doc(nullptr);
    doc.SetFileName(damaged);
    Entitys::TElement* e = doc.InsertCounter(1);
    e->Width = 30000;
    e->Height = 30000;
    ASSERT_TRUE(testsupport::writeFile(damaged, doc.SaveToBytes(damaged, 7, true)));
  }
  const QByteArray bytes = testsupport::readFile(damaged);
  const int windows = int(frame().MdiArea->subWindowList().size());

  ui.fileNames.push_back(damaged);
  choose(frame().FileOpen1);
  settle();
  EXPECT_EQ(ui.lastText(), QStringLiteral("Файл разрушен!!"));
  EXPECT_EQ(int(frame().MdiArea->subWindowList().size()), windows);
  EXPECT_EQ(activeChild(), open);
  EXPECT_EQ(open->Scheme->ElementCount(), elements);
  EXPECT_EQ(testsupport::readFile(damaged), bytes);
}
