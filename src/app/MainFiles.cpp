// The scheme and state-machine file commands of the frame and the access to
// its editor windows.
#include "app/Main.h"

#include "app/FileKinds.h"
#include "platform/Ui.h"

#include <QMdiArea>
#include <QMdiSubWindow>

QString TMainForm::SchemeOpenFilter()
{
  return QStringLiteral("Файлы схем|*.qvs;*.sch|Файлы символов|*.qvy|Автосохранённые копии|*.qvt|Все файлы "
                        "(*.*)|*.*|Файлы машины состояний (*.fsm)|*.fsm");
}

TMDIChild* TMainForm::CreateMDIChild(const QString& path)
{
  if (!Project) {
    Ui::showMessage(QStringLiteral("Нельзя открывать файл без открытого проекта !!! "));
    return nullptr;
  }
  if (!FileKinds::isScheme(path)) {
    Ui::showMessage(QStringLiteral("Не мой файл схемы!!! "));
    return nullptr;
  }
  Ui::showMessage(QStringLiteral("Файлы этого вида эта сборка программы открывать не умеет:\n") + path);
  return nullptr;
}

bool TMainForm::ActivateChildByFileName(const QString&)
{
  return false;
}

TScheme* TMainForm::OpenSchemeDocument(const QString&) const
{
  return nullptr;
}

QList<TScheme*> TMainForm::SchemeWindowDocuments() const
{
  return {};
}

TScheme* TMainForm::ActiveSchemeDocument() const
{
  return nullptr;
}

void TMainForm::CenterActiveSelection()
{
}

void TMainForm::SaveSchemeWindow(QMdiSubWindow*)
{
}

void TMainForm::CloseSchemeWindowWithoutQuestion(QMdiSubWindow* window)
{
  window->close();
}

void TMainForm::UpdateWindowActions()
{
  const bool active = MdiArea->activeSubWindow() != nullptr;
  for (QAction* action : {FileClose1, FileSave1, FileSaveAs1, PrintSchemAction, PrintElementAction, PreviewAction,
                          ListElementAction})
    action->setEnabled(active);
  PasteAction->setEnabled(active && ClipboardFull);
}
