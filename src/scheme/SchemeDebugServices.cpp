/*
 * Holds one process-wide pointer, null until set; the setter returns the old value so it can be
 * restored.
 */
#include "scheme/SchemeDebugServices.h"

namespace {
TSchemeDebugServices* g_services = nullptr;
}  // namespace

TSchemeDebugServices* SetSchemeDebugServices(TSchemeDebugServices* services)
{
  TSchemeDebugServices* previous = g_services;
  g_services = services;
  return previous;
}

TSchemeDebugServices* SchemeDebugServices()
{
  return g_services;
}
