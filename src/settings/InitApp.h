#pragma once

#include "platform/WinColor.h"

#include <QObject>
#include <QString>

class TKXStrList;

// The program-wide settings: colours, sheet and grid, autosave, file names,
// switches and the timer time base. One instance (InitModule), created right
// after the main window; it reads "graphic.ini" when created and writes it
// once, when the program ends. Every subsystem reads the public fields
// directly; they change only through the options dialog and the project's
// device settings.
class TInitModule : public QObject
{
  Q_OBJECT
  Q_DISABLE_COPY(TInitModule)

public:
  // iniPath empty: GetIniFileName() decides where the file lives.
  explicit TInitModule(QObject* owner = nullptr, const QString& iniPath = QString());
  ~TInitModule() override;

  // Colours are Windows colour values (0x00BBGGRR).
  TColor ElementNameColor;
  TColor DriverNameColor;
  TColor LinkNameColor;
  TColor TimerAttrColor;
  TColor CrossColor;
  TColor InDriverColor;
  TColor OutDriverColor;
  TColor DriverColor;
  int GridStep;            // pixels; 0 or less means no snapping and no grid dots
  bool GridVisible;
  int AutoSavePeriod;      // minutes; 0 or less means no autosave
  TColor GridColor;
  TColor BackColor;
  TColor DashColor;
  TColor LinkColor;
  TColor SelLinkColor;
  TColor FreePinColor;
  int MaxHeight;           // sheet size in pixels at 100 %
  int MaxWidth;
  TColor StateColor;
  TColor ActiveStateColor;
  TColor TransitionColor;
  TColor CondColor;
  TColor CondTextColor;
  TColor SelCondColor;
  int StateRadius;         // pixels
  TColor FsmBackColor;
  bool HideFsmCond;
  QString BitTableFile;
  QString DriverTypeFile;
  QString DriverFile;
  QString SignalFile;
  QString ElementFile;
  QString LogicFile;
  QString DataFile;
  QString ArchiverFile;
  QString CommentFile;
  QString ErrorLogFile;
  int TimerIncrement;      // ms
  int TimerMultiple;       // ms; readers that divide by it use SafeTimerMultiple()
  int TimerMax;            // ms
  int TimerMin;            // ms
  bool CheckElementOrder;
  bool CheckBitOnAdd;
  bool GenerateTextLogic;
  bool SortByDrivers;
  int DebugSortMode;       // 0, 1 or -1
  int NameIncrement;
  bool LinkOnPinClick;
  bool SyncFsmPinNames;

  TKXStrList* IrqList;     // "0" … "15"
  TKXStrList* SL;          // the 57 key captions of graphic.ini
  TKXStrList* StrConst;    // "IniOptionFile", "\graphic.ini", "Params"
  TKXStrList* SectionIni;  // "Params", "Files", "Element", unused

  void SetDefaults();
  // Copies the 50 settings of another module; the options dialog keeps such a
  // copy to take back every change when the user cancels it.
  void AssignSettings(const TInitModule& from);
  // graphic.ini beside the program; when that folder cannot be written, the
  // per-user configuration folder.
  QString GetIniFileName() const;
  QString DefaultProjectFile() const { return QString(); }

  void InitModuleCreate();
  // Writes graphic.ini; false (with error) when it could not be written. The
  // previous file is intact then.
  [[nodiscard]] bool InitModuleDestroy(QString* error = nullptr);

  // Readers that divide by or step with a value of the file use these: a
  // damaged graphic.ini can carry 0 or a negative number.
  int SafeTimerMultiple() const { return TimerMultiple > 0 ? TimerMultiple : 1; }
  int SafeGridStep() const { return GridStep > 0 ? GridStep : 0; }
  int SafeAutoSaveMinutes() const { return AutoSavePeriod > 0 && AutoSavePeriod <= 24 * 60 ? AutoSavePeriod : 0; }

  // The four timer values from a device's timer base in ms.
  void SetTimerBase(int baseMs);

  // Loads from / writes to an INI image; used by the create/destroy events.
  void LoadFrom(const class IniFile& ini);
  void SaveTo(class IniFile& ini) const;

private:
  QString m_iniPath;
};

// The one settings module, valid from its creation at start-up to the end.
extern TInitModule* InitModule;
