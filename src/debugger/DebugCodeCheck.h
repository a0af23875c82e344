#pragma once

#include <QString>

#include <vector>

// Checks the element code of a debug data file against the record layouts of
// DebugDataFormat.h before anything runs it. Used by the run-time's loader;
// a producer of data files may use it to check its own output.
namespace DebugData {

struct CodeCheck {
  bool ok = false;
  QString error;            // why the code is refused (Russian, for the user)
  std::vector<int> starts;  // byte offset of each record, in record order
  int end = 0;              // byte offset after the last record
};

// code: size bytes of element code holding count records.
CodeCheck checkCode(const unsigned char* code, int size, int count);

}  // namespace DebugData
