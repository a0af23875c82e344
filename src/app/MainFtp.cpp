// The FTP configurations of the CNCs and the uploads to them: the settings
// dialog, the list of "Выбрать FTP", the data-file and sources uploads, and
// the status-bar double click that switches the hidden debug mode.
#include "app/Main.h"

#include "app/FormSetFTP.h"
#include "app/FtpSite.h"
#include "app/MainTranslate.h"
#include "app/MenuItem.h"
#include "app/ProgressPaint.h"
#include "app/ProjectProgressForm.h"
#include "app/RecentFileList.h"
#include "platform/BusyGuard.h"
#include "platform/FtpClient.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "settings/InitApp.h"
#include "settings/SharedConsts.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace {

const QString kFormKey = QStringLiteral("MainForm");
constexpr int kFtpListCapacity = 10;

// The name under which the controller reads its data file.
const QString kRemoteDataFile = QStringLiteral("qvca.dat");

QString text(const char16_t* constant)
{
  return QString::fromUtf16(constant);
}

bool isCnc(const TProject& project, int version)
{
  return project.DeviceType == 0 && project.DeviceVersion == version;
}

// What an upload shows of its steps: the progress form, when this build has
// one, and the frame's status bar. A step holds the program while it talks
// to the controller, so whatever it shows is painted before it starts; a
// text only set would stay unseen behind the one painted last.
class UploadProgress
{
public:
  explicit UploadProgress(TMainForm& frame) : m_frame(frame) {}

  void start(const QString& caption)
  {
    if (!m_form)
      return;
    m_form->CGauge1->setRange(0, kMax);
    m_form->CGauge1->setValue(0);
    m_form->Label1->clear();
    m_form->setWindowTitle(caption);
    m_form->ShowProgress();
  }
  void step() { setPosition(m_form ? m_form->CGauge1->value() + 1 : 0); }
  void finish() { setPosition(kMax); }
  void setCaption(const QString& caption)
  {
    if (m_form) {
      m_form->setWindowTitle(caption);
      m_form->PaintNow();
    }
  }
  void setLabel(const QString& label)
  {
    if (m_form) {
      m_form->Label1->setText(label);
      m_form->PaintNow();
    }
  }
  void setStatus(const QString& text)
  {
    m_frame.SetStatusText(1, text);
    ProgressPaint::paintNow(m_frame.statusBar());
  }
  void close()
  {
    if (m_form)
      m_form->hide();
  }

private:
  static constexpr int kMax = 10;
  void setPosition(int position)
  {
    if (m_form) {
      m_form->CGauge1->setValue(qMin(position, kMax));
      m_form->PaintNow();
    }
  }
  TMainForm& m_frame;
  TProjectProgressForm* m_form = ProjectProgressForm;
};

}  // namespace

void TMainForm::ConnectFtpCommands()
{
  CurrentFtp = {text(FtpSite::kDefaultCncName), text(FtpSite::kDefaultCncHost), text(FtpSite::kUnsetUser),
                text(FtpSite::kEmptyPassword)};
  CurrentFtpEntry.clear();
  RecentFileList::Look look;
  look.caption = &TMainForm::MRUManFTP1GetItemData;
  look.enablesMenu = false;
  MRUManFTP1 = new RecentFileList(SelectFTP, kFormKey, QStringLiteral("MRUManFTP1"), kFtpListCapacity, this, look);
  connect(MRUManFTP1, &RecentFileList::Clicked, this, &TMainForm::MRUManFTP1Click);
  connect(SettingFTP, &QAction::triggered, this, &TMainForm::SettingFTPClick);
  connect(LoadQVCAtoQV, &QAction::triggered, this, &TMainForm::UploadDataFile);
  connect(LoadArchToQV, &QAction::triggered, this, &TMainForm::LoadArchToQVClick);
  connect(this, &TMainForm::StatusBarDoubleClicked, this, &TMainForm::StatusBarDblClick);
  connect(N78, &QAction::triggered, this, &TMainForm::N78Click);
  connect(INI1, &QAction::triggered, this, &TMainForm::INI1Click);
  connect(HelpPLC1, &QAction::triggered, this, &TMainForm::HelpPLC1Click);
}

QString TMainForm::MRUManFTP1GetItemData(const QString& entry)
{
  return FtpEntry::Caption(entry);
}

void TMainForm::UpdateFtpMenuCaptions(const QString& name, bool selected)
{
  const QString tag = QStringLiteral(" [") + name + u']';
  QAction* select = SelectFTP->menuAction();
  select->setCheckable(true);
  if (selected) {
    select->setText(QStringLiteral("Выбрано ЧПУ") + tag);
    LoadQVCAtoQV->setText(QStringLiteral("Загрузить ПЛК в ЧПУ") + tag);
    LoadArchToQV->setText(QStringLiteral("Загрузить исходники в ЧПУ") + tag);
    DoLoadArchFromQV->setText(QStringLiteral("Скачать исходники из ЧПУ") + tag);
    SettingFTP->setText(QStringLiteral("Настроить FTP") + tag);
  } else {
    select->setText(QStringLiteral("Выберите ЧПУ"));
    LoadQVCAtoQV->setText(QStringLiteral("Загрузить ПЛК в ЧПУ"));
    LoadArchToQV->setText(QStringLiteral("Загрузить исходники в ЧПУ"));
    DoLoadArchFromQV->setText(QStringLiteral("Скачать исходники из ЧПУ "));
    SettingFTP->setText(QStringLiteral("Настроить FTP"));
  }
  select->setChecked(selected);
  for (MenuItem* item : {LoadQVCAtoQV, LoadArchToQV, DoLoadArchFromQV})
    item->setItemEnabled(selected);
}

