// The equations text as users ask for it: the project's box or the options'
// switch, then the translate keys.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "app/Project.h"
#include "settings/InitApp.h"
#include "translator/LogFile.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QKeySequence>
#include <QTest>

namespace {

class EquationsText : public testsupport::ProgramFixture
{
protected:
  // Answers the next modal dialog by ticking the box and confirming.
  void tickInNextDialog(const char* box)
  {
    ui.dialogs.push_back([box](QDialog& d) {
      d.show();
      auto* check = d.findChild<QCheckBox*>(QString::fromLatin1(box));
      auto* ok = d.findChild<QAbstractButton*>(QStringLiteral("OKBtn"));
      EXPECT_NE(check, nullptr);
      EXPECT_NE(ok, nullptr);
      if (!check || !ok)
        return d.reject();
      EXPECT_FALSE(check->isChecked());
      QTest::mouseClick(check, Qt::LeftButton);
      QTest::mouseClick(ok, Qt::LeftButton);
    });
  }
  // The window manager gives the frame the focus back when a dialog closes.
  void backToFrame()
  {
    ASSERT_TRUE(testsupport::activateAsUser(&frame()));
    settle();
  }
  QStringList textFile(const QString& name) const
  {
    return TLogFile::BytesToList(testsupport::readFile(projectFile(name)));
  }
};

}  // namespace

TEST_F(EquationsText, ProjectBoxThenCtrlF9WritesTheText)
{
  tickInNextDialog("cbConvertToText");
  press(QKeySequence(QStringLiteral("Shift+Ctrl+F11")));
  ASSERT_TRUE(ui.dialogs.empty()) << "the project dialog did not open";
  ASSERT_TRUE(frame().Project->ConvertToText);
  backToFrame();

  press(QKeySequence(QStringLiteral("Ctrl+F9")));
  EXPECT_EQ(ui.lastText(), QStringLiteral("Трансляция прошла успешно.")) << ui.texts().join(u'\n').toStdString();
  const QStringList text = textFile(QStringLiteral("qvca.txt"));
  ASSERT_FALSE(text.isEmpty());
  EXPECT_EQ(text.first(), QStringLiteral("C_START = [ X0 ]"));
  const qsizetype label = text.indexOf(QStringLiteral("GOTO Point[ FLT1 ]"));
  EXPECT_GT(label, text.indexOf(QStringLiteral("if[ C_DONE=1 ] -> Goto( FLT1)")));
  // The state machine's block, read from the lines its element wrote.
  const qsizetype machine = text.indexOf(QStringLiteral("Finite-state machine {"));
  ASSERT_GE(machine, 0) << text.join(u'\n').toStdString();
  EXPECT_TRUE(text.mid(machine).contains(QStringLiteral("States = 3 Jumps = 3"))) << text.mid(machine).join(u'\n').toStdString();
  const QStringList log = textFile(QStringLiteral("err.log"));
  const qsizetype written = log.indexOf(QStringLiteral("Запись файла BoolFile -> ") + projectDir() + QStringLiteral("/qvca.txt ..."));
  ASSERT_GE(written, 0) << log.join(u'\n').toStdString();
  EXPECT_EQ(log[written + 1], QStringLiteral(" ОK"));
  // The project was saved with its box before the translation.
  EXPECT_TRUE(testsupport::readFile(projectFile(QStringLiteral("sample.qvp"))).contains("ConvertToText=1"));
}

TEST_F(EquationsText, OptionsSwitchThenF8WritesTheTextOfTheActiveScheme)
{
  tickInNextDialog("cbTextFile");
  choose(frame().ConfigAction);
  ASSERT_TRUE(ui.dialogs.empty()) << "the options dialog did not open";
  ASSERT_TRUE(InitModule->GenerateTextLogic);
  backToFrame();

  ASSERT_NE(openSchemeFromManager(QStringLiteral("Логика.qvs")), nullptr);
  press(Qt::Key_F8);
  EXPECT_EQ(ui.lastText(), QStringLiteral("Трансляция схемы Логика прошла успешно.")) << ui.texts().join(u'\n').toStdString();
  // The scheme's elements whose outputs are wired; the text goes beside the
  // scheme's own list files.
  EXPECT_EQ(textFile(QStringLiteral("Логикаqvca.txt")),
            QStringList({QStringLiteral("C_DONE = Counter=1[ CNT->C_START  RST->X6 ]"),
                         QStringLiteral("Y4 = [ /X7 & 0 & 0 & 0 ]"),
                         QStringLiteral("_varD8C10 = preCounter=1[ CNT->1   RST->1   DATA->1   SET->0 ]")}));
  EXPECT_FALSE(QFile::exists(projectFile(QStringLiteral("qvca.txt"))));
}
