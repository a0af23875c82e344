#pragma once

#include <QString>

// What kind of file a name stands for, told by the extension at the end of
// the name with letter case ignored: "X.QVS" is a scheme, while a backup copy
// such as "x.qvp.bak" or "a.qvs.old" is none of these kinds. The command line
// looks for the extension anywhere in the name instead (Match::Anywhere), so
// that such a copy opens as what it was copied from.
namespace FileKinds {

enum class Match { AtEnd, Anywhere };

// ".qvp" or ".prj".
bool isProject(const QString& name, Match match = Match::AtEnd);
// A file the scheme editor opens: ".qvs", ".sch", ".qvy" or an autosave copy ".qvt".
bool isScheme(const QString& name, Match match = Match::AtEnd);
// A state-machine file, ".fsm".
bool isFsm(const QString& name);
// The state-machine file made for a name typed into an open dialog that is
// not there: the name itself where it ends in ".fsm"; a name without an
// extension with ".fsm" added where the state-machine filter is chosen;
// empty for any other name, of which no file is made there.
QString newFsmName(const QString& typed, bool fsmFilter);

}  // namespace FileKinds
