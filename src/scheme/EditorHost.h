#pragma once

#include <QList>
#include <QString>

class QPrinter;
class TMDIChild;
class TScheme;

// What the scheme editor windows and their dialogs need of the frame window:
// the toolbar, the shared edit commands, saving, the project's folders and
// the list of editor windows. The frame installs its implementation at
// start-up; without one (tests, tools) every call does nothing and answers
// with an empty or false value.
class TEditorHost
{
public:
  virtual ~TEditorHost() = default;
  // Shows the toolbar button of the mode pressed.
  virtual void PressModeButton(int mode) = 0;
  // Enables the frame's zoom commands by the active window's zoom.
  virtual void AllZoomUpdate() = 0;
  // The clipboard file holds copied entities: pasting becomes possible.
  virtual void SetClipboardFull(bool full) = 0;
  virtual bool IsPasteEnabled() const = 0;
  // The frame's cut, copy, delete and flip commands take these states.
  virtual void TakeEditStates(bool cut, bool copy, bool del, bool flip) = 0;
  // The frame's save command for this window's document (asking for a name
  // when it has none); true only when the document was written.
  [[nodiscard]] virtual bool SaveDocument(TMDIChild& window) = 0;
  // The state-machine file dialog preset with the name; the chosen path,
  // or the given name when cancelled.
  virtual QString ChooseFsmFile(const QString& name) = 0;
  // The frame's check box "Работа со схемой".
  virtual bool IsSchemeWorkChecked() const = 0;
  // The open project's folder with a trailing separator, its compile log
  // and its name; empty without a project.
  virtual QString ProjectDir() const = 0;
  virtual QString ErrorFilePath() const = 0;
  virtual QString ProjectName() const = 0;
  // The active editor window and every editor window in window order.
  virtual TMDIChild* ActiveChild() const = 0;
  virtual QList<TMDIChild*> Children() const = 0;
  // Gives the keyboard focus to the active child window.
  virtual void FocusActiveChild() = 0;
  // Translates the document for debugging into the given compile log;
  // true when no error was counted.
  [[nodiscard]] virtual bool TranslateSchemeForDebug(const QString& dir, const QString& log, TScheme& scheme) = 0;
  // The frame's printer and its print dialog; false when cancelled.
  virtual QPrinter* Printer() = 0;
  [[nodiscard]] virtual bool ExecPrintDialog() = 0;
};

// Installs the host (not owned; nullptr removes) and returns the previous one.
TEditorHost* SetEditorHost(TEditorHost* host);
TEditorHost* EditorHost();
