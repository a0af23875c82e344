#pragma once

#include "dialogs/DialogServices.h"
#include "drivers/DriversServices.h"
#include "fsm/FSMHost.h"
#include "model/TranslatorServices.h"
#include "scheme/ChainNavigator.h"
#include "scheme/EditorHost.h"
#include "scheme/FmCase.h"

#include <QPointer>

#include <memory>

class QPrinter;

class TMainForm;

// The frame's answers to what the lower parts of the program ask of it
// through their own interfaces: the element-list writers (translator log,
// jump targets), the jump dialog (scheme and element lists) and the drivers
// dialogs (project name, help, signal search), the CASE-forming window and
// the chains dialog. Installed once at start-up.
class MainServices final : public TFsmHost,
                           public Entitys::TTranslatorServices,
                           public TSchemeListProvider,
                           public TDriversMainServices,
                           public TEditorHost,
                           public TCaseWindowOpener,
                           public TCaseExportHost,
                           public TChainNavigator
{
public:
  explicit MainServices(TMainForm& main);
  ~MainServices() override;

  // TTranslatorServices
  void AddError(const QString& text) override;
  int ResolveGotoTarget(const QString& schemeFile, const QString& targetScheme, int& counter,
                        const QString& elementName, QString& targetElement) override;
  // TSchemeListProvider
  bool ListProjectSchemes(QStringList& names) override;
  bool ListSchemeElements(const QString& scheme, QStringList& names) override;
  // TDriversMainServices
  QString ProjectName() const override;
  void OpenHelpFile(const QString& name) override;
  void FindSignal(const QString& name) override;

  // TEditorHost
  void PressModeButton(int mode) override;
  void AllZoomUpdate() override;
  void SetClipboardFull(bool full) override;
  bool IsPasteEnabled() const override;
  void TakeEditStates(bool cut, bool copy, bool del, bool flip) override;
  bool SaveDocument(TMDIChild& window) override;
  // TFsmHost (AllZoomUpdate and IsSchemeWorkChecked serve both editors).
  void ShowSchemeCommands(bool on) override;
  void SetFsmClipboardFull() override;
  bool IsFsmPasteEnabled() const override;
  void EditStatesChanged() override;
  bool SaveFsmDocument(TFSMChild& window) override;
  bool IsDebugMode() const override;
  QString ChooseFsmFile(const QString& name) override;
  bool IsSchemeWorkChecked() const override;
  QString ProjectDir() const override;
  QString ErrorFilePath() const override;
  TMDIChild* ActiveChild() const override;
  QList<TMDIChild*> Children() const override;
  void FocusActiveChild() override;
  bool TranslateSchemeForDebug(const QString& dir, const QString& log, TScheme& scheme) override;
  QPrinter* Printer() override;
  bool ExecPrintDialog() override;

  // TCaseWindowOpener: the CASE-forming window as one of the frame's editor
  // windows, one per element drawing.
  bool OpenCaseWindow(const QString& elementName, Entitys::TCaseElement* element) override;
  // TCaseExportHost: the debug translation of the window's document alone,
  // with the frame disabled, then its truth table from the debugger.
  bool ExportCase(TMDIChild& window, std::vector<quint32>& table) override;

  // TChainNavigator (MainLists.cpp)
  void ListChainMembers(QStringList& elements, QStringList& drivers, const QString& scheme,
                        const QString& chain) override;
  void HighlightChain(const QString& chain, const QString& scheme, bool restore) override;
  void HighlightLinkedChains(const QString& chain, const QString& scheme) override;
  void ListLinkedChainsInOtherSchemes(const QString& scheme, const QString& chain, const MembersSink& add) override;
  void ShowEntityInScheme(const QString& scheme, const QString& name, bool element) override;

  void Install();
  void Uninstall();

private:
  QPointer<TMainForm> m_main;
  std::unique_ptr<QPrinter> m_printer;
};
