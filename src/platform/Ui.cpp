#include "platform/Ui.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>


namespace {

// Filters arrive in the "Text|*.ext|Text|*.ext" form of the stored forms;
// Qt wants "Text (*.ext)", one per filter.
QStringList toQtFilters(const QString& filter)
{
  QStringList qtFilters;
  if (filter.contains(u'|')) {
    const QStringList parts = filter.split(u'|');
    for (int i = 0; i + 1 < parts.size(); i += 2)
      qtFilters << parts[i] + QLatin1String(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
  } else if (!filter.isEmpty()) {
    qtFilters = filter.split(QLatin1String(";;"));
  }
  return qtFilters;
}

// Shows Qt's own dialogs.
class WidgetResponder final : public Ui::Responder
{
public:
  int messageDlg(const QString& text, Ui::MsgType type, Ui::Buttons buttons, int) override
  {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    // Messages carry texts from outside (file names, a server's replies):
    // shown as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (type) {
    case Ui::MsgType::Warning: box.setIcon(QMessageBox::Warning); break;
    case Ui::MsgType::Error: box.setIcon(QMessageBox::Critical); break;
    case Ui::MsgType::Information: box.setIcon(QMessageBox::Information); break;
    case Ui::MsgType::Confirmation: box.setIcon(QMessageBox::Question); break;
    case Ui::MsgType::Custom: break;
    }
    struct Map { Ui::Button button; QMessageBox::StandardButton standard; int code; };
    static const Map kMap[] = {
      {Ui::Yes, QMessageBox::Yes, Ui::mrYes}, {Ui::No, QMessageBox::No, Ui::mrNo},
      {Ui::Ok, QMessageBox::Ok, Ui::mrOk}, {Ui::Cancel, QMessageBox::Cancel, Ui::mrCancel},
      {Ui::Abort, QMessageBox::Abort, Ui::mrAbort}, {Ui::Retry, QMessageBox::Retry, Ui::mrRetry},
      {Ui::Ignore, QMessageBox::Ignore, Ui::mrIgnore}, {Ui::All, QMessageBox::YesToAll, Ui::mrAll},
      {Ui::NoToAll, QMessageBox::NoToAll, Ui::mrNoToAll}, {Ui::YesToAll, QMessageBox::YesToAll, Ui::mrYesToAll},
      {Ui::Help, QMessageBox::Help, Ui::mrNone}, {Ui::Close, QMessageBox::Close, Ui::mrClose},
    };
    QMessageBox::StandardButtons standard;
    for (const Map& m : kMap) {
      if (buttons & m.button)
        standard |= m.standard;
    }
    if (!standard)
      standard = QMessageBox::Ok;
    box.setStandardButtons(standard);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Map& m : kMap) {
      if (m.standard == pressed && (buttons & m.button))
        return m.code;
    }
    return pressed == QMessageBox::Ok ? Ui::mrOk : Ui::mrCancel;
  }

  void showMessage(const QString& text) override
  {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), QString(), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.exec();
  }

  int execDialog(QDialog& dialog) override { return dialog.exec(); }

  Ui::FileChoice fileDialog(Ui::FileDialogKind kind, QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter, int selectedFilter) override
  {
    const QStringList qtFilters = toQtFilters(filter);
    const QString qtFilter = qtFilters.join(QLatin1String(";;"));
    QString selected = selectedFilter >= 1 && selectedFilter <= qtFilters.size() ? qtFilters[selectedFilter - 1]
                                                                                 : QString();
    Ui::FileChoice choice;
    switch (kind) {
    case Ui::FileDialogKind::Open:
      choice.path = QFileDialog::getOpenFileName(parent, caption, dir, qtFilter, &selected);
      break;
    case Ui::FileDialogKind::Save:
      choice.path = QFileDialog::getSaveFileName(parent, caption, dir, qtFilter, &selected);
      break;
    case Ui::FileDialogKind::Directory:
      choice.path = QFileDialog::getExistingDirectory(parent, caption, dir);
      break;
    }
    choice.filter = int(qtFilters.indexOf(selected)) + 1;
    return choice;
  }

  QStringList fileNamesDialog(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter) override
  {
    return QFileDialog::getOpenFileNames(parent, caption, dir, toQtFilters(filter).join(QLatin1String(";;")));
  }

  std::optional<quint32> chooseColor(QWidget* parent, quint32 initial) override
  {
    const QColor start(int(initial & 0xFF), int((initial >> 8) & 0xFF), int((initial >> 16) & 0xFF));
    const QColor chosen = QColorDialog::getColor(start, parent);
    if (!chosen.isValid())
      return std::nullopt;
    return quint32(chosen.red()) | (quint32(chosen.green()) << 8) | (quint32(chosen.blue()) << 16);
  }
};

WidgetResponder g_widgets;
Ui::Responder* g_responder = &g_widgets;

}  // namespace

namespace Ui {

Responder* setResponder(Responder* responder)
{
  Responder* previous = g_responder == &g_widgets ? nullptr : g_responder;
  g_responder = responder ? responder : &g_widgets;
  return previous;
}

int messageDlg(const QString& text, MsgType type, Buttons buttons, int helpContext)
{
  return g_responder->messageDlg(text, type, buttons, helpContext);
}

void showMessage(const QString& text)
{
  g_responder->showMessage(text);
}

int execDialog(QDialog& dialog)
{
  return g_responder->execDialog(dialog);
}

QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
  return g_responder->fileDialog(FileDialogKind::Open, parent, caption, dir, filter, 1).path;
}

QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
  return g_responder->fileNamesDialog(parent, caption, dir, filter);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
  return saveFile(parent, caption, dir, filter).path;
}

FileChoice saveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                    int selectedFilter)
{
  return g_responder->fileDialog(FileDialogKind::Save, parent, caption, dir, filter, selectedFilter);
}

QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
  return g_responder->fileDialog(FileDialogKind::Directory, parent, caption, dir, QString(), 0).path;
}

std::optional<quint32> chooseColor(QWidget* parent, quint32 initial)
{
  return g_responder->chooseColor(parent, initial);
}

}  // namespace Ui
