// The debugger window's signal lists: inputs, outputs, messages, the forced
// inputs, the stored watch list and its ".dblist" files.
#include "debugger/fmDebug.h"

#include "debugger/DebuggerLinks.h"
#include "debugger/DebugWatchList.h"
#include "debugger/QVAC.h"
#include "debugger/SignalTables.h"
#include "platform/AtomicFile.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace {

constexpr int kSignalRole = Qt::UserRole;

// Names of a refused watch list that its message lists; the rest are counted.
constexpr qsizetype kMissingNamesShown = 20;

const QString kDbListFilter = QStringLiteral("Список отладочных сигналов *.dblist)|*.dblist");

// The file a watch list chosen under this name is written to: a name typed
// without an extension gets the list's own.
QString dbListTarget(const QString& chosen)
{
  return QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".dblist") : chosen;
}

int signalOf(const QListWidget* list, int row)
{
  const QListWidgetItem* item = list->item(row);
  return item ? item->data(kSignalRole).toInt() : -1;
}

bool hasItem(const QListWidget* list, const QString& text)
{
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text() == text) return true;
  }
  return false;
}

}  // namespace

int TfmDebug::InputSignal(int row) const
{
  return signalOf(in_signal, row);
}

int TfmDebug::OutputSignal(int row) const
{
  return signalOf(out_signal, row);
}

