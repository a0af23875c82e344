/*
 * Holds the ordered table from which the program's long-lived forms are created. Each entry pairs
 * a form's class name with a small factory that takes the main form, constructs the form with it,
 * stores the pointer in that form's global variable and returns the same object as a QObject.
 * Building the table constructs no form: that happens when a caller runs a factory, so code using
 * one of the globals depends on its factory having run first. Running a factory twice would create
 * a second form and redirect the global to it, leaving the first one unreachable through that
 * variable.
 */
#include "app/AppForms.h"

#include "app/FormSetFTP.h"
#include "app/Main.h"
#include "app/fmChooseDirUnZip.h"
#include "app/fmStat.h"
#include "app/MaxSpeedForm.h"
#include "app/NewNameFile.h"
#include "app/ProgressCheck.h"
#include "app/ProgressForm.h"
#include "app/ProjectDlg.h"
#include "app/ProjectProgressForm.h"
#include "app/ShowExportDlg.h"
#include "debugger/TimersForm.h"
#include "debugger/fmDebug.h"
#include "debugger/fmFormuls.h"
#include "debugger/fmIO.h"
#include "debugger/fmMTValue.h"
#include "debugger/fmRun.h"
#include "dialogs/Form1.h"
#include "dialogs/Form10.h"
#include "dialogs/Form12.h"
#include "dialogs/Form13.h"
#include "dialogs/Form2.h"
#include "dialogs/Form3.h"
#include "dialogs/Form4.h"
#include "dialogs/Form6.h"
#include "dialogs/Form7.h"
#include "dialogs/Form8.h"
#include "dialogs/Form9.h"
#include "drivers/DriveParam_5.h"
#include "drivers/PinDriver.h"
#include "fsm/fmFSMCond.h"
#include "fsm/fmPins.h"
#include "fsm/fmStProp.h"
#include "scheme/AutoNames.h"
#include "scheme/CheckConnectivityDialog.h"
#include "scheme/Connect.h"
#include "scheme/FindSignalDlg.h"
#include "scheme/InsertElementForm.h"
#include "scheme/InsertPinForm.h"
#include "scheme/ListElementDlg.h"
#include "scheme/OpenSymbolFile.h"
#include "scheme/Report.h"
#include "settings/OptionDlg.h"

