/*
 * Writes a byte array as a whole file through QSaveFile.
 */
#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace AtomicFile {

bool write(const QString& path, const QByteArray& bytes, QString* error)
{
  QSaveFile file(path);
  // A short write skips commit(), so the target stays untouched.
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
    return true;
  if (error)
    *error = file.errorString();
  return false;
}

}  // namespace AtomicFile
