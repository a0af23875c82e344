#pragma once

#include <QString>

#include <functional>

// The desktop shell: opening a file or an address with its associated program
// and showing a file in its folder (xdg-open). Tests install a recorder so
// that nothing is started.
namespace Shell {

enum class Verb { Open, ShowInFolder, OpenUrl };

// Returns false when the desktop could not start a program for it.
bool openFile(const QString& path);
bool showInFolder(const QString& path);
bool openUrl(const QString& url);

using Recorder = std::function<void(Verb verb, const QString& target)>;
// Installs a recorder (empty restores the real shell).
void setRecorder(Recorder recorder);

}  // namespace Shell