// The forms follow the frame (TMainForm) and the settings module
// (TInitModule) in this order; a form that this build does not have is left
// out, the others keep their places:
// TfmRun, TAddDriverForm, TAddPinForm, TAddTypeDrvForm, TFindSignalDlg,
// TfmDebug, TfmFormuls, TfmIO, TInsertPinForm, TListElementDlg, TfmMTValue,
// TOptionDlg, TProgressForm, TProjectDlg, TReport1, TShowExportDlg,
// TTimersForm, TForm8, TForm1, TForm4, TfmPrewIm, TForm2, TForm3, TForm5,
// TForm9, TForm7, TInsertElementForm, TPinDriverDlg, TfmOpenSymbolFile,
// TForm10, TForm6, TCheckConnectivityDialog, TfmConnect, TfmFSMCond, TfmPins,
// TfmStProp, TForm12, TfmAutoNames, TfmStat, TProgressCheck,
// TfmChooseDirUnZip, TForm13, TfmMcommands, TProjectProgressForm,
// TNewNameFile, TFormAddBit, TFormSetFTP, TFormAddParam, TMaxSpeedForm.
// A line reads: {"TfmRun", [](TMainForm& main) -> QObject* { return fmRun = new TfmRun(&main); }},
const std::vector<LongLivedForm>& LongLivedForms()
{
  // Filled once, on the first call, and kept in the order written. The explicit QObject* return
  // type gives all the lambdas one signature; deduction would give each its own form pointer type.
  // That conversion needs the complete class, which is why every form's header is included above.
  // The compiler does not compare the name string with the class beside it, so the two must be
  // changed together. A new entry belongs at its place in the list above: TAddPinForm, for
  // example, would go between TfmRun and TFindSignalDlg, not at the end.
  static const std::vector<LongLivedForm> forms = {
      {"TfmRun", [](TMainForm& main) -> QObject* { return fmRun = new TfmRun(&main); }},
      {"TFindSignalDlg", [](TMainForm& main) -> QObject* { return FindSignalDlg = new TFindSignalDlg(&main); }},
      {"TfmDebug", [](TMainForm& main) -> QObject* { return fmDebug = new TfmDebug(&main); }},
      {"TfmFormuls", [](TMainForm& main) -> QObject* { return fmFormuls = new TfmFormuls(&main); }},
      {"TfmIO", [](TMainForm& main) -> QObject* { return fmIO = new TfmIO(&main); }},
      {"TInsertPinForm", [](TMainForm& main) -> QObject* { return InsertPinForm = new TInsertPinForm(&main); }},
      {"TListElementDlg", [](TMainForm& main) -> QObject* { return ListElementDlg = new TListElementDlg(&main); }},
      {"TfmMTValue", [](TMainForm& main) -> QObject* { return fmMTValue = new TfmMTValue(&main); }},
      {"TOptionDlg", [](TMainForm& main) -> QObject* { return OptionDlg = new TOptionDlg(&main); }},
      {"TProgressForm", [](TMainForm& main) -> QObject* { return ProgressForm = new TProgressForm(&main); }},
      {"TProjectDlg", [](TMainForm& main) -> QObject* { return ProjectDlg = new TProjectDlg(&main); }},
      {"TReport1", [](TMainForm& main) -> QObject* { return Report1 = new TReport1(&main); }},
      {"TShowExportDlg", [](TMainForm& main) -> QObject* { return ShowExportDlg = new TShowExportDlg(&main); }},
      {"TTimersForm", [](TMainForm& main) -> QObject* { return TimersForm = new TTimersForm(&main); }},
      {"TForm8", [](TMainForm& main) -> QObject* { return Form8 = new TForm8(&main); }},
      {"TForm1", [](TMainForm& main) -> QObject* { return Form1 = new TForm1(&main); }},
      {"TForm4", [](TMainForm& main) -> QObject* { return Form4 = new TForm4(&main); }},
      {"TForm2", [](TMainForm& main) -> QObject* { return Form2 = new TForm2(&main); }},
      {"TForm3", [](TMainForm& main) -> QObject* { return Form3 = new TForm3(&main); }},
      {"TForm5", [](TMainForm& main) -> QObject* { return Form5 = new TForm5(&main); }},
      {"TForm9", [](TMainForm& main) -> QObject* { return Form9 = new TForm9(&main); }},
      {"TForm7", [](TMainForm& main) -> QObject* { return Form7 = new TForm7(&main); }},
      {"TInsertElementForm",
       [](TMainForm& main) -> QObject* { return InsertElementForm = new TInsertElementForm(&main); }},
      {"TPinDriverDlg", [](TMainForm& main) -> QObject* { return PinDriverDlg = new TPinDriverDlg(&main); }},
      {"TfmOpenSymbolFile",
       [](TMainForm& main) -> QObject* { return fmOpenSymbolFile = new TfmOpenSymbolFile(&main); }},
      {"TForm10", [](TMainForm& main) -> QObject* { return Form10 = new TForm10(&main); }},
      {"TForm6", [](TMainForm& main) -> QObject* { return Form6 = new TForm6(&main); }},
      {"TCheckConnectivityDialog",
       [](TMainForm& main) -> QObject* { return CheckConnectivityDialog = new TCheckConnectivityDialog(&main); }},
      {"TfmConnect", [](TMainForm& main) -> QObject* { return fmConnect = new TfmConnect(&main); }},
      {"TfmFSMCond", [](TMainForm& main) -> QObject* { return fmFSMCond = new TfmFSMCond(&main); }},
      {"TfmPins", [](TMainForm& main) -> QObject* { return fmPins = new TfmPins(&main); }},
      {"TfmStProp", [](TMainForm& main) -> QObject* { return fmStProp = new TfmStProp(&main); }},
      {"TForm12", [](TMainForm& main) -> QObject* { return Form12 = new TForm12(&main); }},
      {"TfmAutoNames", [](TMainForm& main) -> QObject* { return fmAutoNames = new TfmAutoNames(&main); }},
      {"TfmStat", [](TMainForm& main) -> QObject* { return fmStat = new TfmStat(&main); }},
      {"TProgressCheck", [](TMainForm& main) -> QObject* { return ProgressCheck = new TProgressCheck(&main); }},
      {"TfmChooseDirUnZip",
       [](TMainForm& main) -> QObject* { return fmChooseDirUnZip = new TfmChooseDirUnZip(&main); }},
      {"TForm13", [](TMainForm& main) -> QObject* { return Form13 = new TForm13(&main); }},
      {"TProjectProgressForm",
       [](TMainForm& main) -> QObject* { return ProjectProgressForm = new TProjectProgressForm(&main); }},
      {"TNewNameFile", [](TMainForm& main) -> QObject* { return NewNameFile = new TNewNameFile(&main); }},
      {"TFormSetFTP", [](TMainForm& main) -> QObject* { return FormSetFTP = new TFormSetFTP(&main); }},
      {"TMaxSpeedForm", [](TMainForm& main) -> QObject* { return MaxSpeedForm = new TMaxSpeedForm(&main); }},
  };
  // Hands out a reference to the one static table, so repeated calls neither copy nor rebuild it,
  // and the reference stays usable after the call until static objects are destroyed at exit.
  // Being const, it cannot be reordered or extended by callers. The table is complete before any
  // factory can be reached through it, so a form whose constructor calls this function gets the
  // finished list rather than re-entering its initialisation. The table does not record which
  // factories have run; whoever walks it has to run each one just once.
  return forms;
}
