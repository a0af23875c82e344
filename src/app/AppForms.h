#pragma once

#include <vector>

class QObject;
class TMainForm;

// One long-lived form of the program: created at start-up after the frame
// and the settings module, in the order of the table, and destroyed at exit
// in the reverse order (so the settings module goes after every dialog and
// before the frame).
struct LongLivedForm {
  const char* className;
  // Creates the form with the frame as its owner window, stores it in its
  // global variable and returns it; start-up takes ownership.
  QObject* (*create)(TMainForm& main);
};

// The table, one line per form of this build.
const std::vector<LongLivedForm>& LongLivedForms();
