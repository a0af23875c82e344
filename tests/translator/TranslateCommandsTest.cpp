// The translate commands of the main window, driven on a real frame.
#include "TranslationFixture.h"

#include "app/AppSeams.h"
#include "app/Main.h"
#include "app/MainTranslate.h"
#include "app/MenuItem.h"
#include "app/Project.h"
#include "model/LogicElements.h"
#include "platform/Registry.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>

#include <gtest/gtest.h>

using namespace translatortest;
using namespace Entitys;

namespace {

// The commands run on a real TMainForm, with boxes answered by ui and opened files recorded in
// opened. The form's own project is separate from the fixture's project member.
class TranslateCommands : public ::testing::Test, public TranslationFixture
{
protected:
  TranslateCommands()
  {
    // The registry is redirected into the test's folder before the form is created, so the form
    // neither reads nor changes the user's settings.
    Registry::setFileForTesting(file(QStringLiteral("registry.ini")));
    frameHooks() = FrameHooks();
    form = std::make_unique<TMainForm>();
    MainForm = form.get();
    InstallTranslateServices(*form);
  }
  ~TranslateCommands() override
  {
    // The services were installed with this form, so they go first. The project is deleted here
    // and its pointer cleared before the form goes. The form is reset by hand because it would
    // otherwise outlive this body and meet the real registry again.
    UninstallTranslateServices();
    delete form->Project;
    form->Project = nullptr;
    form.reset();
    Registry::setFileForTesting(QString());
  }

  // A project with one scheme: Y1 = X1.
  void openProject(int deviceType, int deviceVersion)
  {
    SchemeBuilder s = scheme(QStringLiteral("main.sch"));
    auto* a = s.add<TAndElement>(QStringLiteral("A1"), 1);
    s.wire(a->GetInput(0), QStringLiteral("X1"));
    s.wire(a->GetOutput(0), QStringLiteral("Y1"));
    s.save();
    // The form takes the raw pointer; the destructor, or a test that opens several projects,
    // deletes it.
    auto* p = new TProject();
    p->SetFileName(file(QStringLiteral("main.qvp")));
    p->ErrorFile = file(QStringLiteral("err.log"));
    p->AddFile(file(QStringLiteral("main.sch")), true);
    p->DeviceType = deviceType;
    p->DeviceVersion = deviceVersion;
    p->CreateArchieve = 0;
    p->SetBitTable(file(QStringLiteral("bittblsv.btb")));
    form->Project = p;
  }
  QStringList texts() const { return ui.texts(); }

  std::unique_ptr<TMainForm> form;
};

}  // namespace

TEST_F(TranslateCommands, TranslatingWithoutAProjectRefuses)
{
  EXPECT_EQ(form->ExportProject(1, true), -1);
  EXPECT_EQ(ui.lastText(), QStringLiteral("Нет открытого проекта!\nТрансляция только проекта!"));
  EXPECT_EQ(ui.messages.back().buttons, Ui::Yes);
  // A refusal must not leave the main window disabled.
  EXPECT_TRUE(form->isEnabled());
  ui.messages.clear();
  form->ExportSchemeActionExecute();
  EXPECT_EQ(ui.lastText(),
            QStringLiteral(" Нет активной схемы \n F8 - трансляция только активной схемы !\n Трансляция проекта - Ctrl+F9"));
  form->ToolbarButton9727Click();
  EXPECT_EQ(ui.lastText(), QStringLiteral("Нет открытого проекта\nОтладка только проекта!"));
}

