#pragma once

#include <QString>

// Paths as the stored files write them: "\" or "/" separators, folders that
// end with a separator, bare names resolved in the project folder, and names
// whose letter case may differ from the file on disk.
namespace WinPath {

bool isSeparator(QChar c);
// The file-name part after the last separator of either kind.
QString fileName(const QString& path);
// Everything up to and including the last separator (empty when none).
QString folderOf(const QString& path);
// folder + name, with exactly one separator between (the folder's own kind,
// "/" when it has none).
QString join(const QString& folder, const QString& name);
// The same path with prefix put before its file name ("Debu" + "qvca.dat").
QString insertPrefix(const QString& path, const QString& prefix);
// Replaces every "\" by "/" for the local file system.
QString toLocal(const QString& path);
// The path of an existing file for path: as written, else found without
// regard to letter case in its folder; path itself (made local) when none.
QString resolveExisting(const QString& path);
// The name of the file that reading path reads: path itself where it names
// that file as written, or no file at all; else the name found without
// regard to letter case. A window on a file carries this name, so that it is
// the file its save writes and the name another opening of it is matched by.
QString nameOfFileRead(const QString& path);
// A bare name is taken in folder; an absolute path stays.
QString absoluteIn(const QString& folder, const QString& path);
// Puts text in place of the last n characters of path (autosave names).
QString replaceTail(const QString& path, int n, const QString& text);
// A name that stays one file name in its folder whatever it was given:
// separators of either kind and control characters become "_", and a name
// that is empty, "." or ".." becomes "_". Used where a stored text (a
// project's name) becomes part of a file name.
QString safeFileName(const QString& name);

}  // namespace WinPath
