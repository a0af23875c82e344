// Small things users meet in the frame: the undo record of a deleted timer,
// the box about settings that could not be written at exit, and Qt's own
// buttons in Russian.
#include "support/ProgramFixture.h"

#include "app/Main.h"
#include "model/LogicElements.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>

#include <functional>

using namespace Entitys;

namespace {

class FrameDetails : public testsupport::ProgramFixture
{
};

QString withoutMnemonic(QString text)
{
  return text.remove(u'&');
}

}  // namespace

TEST_F(FrameDetails, ADeletedTimerIsRecordedAsATimer)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Ввод.qvs"));
  ASSERT_NE(child, nullptr);
  struct Case {
    const char* kind;
    std::function<bool(const TElement*)> is;
    int undoKind;
  };
  const Case cases[] = {
      {"timer", [](const TElement* e) { return dynamic_cast<const TTimerElement*>(e) != nullptr; }, 5},
      {"pre-timer", [](const TElement* e) { return dynamic_cast<const TPredTimerElement*>(e) != nullptr; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TElement* element = nullptr;
    for (TElement* e : child->Scheme->ElementList())
      if (c.is(e))
        element = e;
    ASSERT_NE(element, nullptr);
    const int id = element->Id;
    const int count = child->Scheme->ElementCount();
    child->SetScrollPosition(QPoint(element->X - 40, element->Y - 40));
    click(paintBox(child), QPoint(element->X + element->Width / 2, element->Y + element->Height / 2));
    ASSERT_EQ(child->Scheme->Selection.size(), 1);
    choose(frame().DeleteAction);
    ASSERT_EQ(child->Scheme->ElementCount(), count - 1);
    EXPECT_EQ(child->Scheme->UndoList.Top().Number, id);
    EXPECT_EQ(child->Scheme->UndoList.Top().Kind, c.undoKind);
    choose(frame().UndoAction);
    EXPECT_EQ(child->Scheme->ElementCount(), count);
  }
}

TEST_F(FrameDetails, SettingsThatCannotBeWrittenAtExitAreReportedWithAnOkBox)
{
  // graphic.ini cannot be replaced by a file: a folder holds its place.
  const QString ini = dir.file(QStringLiteral("graphic.ini"));
  QFile::remove(ini);
  ASSERT_TRUE(QDir().mkpath(ini));
  choose(frame().FileExit1);
  stopProgram();
  ASSERT_FALSE(ui.messages.empty());
  const auto& box = ui.messages.back();
  EXPECT_TRUE(box.text.startsWith(QStringLiteral("Не удалось сохранить настройки в файл "))) << box.text.toStdString();
  EXPECT_EQ(box.type, Ui::MsgType::Error);
  EXPECT_EQ(box.buttons, Ui::Buttons(Ui::Ok));
}

TEST_F(FrameDetails, QtsStandardButtonsSpeakRussian)
{
  if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm")))
    GTEST_SKIP() << "Qt's Russian translation is not installed (Debian package qt6-translations-l10n)";
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(withoutMnemonic(box.button(QMessageBox::Yes)->text()), QStringLiteral("Да"));
  EXPECT_EQ(withoutMnemonic(box.button(QMessageBox::No)->text()), QStringLiteral("Нет"));
  EXPECT_EQ(withoutMnemonic(box.button(QMessageBox::Cancel)->text()), QStringLiteral("Отмена"));
}
