#pragma once

#include <QByteArray>
#include <QString>

// Whole-file writes through a temporary beside the target that is renamed
// over it only when every byte was written: the previous file stays intact
// on any failure.
namespace AtomicFile {

[[nodiscard]] bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace AtomicFile
