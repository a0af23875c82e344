// The signal search of the frame and the navigation services that the other
// parts of the program call: lists of schemes and elements, jump targets,
// chains joined across schemes, entities shown in their windows.
#include "app/Main.h"

#include "app/Project.h"
#include "app/ProgressForm.h"
#include "debugger/DebugServices.h"
#include "scheme/FindSignalDlg.h"
#include "platform/BusyGuard.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "scheme/Scheme.h"
#include "settings/InitApp.h"
#include "settings/SharedConsts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// A scheme read from its file alone, whatever window shows it.
std::unique_ptr<TScheme> loadScheme(const QString& fullPath)
{
  // The new document has no owner but the returned pointer, so a refused load frees it on the way
  // out.
  auto doc = std::make_unique<TScheme>(nullptr);
  doc->SetFileName(fullPath);
  // Only a refusal gives null. Whatever else the loader answers, the caller gets the document, so
  // null is the one case to test for.
  if (doc->LoadFromFile() == TScheme::LoadResult::Refused)
    return nullptr;
  return doc;
}

// A scheme as a service needs it: the document of its open window, or one
// loaded from its file for the length of the service.
class SchemeDocument
{
public:
  SchemeDocument(TMainForm& main, const QString& scheme, const QString& fullPath)
  {
    // The open window comes first, so a service sees edits that are not yet in the file. That
    // document is only borrowed: m_own stays null and nothing is deleted here.
    m_doc = main.OpenSchemeDocument(scheme);
    if (m_doc)
      return;
    m_own = loadScheme(fullPath);  // null when refused: the loader has said why
    m_doc = m_own.get();
  }
  // Null when the scheme has no open window and its file was refused. A document loaded from file
  // dies with this object, so the pointer must not be kept longer.
  TScheme* get() const { return m_doc; }

private:
  std::unique_ptr<TScheme> m_own;
  TScheme* m_doc = nullptr;
};

// Connector names, each once: the walks over joined chains end as soon as a
// pass finds no name that was not known before, whatever the files hold.
int distinctCount(QStringList& names)
{
  // The caller's own list is shortened, with the first of equal names kept in place: A, B, A
  // becomes A, B and the answer is 2.
  names.removeDuplicates();
  return int(names.size());
}

// Callers pass an empty string when there is no settings object, so a missing object and a blank
// setting both end in the fallback.
QString settingOr(const QString& value, const char16_t* fallback)
{
  return value.isEmpty() ? QString::fromUtf16(fallback) : value;
}

}  // namespace

// Without a project the name comes back unchanged. With one, a name the project cannot resolve is
// placed in the project directory, so callers get a path to try and learn from the load whether it
// works.
QString TMainForm::FullSchemePath(const QString& scheme) const
{
  if (!Project)
    return scheme;
  const QString full = Project->GetFullPath(scheme, true);
  return full.isEmpty() ? Project->InProjectDir(scheme) : full;
}

// False means no project or a failed listing; without a project the list is left as it came.
bool TMainForm::ListProjectSchemes(const QString& name, QStringList& list)
{
  if (!Project)
    return false;
  return Project->ListFileNames(name, list, true);
}

// A refused scheme leaves the list untouched and the answer is still true.
bool TMainForm::ListSchemeElements(const QString& scheme, QStringList& list)
{
  if (std::unique_ptr<TScheme> doc = loadScheme(FullSchemePath(scheme)))
    doc->ListElementNames(list);
  return true;
}

