// vktool translate: the project translation without a window. Every question
// is answered Yes and nothing is opened; the compile log goes to stdout and
// the texts of the message boxes to stderr.
#include "VkCommand.h"

#include "app/DriversInfoTable.h"
#include "app/Project.h"
#include "app/ProjectForTranslator.h"
#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "fsm/FSM.h"
#include "model/Driver.h"
#include "model/RecordFormat.h"
#include "platform/Cp1251.h"
#include "platform/ScriptedUi.h"
#include "platform/Shell.h"
#include "scheme/SchemeKinds.h"
#include "translator/LogFile.h"
#include "translator/LogFileServices.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

// The project's master drivers table, owned here while the command runs.
class MasterTable
{
public:
  MasterTable() : m_table(m_info)
  {
    SetMasterDriversInfo(&m_info);
    SetProjectDriversTable(&m_table);
  }
  ~MasterTable()
  {
    SetProjectDriversTable(nullptr);
    SetMasterDriversInfo(nullptr);
  }

private:
  TDriversInfo m_info;
  DriversInfoTable m_table;
};

// Driver pins and connectors are read from the scheme files like the kinds
// of the scheme documents.
void installDriverPinKinds()
{
  SchemeKinds::Install(RecordFormat::KindDriver,
                       [](Entitys::TEntityOwner* owner) -> Entitys::TEntity* { return new Entitys::TDriver(owner); });
  SchemeKinds::Install(RecordFormat::KindVarDriver,
                       [](Entitys::TEntityOwner* owner) -> Entitys::TEntity* { return new Entitys::TVarDriver(owner); });
  TFSM::InstallKind();
}

// The state-machine elements find their machines in the project's folder,
// as the program's do; nothing else of the frame is there.
class ProjectFolder final : public TFSMServices
{
public:
  explicit ProjectFolder(const QString& dir) : m_dir(dir) { m_previous = SetFSMServices(this); }
  ~ProjectFolder() override { SetFSMServices(m_previous); }
  int ChooseFsmAction() override { return -1; }
  QString ChooseFsmFile(const QString& preset) override { return preset; }
  void OpenFsmWindow(const QString&) override {}
  void CheckFsmPinCounts(const QString&, const QStringList&, const QStringList&) override {}
  QString ProjectDir() const override { return m_dir; }

private:
  QString m_dir;
  TFSMServices* m_previous;
};

// Every question gets the first of its buttons (Yes); what was shown goes to
// stderr.
void printMessages(const ScriptedUi& ui)
{
  QTextStream err(stderr);
  for (const ScriptedUi::Message& m : ui.messages)
    err << "message: " << QString(m.text).replace(u'\n', QStringLiteral("\\n")) << '\n';
}

void printLog(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return;
  QString text = Cp1251::decode(file.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

int run(const QStringList& args)
{
  if (args.size() != 1) {
    QTextStream(stderr) << "vktool translate: one project file expected\n";
    return VkUsage;
  }
  installDriverPinKinds();
  ScriptedUi ui;
  Shell::setRecorder([](Shell::Verb, const QString&) { return true; });
  const MasterTable master;
  TProject project;
  project.SetFileName(QDir::current().absoluteFilePath(args[0]));
  if (!project.Load()) {
    printMessages(ui);
    QTextStream(stderr) << "vktool translate: the project was refused\n";
    Shell::setRecorder({});
    return VkRefused;
  }
  const ProjectFolder folder(project.GetProjectDir());
  ProjectForTranslator translated(project);
  TLogFile log;
  TLogFileServices services(log, [&translated] { return &translated; });
  Entitys::TTranslatorServices* previous = Entitys::SetTranslatorServices(&services);
  const TranslateChoice choice = TranslateChoiceFor(project.DeviceType, project.DeviceVersion);
  log.TranslateProject(&translated, choice.code, choice.askUpload);
  Entitys::SetTranslatorServices(previous);
  Shell::setRecorder({});

  printLog(project.GetErrorFilePath());
  printMessages(ui);
  return log.ErrorCount > 0 ? VkRefused : VkOk;
}

const VkCommand cmd("translate", "PROJECT", &run);

}  // namespace
