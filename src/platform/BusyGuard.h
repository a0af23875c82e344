#pragma once

#include <QtGlobal>

// Marks a long run (translation, search, analysis): while one exists, user
// input to the windows is blocked and the autosave and debugger timers skip
// their events. Scoped, so it ends on every path; guards nest.
class BusyGuard
{
public:
  BusyGuard();
  ~BusyGuard();
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

  static bool active() noexcept;
};