void TfmDebug::AddSignal(const QString& name, bool output, int signalIndex)
{
  const QVector<SignalsStr>& records = Tables().Signals;
  if (signalIndex < 0 || signalIndex >= records.size()) return;
  QListWidget* list = output ? out_signal : in_signal;
  if (hasItem(list, name)) return;
  auto* item = new QListWidgetItem(name);
  item->setData(kSignalRole, signalIndex);
  // The run-time ticks the outputs; only the inputs are the user's to tick.
  item->setFlags(output ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                        : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  const SignalsStr& signal = records[signalIndex];
  if (!signal.Comment.isEmpty()) item->setToolTip(signal.Comment);
  {
    const QSignalBlocker blocker(list);
    list->addItem(item);
  }
  if (!output && signal.Region == -1) m_qvac->ForcedInputs.Append(signal.Byte, signal.Bit, in_signal->count() - 1);
}

bool TfmDebug::SetInput(int byte, int bit, bool value)
{
  const QVector<SignalsStr>& records = Tables().Signals;
  for (int i = 0; i < in_signal->count(); ++i) {
    const int index = InputSignal(i);
    if (index < 0 || index >= records.size()) continue;
    if (records[index].Byte == byte && records[index].Bit == bit) {
      in_signal->item(i)->setCheckState(value ? Qt::Checked : Qt::Unchecked);
      m_qvac->SetBit(byte, bit, value);
      return true;
    }
  }
  return false;
}

bool TfmDebug::GetOutput(int byte, int bit) const
{
  const QVector<SignalsStr>& records = Tables().Signals;
  for (int i = 0; i < out_signal->count(); ++i) {
    const int index = OutputSignal(i);
    if (index < 0 || index >= records.size()) continue;
    if (records[index].Byte == byte && records[index].Bit == bit)
      return out_signal->item(i)->checkState() == Qt::Checked;
  }
  return false;
}

void TfmDebug::SetItemChecked(QListWidgetItem* item, bool checked)
{
  const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
  if (item->checkState() != state) item->setCheckState(state);
}

void TfmDebug::SyncSignals(int direction)
{
  const QVector<SignalsStr>& records = Tables().Signals;
  if (direction == 1) {
    for (int i = 0; i < out_signal->count(); ++i) {
      const int index = OutputSignal(i);
      if (index >= 0 && index < records.size())
        SetItemChecked(out_signal->item(i), m_qvac->GetBit(records[index].Byte, records[index].Bit));
    }
  } else {
    for (int i = 0; i < in_signal->count(); ++i) {
      const int index = InputSignal(i);
      if (index >= 0 && index < records.size())
        m_qvac->SetBit(records[index].Byte, records[index].Bit, in_signal->item(i)->checkState() == Qt::Checked);
    }
  }
  if (!TimingDiagram().IsVisible()) UpdateMessages();
}

void TfmDebug::UpdateMessages()
{
  const QVector<SignalsStr>& records = Tables().Signals;
  bool changed = false;
  for (int i = 0; i < m_messageLines.size(); ++i) {
    const int index = m_messageMap.value(i, -1);
    if (index < 0 || index >= records.size()) continue;
    const QString& line = m_messageLines[i];
    const bool set = m_qvac->GetBit(records[index].Byte, records[index].Bit);
    const qsizetype shown = m_shownMessages.indexOf(line);
    if (set && shown < 0) {
      m_shownMessages.append(line);
      changed = true;
    } else if (!set && shown >= 0) {
      m_shownMessages.removeAt(shown);
      changed = true;
    }
  }
  if (changed) CommentOut->setPlainText(m_shownMessages.join(u'\n'));
}

void TfmDebug::FillMessageList()
{
  // The list is filled afresh each time: appending to what an earlier fill
  // left would show every message twice.
  m_messageLines.clear();
  m_messageMap.clear();
  const QVector<SignalsStr>& records = Tables().Signals;
  for (int i = 0; i < records.size(); ++i) {
    const SignalsStr& signal = records[i];
    if (signal.Name.isEmpty() || signal.Comment.isEmpty()) continue;
    m_messageLines.append(signal.Comment + QStringLiteral("      ( ") + signal.Name + QStringLiteral(" )"));
    m_messageMap.append(i);
  }
  m_messagesFilled = true;
}

void TfmDebug::ClearMessages()
{
  m_messageLines.clear();
  m_messageMap.clear();
  m_shownMessages.clear();
  CommentOut->clear();
  m_messagesFilled = false;
}

void TfmDebug::ClearLists()
{
  {
    const QSignalBlocker inputs(in_signal);
    const QSignalBlocker outputs(out_signal);
    in_signal->clear();
    out_signal->clear();
  }
  m_qvac->ForcedInputs.Clear();
  UpdateDeleteActions();
}

void TfmDebug::StoreDebugLists()
{
  DebugWatchList& watch = DebugWatchList::Program();
  QVector<DebugWatchList::Entry> entries;
  for (int i = 0; i < in_signal->count(); ++i) entries.append({in_signal->item(i)->text(), 0});
  for (int i = 0; i < out_signal->count(); ++i) entries.append({out_signal->item(i)->text(), 1});
  // Names that the lists do not show (added while nothing was loaded, or
  // missing from the loaded file) stay watched: storing only the lists would
  // drop them at the first load.
  for (int i = 0; i < watch.Count(); ++i) entries.append(watch.At(i));
  watch.Assign(entries);
  ClearLists();
}

QString TfmDebug::RestoreDebugLists()
{
  const DebugWatchList& watch = DebugWatchList::Program();
  const SignalTables& tables = Tables();
  QString missing;
  for (int i = 0; i < watch.Count(); ++i) {
    const DebugWatchList::Entry entry = watch.At(i);
    const int index = tables.IndexOfName(entry.name);
    if (index < 0 || index >= tables.Signals.size()) {
      missing += entry.name + u'\n';
      continue;
    }
    const SignalsStr& signal = tables.Signals[index];
    const int direction = signal.Region < 0 ? entry.direction : signal.Direction;
    AddSignal(entry.name, direction == 1, index);
  }
  UpdateDeleteActions();
  return missing;
}

void TfmDebug::DeleteSelected(QListWidget* list, bool inputs)
{
  DebugWatchList& watch = DebugWatchList::Program();
  ForcedInputTable& forced = m_qvac->ForcedInputs;
  for (int row = list->count() - 1; row >= 0; --row) {
    QListWidgetItem* item = list->item(row);
    if (!item->isSelected()) continue;
    const int line = watch.IndexOfName(item->text());
    if (inputs) {
      for (int i = 0; i < forced.Count(); ++i) {
        if (forced[i].Item == row)
          forced[i].Active = 0;
        else if (forced[i].Active && forced[i].Item > row)
          --forced[i].Item;
      }
    }
    {
      const QSignalBlocker blocker(list);
      delete list->takeItem(row);
    }
    watch.RemoveAt(line);
  }
  UpdateDeleteActions();
}

void TfmDebug::DeleteAction1Execute()
{
  DeleteSelected(in_signal, true);
}

void TfmDebug::DeleteAction2Execute()
{
  DeleteSelected(out_signal, false);
}

QString TfmDebug::DbListFolder() const
{
  const QString project = DebuggerFrame().ProjectDir();
  return project.isEmpty() ? QDir::currentPath() : project;
}

void TfmDebug::ButtonSaveDbListClick()
{
  // The file holds the signals the lists show, so that it loads back
  // against the data file loaded now. Names the stored list keeps aside for
  // another data file (the project's, while a scheme's own is loaded) are
  // no part of it: this data file would refuse them.
  DebugWatchList watch;
  for (int i = 0; i < in_signal->count(); ++i) watch.Add(in_signal->item(i)->text(), 0);
  for (int i = 0; i < out_signal->count(); ++i) watch.Add(out_signal->item(i)->text(), 1);
  if (watch.IsEmpty()) {
    Ui::showMessage(QStringLiteral("Список сигналов пуст!"));
    return;
  }
  // The dialog asks before it replaces the file written, not the name typed.
  const QString chosen = Ui::saveFile(this, QStringLiteral("Сохранить список отладочных сигналов."),
                                      QDir(DbListFolder()).filePath(QStringLiteral("Отладка")), kDbListFilter, 1,
                                      [](const QString& path, int) { return dbListTarget(path); })
                             .path;
  if (chosen.isEmpty()) return;
  const QString name = dbListTarget(chosen);
  QString error;
  if (!AtomicFile::write(name, watch.ToFileBytes(), &error))
    Ui::showMessage(QStringLiteral("Не удалось сохранить файл ") + name + QStringLiteral(":\n") + error);
}

void TfmDebug::ButtonLoadDbListClick()
{
  const QString name = Ui::openFileName(this, QStringLiteral("Загрузить список отладочных сигналов."),
                                        QDir(DbListFolder()).filePath(QStringLiteral("Отладка")), kDbListFilter);
  if (name.isEmpty()) return;
  // The file is read and checked whole before anything changes: a list
  // that cannot be used leaves the debugger's lists as they were.
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    Ui::showMessage(QStringLiteral("Не удалось открыть файл ") + name + QStringLiteral(":\n") + file.errorString());
    return;
  }
  if (file.size() > DebugWatchList::kMaxFileSize) {
    Ui::showMessage(QStringLiteral("Файл ") + name + QStringLiteral(" не является списком отладочных сигналов."));
    return;
  }
  const QByteArray bytes = file.readAll();
  QVector<DebugWatchList::Entry> entries;
  QString error;
  if (file.error() != QFileDevice::NoError || !DebugWatchList::ParseFileBytes(bytes, entries, error)) {
    Ui::showMessage(QStringLiteral("Файл ") + name + QStringLiteral(" не является списком отладочных сигналов.\n") +
                    (error.isEmpty() ? file.errorString() : error));
    return;
  }
  // Each name is one lookup in the table's index; the message names the
  // first few, so that a list of many thousand stays a box on the screen.
  QString missing;
  qsizetype missingCount = 0;
  for (const DebugWatchList::Entry& entry : entries) {
    if (Tables().IndexOfName(entry.name) >= 0) continue;
    if (++missingCount <= kMissingNamesShown) missing += entry.name + u'\n';
  }
  if (missingCount > 0) {
    if (missingCount > kMissingNamesShown)
      missing += QStringLiteral("… и ещё %1\n").arg(missingCount - kMissingNamesShown);
    Ui::showMessage(QStringLiteral("Не найдены сигналы в проекте:\n") + missing);
    return;
  }
  ClearLists();
  DebugWatchList::Program().Assign(entries);
  RestoreDebugLists();
}
