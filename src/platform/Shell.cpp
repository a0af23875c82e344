#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

Shell::Recorder g_recorder;

}  // namespace

namespace Shell {

bool openFile(const QString& path)
{
  if (g_recorder) {
    g_recorder(Verb::Open, path);
    return true;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool showInFolder(const QString& path)
{
  if (g_recorder) {
    g_recorder(Verb::ShowInFolder, path);
    return true;
  }
  const QFileInfo info(path);
  const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
  return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool openUrl(const QString& url)
{
  if (g_recorder) {
    g_recorder(Verb::OpenUrl, url);
    return true;
  }
  return QDesktopServices::openUrl(QUrl(url));
}

void setRecorder(Recorder recorder)
{
  g_recorder = std::move(recorder);
}

}  // namespace Shell
