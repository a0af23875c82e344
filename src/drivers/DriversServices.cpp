/*
 * Holds program-wide pointers and one row number in file-local variables, reached only through
 * these functions. The pointers are borrowed and never deleted here, so whoever registers an
 * object must clear or replace it before that object dies.
 */
#include "drivers/DriversServices.h"

namespace {
TDriversMainServices* g_main = nullptr;
TDriversDebugServices* g_debug = nullptr;
TDriversInfo* g_master = nullptr;
int g_chosenSignalRow = 0;
}  // namespace

TDriversMainServices* SetDriversMainServices(TDriversMainServices* services)
{
  TDriversMainServices* previous = g_main;
  g_main = services;
  return previous;
}

TDriversMainServices* DriversMainServices()
{
  return g_main;
}

TDriversDebugServices* SetDriversDebugServices(TDriversDebugServices* services)
{
  // Saved before the overwrite, so a caller can later restore it.
  TDriversDebugServices* previous = g_debug;
  g_debug = services;
  return previous;
}

TDriversDebugServices* DriversDebugServices()
{
  return g_debug;
}

TDriversInfo* MasterDriversInfo()
{
  return g_master;
}

void SetMasterDriversInfo(TDriversInfo* master)
{
  g_master = master;
}

int ChosenSignalRow()
{
  return g_chosenSignalRow;
}

void SetChosenSignalRow(int row)
{
  g_chosenSignalRow = row;
}