TEST_F(TranslateCommands, DeviceChoosesTheCodeAndTheEnd)
{
  // Of the devices tried, only 0.1 and 1.3 get code 2. Versions such as 5, 8 or -1 fall back to
  // code 1. 1.3 alone goes on to the STM conversion, whose own closing question replaces the
  // success box.
  const struct {
    int type, version;
    const char* code;
    bool successDialog;
    bool plc;
  } cases[] = {
      {0, 0, "   Code = 1", true, false}, {0, 1, "   Code = 2", true, false}, {0, 5, "   Code = 1", true, false},
      {1, 3, "   Code = 2", false, true}, {1, 8, "   Code = 1", true, false}, {1, -1, "   Code = 1", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1.%2").arg(c.type).arg(c.version).toStdString());
    // Each case opens its own project, so the former one is freed first; openProject just
    // overwrites the pointer.
    delete form->Project;
    form->Project = nullptr;
    project.files.clear();
    // The conversion for 1.3 leaves this file behind, and the cases after it expect none.
    QFile::remove(file(QStringLiteral("qvca.bin")));
    openProject(c.type, c.version);
    ui.messages.clear();
    // For 1.3 this declines to open the folder with the converted file.
    ui.answers = {Ui::mrNo};
    form->ExportActionExecute();
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->ShowErrorAction->isEnabled());
    EXPECT_EQ(form->LogFile->ErrorCount, 0);
    EXPECT_TRUE(form->LogFile->Log.contains(QString::fromUtf8(c.code)));
    EXPECT_EQ(texts().contains(QStringLiteral("Трансляция прошла успешно.")), c.successDialog);
    EXPECT_EQ(QFile::exists(file(QStringLiteral("qvca.bin"))), c.plc);
    if (c.plc) {
      EXPECT_EQ(ui.lastText(), QStringLiteral("Конвертация для STM прошла успешно.\n\nОткрыть папку с файлом?"));
      EXPECT_EQ(form->StatusText(1), QStringLiteral("Успешная конвертация для STM"));
      // The conversion adds its lines to the log the translation has already written, so its
      // result stands last.
      EXPECT_EQ(listFile(QStringLiteral("err.log")).last(), QStringLiteral("Конвертация для STM прошла успешно."));
    }
  }
}

TEST_F(TranslateCommands, SchemeOrProjectDebugDataFollowTheCheckBox)
{
  openProject(0, 0);
  // The check box and the menu action mirror each other in both directions: here the box sets the
  // action, and the trigger below clears the box.
  form->DebuCheck->setChecked(true);
  EXPECT_TRUE(form->DebagShem1->isChecked());
  // No scheme window is active: the debugger buttons say so.
  form->ToolbarButton9726Click();
  EXPECT_EQ(ui.lastText(),
            QStringLiteral(" Нет активной схемы! \n Для отладки проекта снимите флажок \"Работа со схемой\" "));
  // Unchecking reloads the project's debug data, which does not exist yet.
  form->DebagShem1->trigger();
  EXPECT_FALSE(form->DebuCheck->isChecked());
  EXPECT_EQ(ui.lastText(), QStringLiteral("Hет файла отладки!\nНеобходимо транслировать проект для отладки!"));
  // With the check box cleared, both buttons turn to the project and miss its data file, each with
  // its own wording.
  form->ToolbarButton9727Click();
  EXPECT_EQ(ui.lastText(), QStringLiteral(" Не найден файл данных \nНажмите Ctrl+F9 для трансляции "));
  form->ToolbarButton9726Click();
  EXPECT_EQ(ui.lastText(), QStringLiteral(" Не найден файл данных \nСтранслируйте проект."));
}

TEST_F(TranslateCommands, PlcConversionStartsItsLogWhenNoneExists)
{
  openProject(1, 3);
  // Called without a translation before it, so neither the source file nor err.log exists. The
  // conversion has to create the log itself and still record its heading and the reason for
  // stopping.
  form->ConvertDataForStm();
  const QString source = dir.path() + QStringLiteral("/qvca.dat");
  EXPECT_EQ(ui.lastText(), QStringLiteral("Не найден исходный файл автоматики\n") + source);
  EXPECT_EQ(listFile(QStringLiteral("err.log")),
            QStringList({QStringLiteral("Конвертация автоматики для STM..."),
                         QStringLiteral("\tНе найден исходный файл автоматики! ") + source}));
}

TEST_F(TranslateCommands, ShowErrorsOpensTheCompileLog)
{
  openProject(0, 0);
  // An empty file is enough: the command only hands the project's ErrorFile to the opener and does
  // not look at what is in it.
  QFile log(file(QStringLiteral("err.log")));
  ASSERT_TRUE(log.open(QIODevice::WriteOnly));
  log.close();
  form->ShowErrorActionExecute();
  EXPECT_EQ(opened, QStringList({file(QStringLiteral("err.log"))}));
}
