/*
 * Keeps one installed reader function and forwards pin reads to it.
 */
#include "scheme/FsmPinReader.h"

namespace FsmPinReader {

namespace {
Reader g_reader = nullptr;
}

void Install(Reader reader)
{
  g_reader = reader;
}

bool Read(Entitys::TElement& element, const QString& path)
{
  return g_reader && g_reader(element, path);
}

}  // namespace FsmPinReader
