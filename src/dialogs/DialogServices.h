#pragma once

#include <QString>
#include <QStringList>

namespace Entitys {
class TCaseElement;
class TElement;
}

// What the property dialogs need of the main window: the active editor
// window's scheme, the project's scheme lists and the debugger's choice of a
// signal's direction. The main window installs its implementation at
// start-up; without one the dialogs behave as with no scheme window active
// and no project open.
class TDialogServices
{
public:
  virtual ~TDialogServices() = default;
  // True when the active MDI child is a scheme editor window.
  virtual bool ActiveIsSchemeWindow() const = 0;
  // The number of live elements of that window's scheme (0 without one).
  virtual int ActiveElementCount() const = 0;
  // The first live element of that scheme with the processing-order number.
  virtual Entitys::TElement* ActiveFindElementByNumber(int number) const = 0;
};

// The project's scheme lists for the jump dialog (the project's own files).
class TSchemeListProvider
{
public:
  virtual ~TSchemeListProvider() = default;
  // The bare names of the project's scheme files; false without a project.
  virtual bool ListProjectSchemes(QStringList& names) = 0;
  // The names of all elements of that scheme, in its element order.
  virtual bool ListSchemeElements(const QString& scheme, QStringList& names) = 0;
};

// The debugger's question for "В отладчик": the kind of the internal signal
// (0 input, 1 output), asked with the signal's name as the caption; false when
// the question was not answered.
class TSignalDirectionPrompt
{
public:
  virtual ~TSignalDirectionPrompt() = default;
  virtual bool AskDirection(const QString& name, int& direction) = 0;
};

// The main window's CASE-forming window, for "Нарисовать логику" of the
// case-table dialog: opens (or brings to the front) the window in which the
// logic of the element is drawn; the window fills the element's table
// itself when the user applies it. False when no window could be opened.
class TCaseWindowOpener
{
public:
  virtual ~TCaseWindowOpener() = default;
  [[nodiscard]] virtual bool OpenCaseWindow(const QString& elementName, Entitys::TCaseElement* element) = 0;
};

// Installers; not owned, nullptr removes; each returns the previous one.
TDialogServices* SetDialogServices(TDialogServices* services);
TDialogServices* DialogServices();
TSchemeListProvider* SetSchemeListProvider(TSchemeListProvider* provider);
TSchemeListProvider* SchemeListProvider();
TSignalDirectionPrompt* SetSignalDirectionPrompt(TSignalDirectionPrompt* prompt);
TSignalDirectionPrompt* SignalDirectionPrompt();
TCaseWindowOpener* SetCaseWindowOpener(TCaseWindowOpener* opener);
TCaseWindowOpener* CaseWindowOpener();
