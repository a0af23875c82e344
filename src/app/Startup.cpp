#include "app/Startup.h"

#include "app/AppSeams.h"
#include "app/VelkatorApplication.h"
#include "app/Main.h"
#include "app/Splash.h"
#include "platform/ApplicationTitle.h"
#include "platform/DialogFocus.h"
#include "platform/DialogPlace.h"
#include "platform/EnterKey.h"
#include "platform/Ui.h"
#include "settings/InitApp.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QProgressBar>
#include <QTranslator>

#include <memory>
#include <optional>

namespace {

QString g_helpFile;

// The splash's progress: 60 steps from the first to the message loop.
constexpr int kProgressSteps = 60;

void step()
{
  if (SplashForm)
    SplashForm->StepIt();
}

// Everything start-up creates, freed at exit in the reverse order of
// creation: the long-lived forms, then the settings module (which writes
// graphic.ini as it goes), then the frame.
}  // namespace

class Program::Forms
{
public:
  ~Forms() { destroy(); }

  void destroy()
  {
    UninstallServices();
    while (!m_forms.empty()) {
      m_forms.pop_back();
    }
    if (m_settings) {
      m_settingsSaved = SaveSettingsAtExit(*m_settings);
      m_settings.reset();
    }
    m_main.reset();
    delete SplashForm;
    SplashForm = nullptr;
    m_buttonEnter.reset();
    // Last: the box about unsaved settings above still speaks Russian.
    if (m_qtTranslation) {
      QCoreApplication::removeTranslator(m_qtTranslation.get());
      m_qtTranslation.reset();
    }
    if (m_previousLocale) {
      QLocale::setDefault(*m_previousLocale);
      m_previousLocale.reset();
    }
  }

  // Qt's own texts (the standard buttons "Да", "Нет", "Отмена", the file
  // and colour dialogs) speak Russian as the rest of the program does,
  // whatever the system's locale: the translation gives the texts, the
  // locale the names of months, the kinds of files and the sizes. Without
  // the translation file the texts stay English.
  void translateQt()
  {
    m_previousLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      qWarning("Qt's Russian translation (qtbase_ru.qm) was not found; standard buttons stay English");
      return;
    }
    QCoreApplication::installTranslator(translator.get());
    m_qtTranslation = std::move(translator);
  }

  // A focused button of any window takes Enter itself; a dialog shown again
  // starts where its first showing started, and opens where it was.
  void takeEnterOnButtons()
  {
    m_buttonEnter = EnterKey::focusedButtonTakesEnter(*QCoreApplication::instance());
    m_dialogFocus = DialogFocus::startWhereFirstShown(*QCoreApplication::instance());
    m_dialogPlace = DialogPlace::placeByFrame(*QCoreApplication::instance());
  }

  TMainForm& createMain()
  {
    m_main = std::make_unique<TMainForm>();
    MainForm = m_main.get();
    return *m_main;
  }

  void createSettings(const QString& iniPath)
  {
    m_settings = std::make_unique<TInitModule>(nullptr, iniPath);
    InitModule = m_settings.get();
    m_settings->InitModuleCreate();
  }

  void createForm(const LongLivedForm& form)
  {
    m_forms.emplace_back(form.create(*m_main));
  }

  TMainForm& main() { return *m_main; }
  bool settingsSaved() const { return m_settingsSaved; }

private:
  std::unique_ptr<QObject> m_buttonEnter;
  std::unique_ptr<QObject> m_dialogFocus;
  std::unique_ptr<QObject> m_dialogPlace;
  std::unique_ptr<QTranslator> m_qtTranslation;
  std::optional<QLocale> m_previousLocale;
  std::unique_ptr<TMainForm> m_main;
  std::unique_ptr<TInitModule> m_settings;
  std::vector<std::unique_ptr<QObject>> m_forms;
  bool m_settingsSaved = true;
};

QString ApplicationHelpFile()
{
  return g_helpFile;
}

bool SaveSettingsAtExit(TInitModule& settings)
{
  QString error;
  if (settings.InitModuleDestroy(&error))
    return true;
  Ui::messageDlg(QStringLiteral("Не удалось сохранить настройки в файл ") + settings.GetIniFileName() +
                     QStringLiteral("\n") + error,
                 Ui::MsgType::Error, Ui::Ok);
  return false;
}

Program::Program()
    : m_forms(std::make_unique<Forms>())
{
}

Program::~Program() = default;

void Program::start(const StartupOptions& options)
{
  if (options.showSplash) {
    SplashForm = new TSplashForm();
    SplashForm->show();
    SplashForm->ProgressBar->setMaximum(kProgressSteps);
    step();
    QApplication::processEvents();
    step();
  }
  Ui::setApplicationTitle(QStringLiteral("Графический редактор электроавтоматики"));
  m_forms->translateQt();
  m_forms->takeEnterOnButtons();
  step();
  g_helpFile = QStringLiteral("VlkHelp.chm");
  step();

  InstallFrameHooks();
  TMainForm& main = m_forms->createMain();
  step();
  m_forms->createSettings(options.iniPath);
  step();
  for (const LongLivedForm& form : options.forms ? *options.forms : LongLivedForms()) {
    m_forms->createForm(form);
    step();
  }
  InstallServices(main);
  for (int i = 0; i < 4; ++i)
    step();
  if (SplashForm)
    SplashForm->ProgressBar->setValue(kProgressSteps);

  main.SetArguments(options.arguments);
  main.setWindowIcon(ProgramIcon());
  main.show();
}

void Program::stop()
{
  m_forms->destroy();
  Ui::setApplicationTitle(QString());
}

TMainForm& Program::main()
{
  return m_forms->main();
}

bool Program::settingsSaved() const
{
  return m_forms->settingsSaved();
}

int RunProgram(const StartupOptions& options)
{
  Program program;
  int code = 0;
  // A failure before the message loop ends the program, but never silently:
  // the user sees why and the exit code says it failed.
  try {
    program.start(options);
    code = options.messageLoop ? options.messageLoop() : QApplication::exec();
  } catch (...) {
    delete SplashForm;
    SplashForm = nullptr;
    Ui::showMessage(QStringLiteral("Ошибка в программе!\n") + ExceptionMessage(std::current_exception()));
    code = 1;
  }
  program.stop();
  if (code == 0 && !program.settingsSaved())
    code = 1;
  return code;
}
