/*
 * Keeps one shared host pointer, null until installed, for callers to fetch.
 */
#include "scheme/EditorHost.h"

namespace {
TEditorHost* g_host = nullptr;
}  // namespace

TEditorHost* SetEditorHost(TEditorHost* host)
{
  TEditorHost* previous = g_host;
  g_host = host;
  return previous;
}

TEditorHost* EditorHost()
{
  return g_host;
}
