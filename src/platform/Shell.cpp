#include "platform/Shell.h"

#include "platform/Ui.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

Shell::Recorder g_recorder;

// How long the launcher may take to say that it found no program.
constexpr int kLauncherWaitMs = 2000;

// xdg-open tells a file type without a program only by its exit code,
// which a detached start never sees, so it runs attached for a moment. On a
// desktop it hands the file over and ends at once; without one it runs the
// viewer in its own foreground, and a launcher still running after the wait
// counts as opened. That one is left to run on: its process object frees
// itself when it ends and is not waited for at exit, so the viewer outlives
// the program as a detached start would.
bool launch(const QString& target, const QUrl& url)
{
  const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (launcher.isEmpty())
    return QDesktopServices::openUrl(url);
  auto* process = new QProcess;
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  process->start(launcher, {target});
  if (!process->waitForStarted()) {
    delete process;
    return false;
  }
  if (process->waitForFinished(kLauncherWaitMs)) {
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened;
  }
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  return true;
}

bool openLocal(const QString& path)
{
  const QString absolute = QFileInfo(path).absoluteFilePath();
  return launch(absolute, QUrl::fromLocalFile(absolute));
}

}  // namespace

namespace Shell {

bool openFile(const QString& path)
{
  if (g_recorder)
    return g_recorder(Verb::Open, path);
  return openLocal(path);
}

bool showInFolder(const QString& path)
{
  if (g_recorder)
    return g_recorder(Verb::ShowInFolder, path);
  const QFileInfo info(path);
  return openLocal(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

bool openUrl(const QString& url)
{
  if (g_recorder)
    return g_recorder(Verb::OpenUrl, url);
  return launch(url, QUrl(url));
}

bool openFileOrSay(const QString& path)
{
  if (openFile(path))
    return true;
  Ui::showMessage(QStringLiteral("Не удалось открыть файл ") + QDir::toNativeSeparators(path) +
                  QStringLiteral(" программой просмотра системы."));
  return false;
}

bool showInFolderOrSay(const QString& path)
{
  if (showInFolder(path))
    return true;
  Ui::showMessage(QStringLiteral("Не удалось открыть папку файла ") + QDir::toNativeSeparators(path) + u'.');
  return false;
}

bool openUrlOrSay(const QString& url)
{
  if (openUrl(url))
    return true;
  Ui::showMessage(QStringLiteral("Не удалось открыть адрес ") + url + QStringLiteral(" программой системы."));
  return false;
}

void setRecorder(Recorder recorder)
{
  g_recorder = std::move(recorder);
}

}  // namespace Shell
