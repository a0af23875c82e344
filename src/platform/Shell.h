#pragma once

#include <QString>

#include <functional>

// The desktop shell: opening a file or an address with its associated program
// and showing a file in its folder (xdg-open). Tests install a recorder so
// that nothing is started.
namespace Shell {

enum class Verb { Open, ShowInFolder, OpenUrl };

// Each returns false when no program could be started for the target, also
// when the desktop knows none for its type: callers then say so and offer
// another way.
bool openFile(const QString& path);
bool showInFolder(const QString& path);
bool openUrl(const QString& url);

// The same, telling the user when nothing opened the target.
bool openFileOrSay(const QString& path);
bool showInFolderOrSay(const QString& path);
bool openUrlOrSay(const QString& url);

// Sees every request instead of the desktop and answers whether a program
// opened it.
using Recorder = std::function<bool(Verb verb, const QString& target)>;
// Installs a recorder (empty restores the real shell).
void setRecorder(Recorder recorder);

}  // namespace Shell
