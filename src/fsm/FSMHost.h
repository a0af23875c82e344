#pragma once

class TFSMChild;

// What the state-machine editor windows need of the frame window: the
// restricted menus while such a window is in front, the shared edit and
// zoom commands, the clipboard mark and saving. The frame installs its
// implementation at start-up; without one (tests, tools) every call does
// nothing and answers with an empty or false value.
class TFsmHost
{
public:
  virtual ~TFsmHost() = default;
  // Hides the scheme-only commands (false) or shows them again (true).
  virtual void ShowSchemeCommands(bool on) = 0;
  // Enables the frame's zoom commands by the active window's zoom.
  virtual void AllZoomUpdate() = 0;
  // The clipboard file holds a copied part of a state machine.
  virtual void SetFsmClipboardFull() = 0;
  // Pasting is possible: the clipboard file holds a state-machine copy.
  virtual bool IsFsmPasteEnabled() const = 0;
  // The window's cut, copy and delete states changed.
  virtual void EditStatesChanged() = 0;
  // The frame's save command for this window's document (asking for a name
  // when it has none); true only when the document was written.
  [[nodiscard]] virtual bool SaveFsmDocument(TFSMChild& window) = 0;
  // The frame's check box "Работа со схемой" and its debug mode.
  virtual bool IsSchemeWorkChecked() const = 0;
  virtual bool IsDebugMode() const = 0;
};

// Installs the host (not owned; nullptr removes) and returns the previous one.
TFsmHost* SetFsmHost(TFsmHost* host);
TFsmHost* FsmHost();
