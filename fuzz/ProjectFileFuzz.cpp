// Feeds arbitrary bytes to the project-file reader: it must refuse or read,
// never crash, and what it reads must survive a write and a second read.
#include "app/ProjectFile.h"
#include "platform/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QDateTime now(QDate(2024, 1, 2), QTime(3, 4, 5));
  const ProjectFile::ReadResult first = ProjectFile::read(bytes, QStringLiteral("/p/bittblsv.btb"), now);
  if (!first.data)
    return 0;
  const ProjectFile::Data& d = *first.data;

  // The lists go back out as keys, the way a save writes them.
  IniFile out;
  out.writeString(ProjectFile::kSectionProject, ProjectFile::kName, d.Name);
  out.writeInteger(ProjectFile::kSectionProject, ProjectFile::kNumIterations, d.NumIterations);
  for (int i = 0; i < d.Files.size(); ++i)
    out.writeInteger(ProjectFile::kSectionFiles, d.Files[i], i);
  const ProjectFile::ReadResult second = ProjectFile::read(out.toBytes(), QString(), now);
  if (!second.data || second.data->NumIterations != d.NumIterations)
    std::abort();
  return 0;
}
