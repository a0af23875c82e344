#include "app/AppForms.h"

#include "app/Main.h"
#include "app/ProgressCheck.h"
#include "app/ProgressForm.h"
#include "app/ProjectDlg.h"
#include "app/ProjectProgressForm.h"
#include "app/ShowExportDlg.h"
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
  static const std::vector<LongLivedForm> forms = {
      {"TOptionDlg", [](TMainForm& main) -> QObject* { return OptionDlg = new TOptionDlg(&main); }},
      {"TProgressForm", [](TMainForm& main) -> QObject* { return ProgressForm = new TProgressForm(&main); }},
      {"TProjectDlg", [](TMainForm& main) -> QObject* { return ProjectDlg = new TProjectDlg(&main); }},
      {"TShowExportDlg", [](TMainForm& main) -> QObject* { return ShowExportDlg = new TShowExportDlg(&main); }},
      {"TProgressCheck", [](TMainForm& main) -> QObject* { return ProgressCheck = new TProgressCheck(&main); }},
      {"TProjectProgressForm",
       [](TMainForm& main) -> QObject* { return ProjectProgressForm = new TProjectProgressForm(&main); }},
  };
  return forms;
}
