#pragma once

#include <QString>
#include <QStringList>

// What the translations need of the windows above them: the progress forms,
// the version text, the FTP upload and the status bar. The main window
// installs its implementation at start-up; without one the translations run
// without progress and offer no upload (the command-line tool).

// A progress window with a gauge and a label.
class TTranslatorProgress
{
public:
  virtual ~TTranslatorProgress() = default;
  virtual void SetMax(int max) = 0;
  virtual void SetPosition(int position) = 0;
  virtual int Position() const = 0;
  virtual void SetCaption(const QString& caption) = 0;
  virtual void SetLabel(const QString& text) = 0;
  // The second label, shown only by the conversion for the PLC.
  virtual void SetSecondLabel(const QString& text) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Repaints the window now, so that it keeps up during a long run.
  virtual void Repaint() = 0;

  void Step() { SetPosition(Position() + 1); }
};

class TTranslatorHost
{
public:
  virtual ~TTranslatorHost() = default;
  // The program's version as the main window shows it.
  virtual QString VersionText() const = 0;
  // An FTP configuration of a CNC is selected: success offers the upload.
  virtual bool FtpSelected() const = 0;
  virtual void UploadDataFile() = 0;
  // The gauge of the translations ("Трансляция") and the one of the
  // translate commands and the conversion for the PLC; nullptr for none.
  virtual TTranslatorProgress* TranslationProgress() = 0;
  virtual TTranslatorProgress* CheckProgress() = 0;
  // The open project asks for the equations text.
  virtual bool ProjectConvertToText() const = 0;
  // A panel of the main window's status bar.
  virtual void SetStatusText(int panel, const QString& text) = 0;
  // Shows the compile log that a translation left; by default in the
  // system's viewer.
  virtual void ShowLog(const QString& path);
  // The translation set the processing order of a scheme file by names, at
  // the user's word. When a window shows that file, its document takes the
  // same order and is saved, and the result is true; false when none does
  // (by default: no window shows anything).
  virtual bool TakeOrderByNames(const QString& path);
};

// Installs the host (not owned) and returns the previous one; nullptr
// removes it.
TTranslatorHost* SetTranslatorHost(TTranslatorHost* host);
TTranslatorHost* TranslatorHost();

// The project as the translations see it: its scheme files, folder, compile
// log, device, options and the statistics of the last translation. The main
// window hands over its open project through an adapter.
class TTranslatorProject
{
public:
  virtual ~TTranslatorProject() = default;

  // The project folder, ending in a separator.
  virtual QString GetProjectDir() const = 0;
  virtual QString GetErrorFilePath() const = 0;
  virtual int GetFileCount() const = 0;
  // The walk over the scheme files, in project order; empty at the end.
  virtual QString FirstFile() = 0;
  virtual QString NextFile() = 0;
  // The full path of a file of the project's scheme (or document) list;
  // empty when the project does not hold it.
  virtual QString GetFullPath(const QString& name, bool scheme) const = 0;
  // State-machine and symbol files that the schemes reach.
  virtual void ClearLinkedFiles() = 0;
  virtual void AddLinkedFile(const QString& name) = 0;
  virtual void AddLinkedFiles(const QStringList& names) = 0;

  virtual int DeviceType() const = 0;
  virtual int DeviceVersion() const = 0;
  virtual int NumIterations() const = 0;
  // The equations text is wanted; the data file is converted for the flash
  // drive.
  virtual bool ConvertToText() const = 0;
  virtual bool Convert() const = 0;

  // Statistics of the last project translation.
  struct Statistics {
    qint32 InputCount = 0;
    qint32 OutputCount = 0;
    qint32 TransitCount = 0;
    qint32 TemporaryCount = 0;
    qint32 ElementCount = 0;
    qint32 TimerCount = 0;
  };
  virtual void SetStatistics(const Statistics& statistics) = 0;
};