// Answers 0 when targetElement holds a name to jump to, and 1 after a message to the user. The
// counter parameter is not used.
int TMainForm::ResolveGotoTarget(const QString& schemeFile, const QString& targetScheme, int&,
                                 const QString& elementName, QString& targetElement)
{
  // The scheme is read before the name is looked at, so a refused file is reported even for a jump
  // that already names its element. Such a name is accepted without looking it up in the scheme.
  std::unique_ptr<TScheme> doc = loadScheme(FullSchemePath(targetScheme));
  if (!targetElement.isEmpty())
    return 0;
  // From here the jump names only a scheme, and its target is the first element in order. That
  // needs a scheme whose order check gives 0; an unreadable one gets the same message.
  if (!doc || doc->CheckOrder(0) != 0) {
    Ui::showMessage(QStringLiteral("Схема ") + targetScheme +
                    QStringLiteral(" не упорядочена! \n Невозможно определить элемент для перехода ") + elementName +
                    QStringLiteral(" на схеме ") + schemeFile);
    return 1;
  }
  // Null here means that the order holds no element to land on.
  Entitys::TElement* first = doc->NextInOrder(true);
  if (!first) {
    Ui::showMessage(QStringLiteral("В элементе ") + elementName + QStringLiteral(" схемы ") + schemeFile +
                    QStringLiteral(" переход на неизвестный элемент ") + targetElement + QStringLiteral(" схемы ") +
                    targetScheme);
    return 1;
  }
  targetElement = first->Name;
  return 0;
}

QString TMainForm::GetProjectFilePath(const QString& name) const
{
  // The project directory is joined without a separator, so it has to end with one; the current
  // directory from Qt does not, hence the slash below.
  if (Project)
    return Project->GetProjectDir() + name;
  return QDir::currentPath() + u'/' + name;
}

void TMainForm::HandProjectToDebugger()
{
  if (!Project)
    return;
  // Only the data file gets the Debu prefix: a data name of x.dat is handed over as Debux.dat in
  // the project directory, while the signal file keeps its plain name.
  const QString dataName = settingOr(InitModule ? InitModule->DataFile : QString(), SharedConsts::DataFile);
  const QString signalName = settingOr(InitModule ? InitModule->SignalFile : QString(), SharedConsts::SignalFile);
  SetDebugDataFile(Project->GetProjectDir() + QStringLiteral("Debu") + dataName, Project->GetProjectDir() + signalName,
                   false);
}

// The signal search ---------------------------------------------------------

void TMainForm::AddSignalRows(TScheme& doc, const QString& name)
{
  QStringList users;
  doc.ListSignalUsers(name, users);
  const QString file = doc.GetShortName();
  // A scheme that has the signal but no users of it still gets a row, with the file alone. The
  // empty second column later tells the double click that there is nothing to select.
  if (users.isEmpty()) {
    new QTreeWidgetItem(FindSignalListView, {file});
    return;
  }
  // The line is cut at its first equals sign only: E1=in=2 gives E1 in the second column and in=2
  // in the third.
  for (const QString& line : users)
    new QTreeWidgetItem(FindSignalListView, {file, line.section(u'=', 0, 0), line.section(u'=', 1)});
}

void TMainForm::SearchSignal(const QString& name, bool allSchemes)
{
  FindSignalListView->clear();
  FindSignalName->setText(QStringLiteral("Сигнал  ") + name + QStringLiteral("  найден в:"));
  // This branch looks at documents in open windows, unsaved edits included. The project-wide
  // branch below reads the files, so it finds what was last saved.
  if (!allSchemes) {
    for (TScheme* doc : SchemeWindowDocuments()) {
      if (doc->HasDriverNamed(name))
        AddSignalRows(*doc, name);
    }
    return;
  }
  if (!Project)
    return;
  BusyGuard busy;
  GaugeForm* progress = ProgressForm;
  // The search also works without the progress form, but then it cannot be halted.
  if (progress) {
    progress->btHalt->show();
    progress->setWindowTitle(QStringLiteral(" Поиск ... "));
    progress->SetMax(Project->GetFileCount());
    progress->SetProgress(0);
    progress->ShowProgress();
  }
  for (const QString& entry : Project->Files) {
    // The halt button's visibility is the stop flag: once it is hidden the loop ends, and the rows
    // found so far stay. Qt counts a button as visible only while its window is shown too, so the
    // form has to be up before the first test.
    if (progress && !progress->btHalt->isVisible())
      break;
    const QString full = Project->GetFullPath(entry, true);
    if (progress) {
      progress->Label1->setText(QStringLiteral(" Схема ") + WinPath::fileName(full));
      progress->SetProgress(progress->GetProgress() + 1);
      progress->ShowProgress();
    }
    // The document lives for one turn of the loop, so a large project is never held in memory as a
    // whole.
    if (std::unique_ptr<TScheme> doc = loadScheme(full); doc && doc->HasDriverNamed(name))
      AddSignalRows(*doc, name);
  }
  // A halted search passes here as well, so the form is left hidden, with its translation title
  // and without the halt button.
  if (progress) {
    progress->setWindowTitle(QStringLiteral(" Трансляция "));
    progress->hide();
    progress->btHalt->hide();
  }
}

