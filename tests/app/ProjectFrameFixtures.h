#pragma once

#include "ProjectTestSupport.h"

#include "app/AppSeams.h"
#include "app/DriversInfoTable.h"
#include "app/Main.h"
#include "app/ProjectDlg.h"
#include "drivers/DriversInfo.h"
#include "fsm/FSM.h"
#include "model/Driver.h"
#include "model/RecordFormat.h"
#include "platform/Registry.h"
#include "scheme/SchemeKinds.h"

#include <QDir>

#include <memory>

namespace apptest {

// A frame with its hooks over a project folder of its own, with the registry
// file in that folder.
class ProjectFrameFixture : public ProjectFixture
{
protected:
  void SetUp() override
  {
    ProjectFixture::SetUp();
    // The readers make driver pins and connectors through the model's own classes.
    SchemeKinds::Install(RecordFormat::KindDriver,
                         [](Entitys::TEntityOwner* owner) -> Entitys::TEntity* { return new Entitys::TDriver(owner); });
    SchemeKinds::Install(RecordFormat::KindVarDriver,
                         [](Entitys::TEntityOwner* owner) -> Entitys::TEntity* { return new Entitys::TVarDriver(owner); });
    TFSM::InstallKind();
    Registry::setFileForTesting(file(QStringLiteral("registry.ini")));
    frameHooks() = FrameHooks();
    InstallFrameHooks();
    form = std::make_unique<TMainForm>();
    MainForm = form.get();
  }
  void TearDown() override
  {
    form.reset();
    frameHooks() = FrameHooks();
    Registry::setFileForTesting(QString());
    ProjectFixture::TearDown();
  }
  // Writes the project "n.qvp" that lists the schemes and opens it.
  void openProject(const QStringList& schemes)
  {
    QString text = QStringLiteral("[Project]\r\nName=N\r\n[Files]\r\n");
    for (int i = 0; i < schemes.size(); ++i)
      text += schemes[i] + u'=' + QString::number(i) + QStringLiteral("\r\n");
    ASSERT_TRUE(testsupport::writeFile(file(QStringLiteral("n.qvp")), Cp1251::encode(text)));
    ASSERT_TRUE(form->OpenProjectFile(file(QStringLiteral("n.qvp")), false));
  }

  std::unique_ptr<TMainForm> form;
};

// A copy of the sample project with settings, its own drivers table, the
// project dialog and a frame that has not opened it yet.
class SampleProjectFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_cwd = QDir::currentPath();
    ASSERT_NO_FATAL_FAILURE(testsupport::copySampleProject(dir.path()));
    settings = std::make_unique<TInitModule>(nullptr, dir.file(QStringLiteral("graphic.ini")));
    InitModule = settings.get();
    Registry::setFileForTesting(dir.file(QStringLiteral("registry.ini")));
    frameHooks() = FrameHooks();
    InstallFrameHooks();
    SetProjectDriversTable(&table);
    dlg = std::make_unique<TProjectDlg>(nullptr, lists.path());
    ProjectDlg = dlg.get();
    form = std::make_unique<TMainForm>();
    MainForm = form.get();
  }
  void TearDown() override
  {
    form.reset();
    dlg.reset();
    SetProjectDriversTable(nullptr);
    frameHooks() = FrameHooks();
    Registry::setFileForTesting(QString());
    InitModule = nullptr;
    QDir::setCurrent(m_cwd);
  }

  testsupport::TempDir dir;
  testsupport::TempDir lists;
  std::unique_ptr<TInitModule> settings;
  TDriversInfo info;
  DriversInfoTable table{info};
  std::unique_ptr<TProjectDlg> dlg;
  std::unique_ptr<TMainForm> form;
  ScriptedUi ui;

private:
  QString m_cwd;
};

}  // namespace apptest
