// The update check of "Проверить обновления" and the two commands of the
// hidden debug menu that go with it: the description file for publishing a
// release, and the debugger's help.
#include "app/Main.h"

#include "app/FtpSite.h"
#include "app/Startup.h"
#include "app/UpdateDescription.h"
#include "app/VersionInfo.h"
#include "platform/BusyGuard.h"
#include "platform/FtpClient.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"
#include "platform/Ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kSection = QStringLiteral("Velkator");

QString webSite()
{
  return QString::fromUtf16(FtpSite::kWebSite);
}

// The per-user folder the downloads go to, with its separator at the end.
QString downloadFolder()
{
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Marvesund/");
}

}  // namespace

QString TMainForm::DownLoadFTPfromSite(const QString& remoteFolder, const QString& fileName, qint64 maxBytes)
{
  const FtpSite::Targets& targets = FtpSite::targets();
  FtpClient client;
  client.setHost(targets.updateHost, targets.updatePort);
  client.setUser(QString::fromUtf16(DebugMode ? FtpSite::kUpdateDebugUser : FtpSite::kUpdateUser));
  client.setPassword(QString::fromUtf16(FtpSite::kUpdatePassword));
  client.setTimeouts(targets.timeouts);
  const QString folder = downloadFolder();
  QString error;
  if (!QDir().mkpath(folder)) {
    error = QStringLiteral("Не удалось создать папку ") + QDir::toNativeSeparators(folder);
  } else {
    // The transfer holds the program; the timers wait for it.
    const BusyGuard busy;
    if (!client.connectToHost() || !client.retrieve(remoteFolder, fileName, folder + fileName, maxBytes))
      error = client.errorString();
    client.disconnect();
  }
  if (error.isEmpty())
    return folder + fileName;
  Ui::showMessage(QStringLiteral("Ошибка загруки файла ") + fileName + QStringLiteral(" с FTP-сервера ") +
                  targets.updateHost + QStringLiteral("!\n") + error +
                  QStringLiteral("\nПроверте обновлнеия на сайте ") + webSite());
  return QString();
}

void TMainForm::N78Click()
{
  const QString path =
      DownLoadFTPfromSite(QStringLiteral("/"), QString::fromUtf16(FtpSite::kUpdateDescription), FtpSite::kMaxDescriptionBytes);
  if (path.isEmpty())
    return;
  const UpdateRelease release = UpdateDescription::readFile(path);
  if (!UpdateDescription::isUsable(release)) {
    Ui::showMessage(QStringLiteral("Ошибка в скрипте обновления!\nПроверте обновлнеия на сайте ") + webSite());
    return;
  }
  if (!UpdateDescription::isNewer(release, FileVersionMS, FileVersionLS)) {
    Ui::showMessage(QStringLiteral("Поздравляем у Вас последняя версия.\nПроверте последние новости на сайте ") +
                    webSite());
    return;
  }
  const FileVersion version{quint32(release.ms), quint32(release.ls)};
  const QString question = QStringLiteral("Доступна новая версия ") + VersionTextOf(version) +
                           QStringLiteral("\nИзменения: ") + release.news +
                           QStringLiteral("\n\nСкачать новую версию?");
  if (Ui::messageDlg(question, Ui::MsgType::Information, Ui::Yes | Ui::No) != Ui::mrYes)
    return;
  const QString name = UpdateDescription::installerName(release.fileName);
  // Only what this download brought counts: an installer left from an
  // earlier one must not be offered as the new release.
  const QString installer = name.isEmpty() ? QString() : DownLoadFTPfromSite(QStringLiteral("/"), name);
  if (installer.isEmpty() || !QFileInfo(installer).isFile()) {
    Ui::showMessage(QStringLiteral("Ошибка скачивания файла обновления!\nПроверте обновлнеия на сайте ") + webSite());
    return;
  }
  const QString folder = QDir::toNativeSeparators(QFileInfo(installer).absolutePath() + u'/');
  if (Ui::messageDlg(QStringLiteral("Файл скачан в ") + folder + QStringLiteral("\n\nОткрыть папку?"),
                     Ui::MsgType::Information, Ui::Yes | Ui::No) == Ui::mrYes)
    Shell::showInFolderOrSay(installer);
}

void TMainForm::INI1Click()
{
  const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf16(FtpSite::kUpdateDescription));
  IniFile ini(path);
  // Written as the signed 32-bit integers the update check reads them as.
  ini.writeString(kSection, QStringLiteral("Version"), QString::number(static_cast<qint32>(FileVersionMS)));
  ini.writeString(kSection, QStringLiteral("Build"), QString::number(static_cast<qint32>(FileVersionLS)));
  ini.writeString(kSection, QStringLiteral("FileName"),
                  QStringLiteral("Install_VelkatorV") + VersionTextOf({FileVersionMS, FileVersionLS}) +
                      QStringLiteral(".exe"));
  ini.writeString(kSection, QStringLiteral("News"), QStringLiteral("Мелкие графические исправления"));
  QString error;
  if (!ini.save(&error)) {
    Ui::showMessage(QStringLiteral("Не удалось записать скрипт обновления ") + path + u'\n' + error);
    return;
  }
  Ui::showMessage(QStringLiteral("Cоздан скрипт обновления! ") + path);
}

void TMainForm::HelpPLC1Click()
{
  // The help here is a file opened by the desktop: it cannot be asked for
  // a keyword, so the whole help opens.
  const QString help = ApplicationHelpFile();
  OpenHelpFile(help.isEmpty() ? QStringLiteral("VlkHelp.chm") : help);
}