void TMainForm::FindSignal(const QString& name)
{
  // Without the dialog the whole project is searched at once. With it, the name is only a proposal
  // that the user can change or cancel.
  if (!FindSignalDlg) {
    SearchSignal(name, true);
    return;
  }
  FindSignalDlg->ComboBox->setEditText(name);
  FindSignalDlg->SearchName = name;
  FindActionExecute();
}

void TMainForm::FindActionExecute()
{
  if (!FindSignalDlg)
    return;
  // Signals selected in the active scheme are offered in the box, in addition to what it already
  // lists.
  if (TScheme* doc = ActiveSchemeDocument()) {
    QStringList selected;
    doc->ListSelectedDriverNames(selected);
    FindSignalDlg->ComboBox->addItems(selected);
  }
  // Cancelling returns before the search clears the list, so earlier results remain. On
  // acceptance, choice 0 means the whole project and any other the open windows.
  if (Ui::execDialog(*FindSignalDlg) != QDialog::Accepted)
    return;
  // Closing the dialog took the entered name and emptied the box.
  SearchSignal(FindSignalDlg->SearchName, FindSignalDlg->SearchIndex() == 0);
}

void TMainForm::FindSignalListViewDblClick()
{
  QTreeWidgetItem* row = FindSignalListView->currentItem();
  if (!row)
    return;
  const QString scheme = row->text(0);
  // The first column holds the short file name, which is enough to find an open window; opening a
  // new one needs the full path.
  if (!ActivateChildByFileName(scheme))
    CreateMDIChild(FullSchemePath(scheme));
  // The document is asked for anew because the active window has just changed; null means that
  // none came up.
  TScheme* doc = ActiveSchemeDocument();
  if (!doc || row->text(1).isEmpty())
    return;
  doc->FindAndSelectElement(row->text(1));
  CenterActiveSelection();
}

// Chains across schemes -----------------------------------------------------

void TMainForm::HighlightChain(const QString& chain, const QString& scheme, bool restore)
{
  // The loop does not stop at the first match, so each window document with this short name is
  // highlighted.
  for (TScheme* doc : SchemeWindowDocuments()) {
    if (doc->GetShortName() == scheme)
      doc->HighlightChain(chain, restore);
  }
}

// Follows a chain from scheme to scheme through shared connector names. visit may append names to
// the list but must not remove any, since growth of the list is what keeps the passes going. It
// can be called several times for one scheme, the starting one included.
void TMainForm::ForEachLinkedScheme(const QString& scheme, const QString& chain,
                                    const std::function<void(const QString&, const QString&, QStringList&)>& visit)
{
  if (!Project)
    return;
  QStringList connectors;
  {
    // The block frees a starting document loaded from file before the passes begin.
    SchemeDocument start(*this, scheme, FullSchemePath(scheme));
    if (!start.get())
      return;
    start.get()->CollectChainConnectors(connectors, chain);
  }
  int known = 0;
  // Starting with one name, a first pass that adds a second gives 2 > 1 and so another pass; if
  // that adds nothing, 2 > 2 ends the walk. A chain without connectors gives 0 > 0 and visits
  // nothing.
  while (distinctCount(connectors) > known) {
    known = int(connectors.size());
    for (const QString& entry : Project->Files) {
      const QString full = Project->GetFullPath(entry, true);
      visit(WinPath::fileName(full), full, connectors);
    }
  }
}