void TMainForm::SettingFTPClick()
{
  if (!Project || !FormSetFTP)
    return;
  if (CurrentFtp.User == text(FtpSite::kUnsetUser) && !FtpSelected) {
    const bool v4 = isCnc(*Project, 1);
    CurrentFtp.User = text(v4 ? FtpSite::kCncUserV4 : FtpSite::kCncUserV3);
    CurrentFtp.Password = text(v4 ? FtpSite::kCncPasswordV4 : FtpSite::kEmptyPassword);
  }
  FormSetFTP->EditName->setText(CurrentFtp.Name);
  FormSetFTP->EditHost->setText(CurrentFtp.Host);
  FormSetFTP->EditUser->setText(CurrentFtp.User);
  FormSetFTP->EditPass->setText(CurrentFtp.Password);
  const int result = Ui::execDialog(*FormSetFTP);
  if (result == Ui::mrOk || result == Ui::mrYes) {
    if (result == Ui::mrOk)
      MRUManFTP1->Remove(CurrentFtpEntry);
    CurrentFtp = {FormSetFTP->EditName->text(), FormSetFTP->EditHost->text(), FormSetFTP->EditUser->text(),
                  FormSetFTP->EditPass->text()};
    CurrentFtpEntry = FtpEntry::Compose(CurrentFtp);
    MRUManFTP1->Add(CurrentFtpEntry);
  } else if (result == Ui::mrNo) {
    MRUManFTP1->Remove(CurrentFtpEntry);
  } else {
    return;
  }
  FtpSelected = false;
  UpdateFtpMenuCaptions(CurrentFtp.Name, false);
}

void TMainForm::MRUManFTP1Click(const QString& entry)
{
  CurrentFtpEntry = entry;
  if (const std::optional<FtpConfig> config = FtpEntry::Parse(entry)) {
    CurrentFtp = *config;
    FtpSelected = true;
    UpdateFtpMenuCaptions(CurrentFtp.Name.isEmpty() ? CurrentFtp.Host : CurrentFtp.Name, true);
    return;
  }
  FtpSelected = false;
  UpdateFtpMenuCaptions(CurrentFtp.Name, false);
  if (Ui::messageDlg(QStringLiteral("Не удалось загрузить конфигурацию FTP !\nУдалить конфигурацию?"),
                     Ui::MsgType::Information, Ui::Yes | Ui::No) == Ui::mrYes)
    MRUManFTP1->Remove(entry);
}

