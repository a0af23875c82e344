#pragma once

#include <QString>

// The program's file version, as the build gives it: the most significant
// half holds major and minor, the least significant half patch and build.
struct FileVersion {
  quint32 ms = 0;
  quint32 ls = 0;
};

FileVersion ProgramFileVersion();

// "major.minor.patch.build"; only the low 8 bits of the build number count,
// so 3.0.0.300 reads "3.0.0.44".
QString VersionTextOf(const FileVersion& version);

// The build date and time as the compiler writes them: "Mmm dd yyyy" (day
// padded with a blank) and "hh:mm:ss".
QString BuildDateText();
QString BuildTimeText();