void TMainForm::HighlightLinkedChains(const QString& chain, const QString& scheme)
{
  ForEachLinkedScheme(scheme, chain, [this](const QString& name, const QString& full, QStringList& connectors) {
    bool touches = false;
    {
      // The scheme is first only asked whether the connectors touch it, so windows open just for
      // schemes that take part. The block releases a loaded copy before the window reads the same
      // file.
      SchemeDocument doc(*this, name, full);
      touches = doc.get() && doc.get()->MarkChainsByConnectors(connectors, false, nullptr);
    }
    if (!touches)
      return;
    if (!OpenSchemeDocument(name))
      CreateMDIChild(full);
    // Looked up again, because the window may be new or may have failed to open.
    if (TScheme* shown = OpenSchemeDocument(name))
      shown->MarkChainsByConnectors(connectors, true, nullptr);
  });
}

void TMainForm::ListChainMembers(QStringList& elements, QStringList& drivers, const QString& scheme,
                                 const QString& chain)
{
  SchemeDocument doc(*this, scheme, FullSchemePath(scheme));
  if (doc.get())
    doc.get()->ListChainMembers(chain, elements, drivers);
}

void TMainForm::LinkedChainMembers(const QString& scheme, const QString& chain,
                                   const std::function<void(const QStringList&, const QStringList&, const QString&)>& add)
{
  ForEachLinkedScheme(scheme, chain, [&](const QString& name, const QString& full, QStringList& connectors) {
    // The starting scheme is skipped by plain comparison with a file name, so the caller has to
    // pass it in that form.
    if (name == scheme)
      return;
    SchemeDocument doc(*this, name, full);
    QStringList chains;
    // The names of the touched chains are collected here. A later pass can report the same chain
    // again, so add has to cope with repeats.
    if (!doc.get() || !doc.get()->MarkChainsByConnectors(connectors, false, &chains))
      return;
    for (const QString& joined : chains) {
      QStringList elements;
      QStringList drivers;
      doc.get()->ListChainMembers(joined, elements, drivers);
      add(elements, drivers, name);
    }
  });
}

void TMainForm::ShowEntityInScheme(const QString& scheme, const QString& name, bool element)
{
  if (!ActivateChildByFileName(scheme))
    CreateMDIChild(FullSchemePath(scheme));
  TScheme* doc = ActiveSchemeDocument();
  if (!doc)
    return;
  // Elements and signals are looked up separately, so the flag has to match the kind of name
  // passed.
  if (element)
    doc->SelectElementByName(name);
  else
    doc->SelectDriverByName(name);
  CenterActiveSelection();
}

// Mode buttons and the clipboard ---------------------------------------------

void TMainForm::PressModeButton(int mode)
{
  QToolButton* button = nullptr;
  // The button numbers do not follow the modes: mode 4 is button 975 and mode 5 is button 974. An
  // unknown mode leaves the buttons as they are.
  switch (mode) {
  case 1: button = ToolbarButton971; break;
  case 3: button = ToolbarButton972; break;
  case 4: button = ToolbarButton975; break;
  case 5: button = ToolbarButton974; break;
  case 11: button = ToolbarButton973; break;
  case 12: button = ToolbarButton9719; break;
  case 15: button = ToolbarButton9729; break;
  default: return;
  }
  // Checking a button from code does not emit clicked, so handlers of that signal do not run.
  button->setChecked(true);
}

void TMainForm::SetClipboardFull(bool full, ClipboardKind kind)
{
  ClipboardFull = full;
  // An emptied clipboard loses its kind whatever the caller passed, so flag and kind agree. Both
  // are set before the actions are updated.
  m_clipboardKind = full ? kind : ClipboardKind::None;
  UpdateWindowActions();
}