bool TMainForm::LoadFileToQVftp(const QString& localFolder, const QString& fileName, bool rebootMessage,
                                const QString& remoteFolder, const QString& remoteName)
{
  if (!Project || Project->DeviceType != 0) {
    Ui::showMessage(QStringLiteral("Выберите тип устройства -ЧПУ QV4- !\n "));
    return false;
  }
  if (!FtpSelected) {
    Ui::showMessage(QStringLiteral("Не выбрано FTP подключение!"));
    return false;
  }
  const FtpSite::Targets& targets = FtpSite::targets();
  FtpClient client;
  client.setHost(CurrentFtp.Host, targets.cncPort);
  client.setUser(CurrentFtp.User);
  client.setPassword(CurrentFtp.Password);
  client.setTimeouts(targets.timeouts);
  const QString local = WinPath::toLocal(WinPath::join(localFolder, fileName));
  if (!QFileInfo(local).isFile()) {
    Ui::showMessage(QStringLiteral("Файл ") + fileName + QStringLiteral(" отсутствует в папке:\n ") + localFolder);
    return false;
  }
  const QString remote = remoteName.isEmpty() ? fileName : remoteName;
  const QString cnc = CurrentFtp.Name + QStringLiteral(" HOST [ ") + CurrentFtp.Host + QStringLiteral(" ]");

  UploadProgress progress(*this);
  bool done = false;
  QString error;
  {
    // The upload holds the program from its first painting to the goodbye;
    // the timers wait for it.
    const BusyGuard busy;
    progress.start(QStringLiteral("Подключение к ЧПУ ") + cnc);
    SetStatusText(1, QStringLiteral("Подключение к ЧПУ по FTP"));
    progress.step();
    progress.setStatus(QStringLiteral("Подключение к ЧПУ по FTP") + CurrentFtp.Name);
    done = client.connectToHost();
    if (done) {
      progress.step();
      progress.setCaption(QStringLiteral("Передача файла в ЧПУ ") + cnc);
      progress.setStatus(QStringLiteral("Передача файла в ЧПУ по FTP"));
      done = client.store(local, remoteFolder, remote);
    }
    if (done) {
      progress.step();
      progress.setLabel(QStringLiteral("Отключение от ЧПУ ") + cnc);
      progress.setStatus(QStringLiteral("Отключение от ЧПУ"));
    } else {
      error = client.errorString();
      progress.step();
      progress.setCaption(QStringLiteral("Ошибка передачи по FTP"));
      progress.setStatus(QStringLiteral("Ошибка FTP"));
    }
    client.disconnect();
  }
  if (!done) {
    QString message;
    if (error.contains(QLatin1String("Could not create file."))) {
      message = QStringLiteral("Ошибка: ") + error + QStringLiteral("\nОткройте папку ") + remoteFolder +
                QStringLiteral(" в ЧПУ для записи !!!");
    } else if (error.contains(QLatin1String("Login incorrect."))) {
      const QString v3 = text(FtpSite::kCncUserV3);
      const QString v4 = text(FtpSite::kCncUserV4);
      message = QStringLiteral("Ошибка: ") + error;
      if (isCnc(*Project, 0))
        message += QStringLiteral("\nПользователь по умолчанию ") + v3 +
                   QStringLiteral("\nПароль по умолчанию -ПРОБЕЛ-");
      else if (isCnc(*Project, 1))
        message += QStringLiteral("\nПользователь по умолчанию ") + v4 + QStringLiteral("\nПароль по умолчанию tovel");
      else
        message += QStringLiteral("\nПользователь по умолчанию v3.x=") + v3 + QStringLiteral(" v4.x=") + v4 +
                   QStringLiteral("\nПароль по умолчанию v3.x=-ПРОБЕЛ- v4.x=tovel");
    } else {
      message = QStringLiteral("Ошибка в FTP передаче файла!\n") + error;
    }
    Ui::showMessage(message);
    progress.setCaption(QString());
    progress.close();
    SetStatusText(1, QString());
    return false;
  }
  progress.finish();
  progress.setCaption(QStringLiteral("Отключение от ЧПУ ") + cnc);
  progress.close();
  SetStatusText(1, QStringLiteral("Файл загружен в ") + CurrentFtp.Name + QStringLiteral(" ."));
  if (rebootMessage)
    Ui::showMessage(QStringLiteral("Файл ") + remote + QStringLiteral(" загружен в ЧПУ ") + cnc +
                    QStringLiteral("\nПерегрузите ЧПУ чтобы изменения вступили в силу !"));
  return true;
}

void TMainForm::UploadDataFile()
{
  if (!Project)
    return;
  if (Project->DeviceType != 0) {
    Ui::showMessage(QStringLiteral("Выберите в настройках проекта устройство -QV4- !"));
    return;
  }
  QString folder;
  if (Project->DeviceVersion == 0) {
    folder = QStringLiteral("/home/");
  } else if (Project->DeviceVersion == 1) {
    folder = QStringLiteral("/");
  } else {
    Ui::showMessage(QStringLiteral("Выберите в настройках проекта версию устройства -v3.x- или -v4.x- !"));
    return;
  }
  // The translation writes the data file under the settings' name; the
  // controller reads it as qvca.dat whatever that name is.
  const QString dataFile = InitModule ? InitModule->DataFile : QString::fromUtf16(SharedConsts::DataFile);
  (void)LoadFileToQVftp(Project->GetProjectDir(), dataFile, true, folder, kRemoteDataFile);
}

void TMainForm::LoadArchToQVClick()
{
  if (!Project)
    return;
  if (Project->DeviceType != 0) {
    Ui::showMessage(QStringLiteral("Выберите тип устройства -ЧПУ QV4- !\n "));
    return;
  }
  const TranslateHooks& hooks = translateHooks();
  const QString archive = hooks.packProjectSources ? hooks.packProjectSources(*this, Project->Name, false) : QString();
  const QString remoteFolder = Project->DeviceVersion == 1 ? QStringLiteral("/plc/") : QStringLiteral("/root/");
  // The archive lies in the project folder, named bare; a full path is
  // taken as it is.
  const QString projectFolder = Project->GetProjectDir();
  const QFileInfo info(WinPath::toLocal(WinPath::absoluteIn(projectFolder, archive)));
  if (archive.isEmpty() || !info.isFile()) {
    Ui::showMessage(QStringLiteral("ZIP-Архив не найден! ") + archive);
    return;
  }
  if (LoadFileToQVftp(info.absolutePath(), info.fileName(), false, remoteFolder))
    Ui::showMessage(QStringLiteral("Для скачивания ZIP-Архива из ЧПУ-папки ") + remoteFolder +
                    QStringLiteral("\nвоспользуйтесь TotalComanderom или другим FTP-клиентом."));
}

void TMainForm::StatusBarDblClick()
{
  DebugMode = !DebugMode;
  DEBUGMENU1->menuAction()->setVisible(DebugMode);
  if (DebugMode)
    Ui::showMessage(QStringLiteral("Включен DEBUG_mod!"));
}
