#pragma once

#include "debugger/RunTimeHost.h"

class TDriversInfo;

// The drivers of a drivers table as the run-time names its regions: in table
// order, each with its type's number and its direction (0 input, 1 output).
// A driver whose type is missing from the table is left out. The debugger
// window hands the master table's list to the run-time (RunTimeHost).
QVector<MasterDriver> MasterDriversOf(const TDriversInfo& table);
