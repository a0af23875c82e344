#include "platform/Ui.h"
#include "platform/ApplicationTitle.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDir>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <algorithm>


namespace {

QString g_applicationTitle;

// A window manager writes a window's title in a bold face of the title-bar
// font, between the window's icon and its buttons, and cuts what does not
// fit. The width a window needs for its whole title: the text, and room for
// the icon, three buttons and the frame's ends, each about as wide as the
// bar is high (half again the text's height).
int titleBarWidth(const QString& title)
{
  QFont font = QApplication::font("QTitleBar");
  font.setBold(true);
  const QFontMetrics metrics(font);
  constexpr int kBoxes = 5;
  return metrics.horizontalAdvance(title) + kBoxes * (metrics.height() + metrics.height() / 2);
}

// Holds a dialog, while it is up, at least as wide as its title needs. A
// dialog with a layout keeps the layout's sizes otherwise; the dialog's own
// minimum and maximum come back when the holder goes, unless it holds the
// window for the window's whole life.
class WholeTitle final : public QObject
{
public:
  enum Span { WhileUp, ForLife };

  explicit WholeTitle(QWidget& window, Span span = WhileUp)
      : QObject(span == ForLife ? &window : nullptr), m_window(&window), m_minimum(window.minimumSize()),
        m_maximum(window.maximumSize()), m_forLife(span == ForLife)
  {
    // A minimum that the layout set (or none yet) goes back to the layout.
    const QLayout* layout = window.layout();
    m_layoutsMinimum = layout && layout->sizeConstraint() == QLayout::SetDefaultConstraint &&
                       (m_minimum.isNull() || m_minimum == layout->totalMinimumSize());
    window.installEventFilter(this);
  }
  ~WholeTitle() override
  {
    if (!m_window || m_forLife)
      return;
    m_window->removeEventFilter(this);
    if (!m_held)
      return;
    m_window->setMaximumSize(m_maximum);
    if (m_layoutsMinimum) {
      m_window->setMinimumSize(0, 0);
      m_window->layout()->invalidate();
    } else {
      m_window->setMinimumSize(m_minimum);
    }
  }
  WholeTitle(const WholeTitle&) = delete;
  WholeTitle& operator=(const WholeTitle&) = delete;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    // The layout has done its part by the time a filter sees its request.
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest ||
                                event->type() == QEvent::WindowTitleChange))
      fit();
    return false;
  }

private:
  void fit()
  {
    const int title = titleBarWidth(m_window->windowTitle());
    if (!m_held && m_window->minimumWidth() >= title)
      return;
    QSize minimum(title, m_window->minimumHeight());
    if (m_layoutsMinimum)
      minimum = minimum.expandedTo(m_window->layout()->totalMinimumSize());
    if (minimum == m_window->minimumSize())
      return;
    m_held = true;
    if (m_window->maximumWidth() < minimum.width())
      m_window->setMaximumWidth(minimum.width());
    m_window->setMinimumSize(minimum);
  }

  QPointer<QWidget> m_window;
  QSize m_minimum;
  QSize m_maximum;
  bool m_forLife = false;
  bool m_layoutsMinimum = false;
  bool m_held = false;
};

// A message box makes itself as wide as its layout wants (and fixes that
// size): an empty row as wide as its title needs, under everything else.
void holdTitle(QMessageBox& box)
{
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(titleBarWidth(box.windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// While a modal window is up, the program's other windows that stay on top
// (a progress form, the splash) give that up: a window manager keeps them
// above every other window, the modal one included, whose text and buttons
// they would cover. The window system hears of it directly, which leaves
// them shown where they are.
class OthersOffTop
{
public:
  explicit OthersOffTop(const QWidget* modal)
  {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window != modal && window->isVisible() && window->windowType() != Qt::Popup &&
          window->windowType() != Qt::ToolTip && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        stayOnTop(*window, false);
        m_lowered << window;
      }
    }
  }
  ~OthersOffTop()
  {
    for (const QPointer<QWidget>& window : m_lowered) {
      if (window)
        stayOnTop(*window, true);
    }
  }
  OthersOffTop(const OthersOffTop&) = delete;
  OthersOffTop& operator=(const OthersOffTop&) = delete;

private:
  static void stayOnTop(QWidget& window, bool on)
  {
    const Qt::WindowFlags flags = window.windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
    // setWindowFlags would hide the window.
    window.overrideWindowFlags(flags);
    if (QWindow* handle = window.windowHandle())
      handle->setFlags(flags);
  }

  QList<QPointer<QWidget>> m_lowered;
};

// The window that a closed modal window gave the activation back to, until
// the window system says it has it or the user acts: a window manager may
// first hand the activation to the closed window's parent on its own (the
// frame, for a dialog opened from the element list), and a dialog that
// comes straight after (one for each entry of a selection) would take that
// for the window the user is in.
class PendingReturn final : public QObject
{
public:
  static PendingReturn& instance()
  {
    static PendingReturn pending;
    return pending;
  }

  QWidget* window() const { return m_window && m_window->isVisible() ? m_window.data() : nullptr; }

  void set(QWidget& window)
  {
    m_window = &window;
    if (m_arrived)
      return;
    qApp->installEventFilter(this);
    m_arrived = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](const QWindow* focus) {
      if (!m_window || focus == m_window->windowHandle())
        clear();
    });
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
      clear();
    return false;
  }

private:
  void clear()
  {
    m_window = nullptr;
    qApp->removeEventFilter(this);
    disconnect(m_arrived);
    m_arrived = {};
  }

  QPointer<QWidget> m_window;
  QMetaObject::Connection m_arrived;  // while a window waits for its activation
};

// What a modal window borrows from the window the user was in: when it
// closes, by any of its buttons or its keys, that window is active again
// with the keyboard focus where it was, on the button that opened it as a
// rule. A window manager hands the activation to the modal window's parent,
// which need not be that window (a dialog of the frame opened from the
// element list, which stays above the frame), and whatever hid the focused
// widget meanwhile moved the focus on to the next one. A window that is away
// or disabled by then is left alone, as is a focus widget that is; a window
// that the dialog's command brought up keeps the activation.
class ActivationLent final : public QObject
{
public:
  ActivationLent() : m_window(userWindow())
  {
    if (!m_window)
      return;
    m_focus = m_window->focusWidget();
    qApp->installEventFilter(this);
  }
  ~ActivationLent() override
  {
    if (!m_window)
      return;
    qApp->removeEventFilter(this);
    if (!m_window->isVisible() || !m_window->isEnabled() || broughtUpMeanwhile())
      return;
    // A modal window still up (the one this ran inside) blocks the others.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_window)
      return;
    if (m_focus && m_focus != m_window->focusWidget() && m_focus->window() == m_window && m_focus->isVisible() &&
        m_focus->isEnabled())
      m_focus->setFocus(Qt::OtherFocusReason);
    if (!m_window->isActiveWindow()) {
      m_window->activateWindow();
      PendingReturn::instance().set(*m_window);
    }
  }
  ActivationLent(const ActivationLent&) = delete;
  ActivationLent& operator=(const ActivationLent&) = delete;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    // The modal windows of the run (the dialog itself, its messages) are
    // shown modally; the windows a command brings up are not.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* window = static_cast<QWidget*>(watched);
      if (window->isWindow() && !window->isModal() && window->windowType() != Qt::Popup &&
          window->windowType() != Qt::ToolTip && window != m_window)
        m_shown << window;
    }
    return false;
  }

private:
  static QWidget* userWindow()
  {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
      return nullptr;  // a tool without windows
    if (QWidget* pending = PendingReturn::instance().window())
      return pending;
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
  }

  bool broughtUpMeanwhile() const
  {
    return std::any_of(m_shown.cbegin(), m_shown.cend(),
                       [](const QPointer<QWidget>& window) { return window && window->isVisible(); });
  }

  QPointer<QWidget> m_window;
  QPointer<QWidget> m_focus;         // m_window's focus widget when the modal window came
  QList<QPointer<QWidget>> m_shown;  // the windows shown, not modally, while the modal one was up
};

// A modal window run as users get it: above the program's other windows,
// wide enough for its title.
int runModal(QDialog& dialog)
{
  const OthersOffTop lowered(&dialog);
  const WholeTitle title(dialog);
  return dialog.exec();
}

int runBox(QMessageBox& box)
{
  holdTitle(box);
  const OthersOffTop lowered(&box);
  return box.exec();
}

// Filters arrive in the "Text|*.ext|Text|*.ext" form of the stored forms,
// whose texts are shown as they are; Qt wants "Text (*.ext)", one per
// filter, and shows the patterns only where the text is Qt's own form.
struct QtFilters {
  QStringList filters;  // for Qt: "Text (*.ext *.ext)"
  QStringList texts;    // what the dialog shows of each
  bool textsOnly = false;
};

QtFilters toQtFilters(const QString& filter)
{
  QtFilters qt;
  if (filter.contains(u'|')) {
    const QStringList parts = filter.split(u'|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
      qt.filters << parts[i] + QLatin1String(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
      qt.texts << parts[i].simplified();
    }
    qt.textsOnly = true;
  } else if (!filter.isEmpty()) {
    qt.filters = filter.split(QLatin1String(";;"));
    qt.texts = qt.filters;
  }
  return qt;
}

// Qt's file dialog writes sizes and dates in the system's locale and names a
// folder in English, whatever the locale of the program; these columns
// follow the program's locale, as the rest of the dialog does.
class LocaleFileColumns final : public QIdentityProxyModel
{
public:
  explicit LocaleFileColumns(QObject* parent)
      : QIdentityProxyModel(parent),
        m_folderType(QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment())
  {
  }

  QVariant data(const QModelIndex& index, int role) const override
  {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QLocale locale;
    const bool folder = files->isDir(source);
    switch (index.column()) {
    case 1: return folder ? QString() : locale.formattedDataSize(files->size(source));
    case 2: return folder ? m_folderType : QIdentityProxyModel::data(index, role);
    default: return locale.toString(files->lastModified(source), QLocale::ShortFormat);
    }
  }

  const QString& folderType() const { return m_folderType; }

private:
  // Looked up once per dialog, not for every folder the view paints.
  QString m_folderType;
};

// Qt sizes the columns of its file dialog for English texts: in the
// program's locale the size, the type and the date came out cut. They are
// fitted to what they show, the name takes the room that is left, and the
// dialog opens wide enough for all four with the name as wide as Qt makes
// it.
class FileColumns final : public QObject
{
public:
  FileColumns(QFileDialog& dialog, const LocaleFileColumns& columns)
      : QObject(&dialog), m_dialog(dialog), m_view(dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
  {
    if (!m_view)
      return;
    const QLocale locale;
    QStringList sizes;
    for (const qint64 unit : {Q_INT64_C(1), Q_INT64_C(1) << 10, Q_INT64_C(1) << 20, Q_INT64_C(1) << 30})
      sizes << locale.formattedDataSize(1023 * unit + unit / 2);
    m_samples[1] = sizes;
    m_samples[2] = QStringList{columns.folderType()};
    m_samples[3] = QStringList{locale.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)), QLocale::ShortFormat)};
    m_nameWidth = m_view->header()->sectionSize(0);
    m_viewport = m_view->viewport();
    dialog.installEventFilter(this);
    m_viewport->installEventFilter(this);
    // Rows come in the background and each folder anew.
    m_refit.setSingleShot(true);
    m_refit.setInterval(0);
    connect(&m_refit, &QTimer::timeout, this, &FileColumns::fit);
    const QAbstractItemModel* model = m_view->model();
    connect(model, &QAbstractItemModel::rowsInserted, &m_refit, qOverload<>(&QTimer::start));
    connect(model, &QAbstractItemModel::modelReset, &m_refit, qOverload<>(&QTimer::start));
    connect(model, &QAbstractItemModel::dataChanged, &m_refit, qOverload<>(&QTimer::start));
    connect(model, &QAbstractItemModel::layoutChanged, &m_refit, qOverload<>(&QTimer::start));
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched == &m_dialog && event->type() == QEvent::Show && !m_shown) {
      m_shown = true;
      openWide();
    } else if (watched == m_viewport && event->type() == QEvent::Resize) {
      fit();
    }
    return false;
  }

private:
  // The width a column needs for its heading and what it shows.
  int needed(int column) const
  {
    const QHeaderView* header = m_view->header();
    const QFontMetrics metrics(m_view->font());
    const int margins = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1);
    const QAbstractItemView* view = m_view;  // where the hint is public
    int width = qMax(header->sectionSizeHint(column), view->sizeHintForColumn(column));
    for (const QString& sample : m_samples[column])
      width = qMax(width, metrics.horizontalAdvance(sample) + margins);
    return width;
  }

  // The room of the columns: the vertical scroll bar's is kept for when the
  // rows fill the view.
  int room() const
  {
    int width = m_view->viewport()->width();
    if (!m_view->verticalScrollBar()->isVisible())
      width -= m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
    return width;
  }

  int others() const { return needed(1) + needed(2) + needed(3); }

  // Before the dialog is first seen, and placed (which the dialog does
  // after this): as much wider as the columns need, within the screen.
  void openWide()
  {
    const int lacking = m_nameWidth + others() - room();
    if (lacking > 0) {
      int width = m_dialog.width() + lacking;
      if (const QScreen* screen = m_dialog.screen())
        width = qMin(width, screen->availableGeometry().width());
      m_dialog.resize(width, m_dialog.height());
    }
    fit();
  }

  void fit()
  {
    QHeaderView* header = m_view->header();
    int used = 0;
    for (int column = 1; column <= 3; ++column) {
      const int width = needed(column);
      header->resizeSection(column, width);
      used += width;
    }
    header->resizeSection(0, qMax(header->sectionSizeHint(0), room() - used));
  }

  QFileDialog& m_dialog;
  QTreeView* m_view;
  // Compared with what the filter sees, never called through: the view may
  // be on its way out.
  QObject* m_viewport = nullptr;
  QStringList m_samples[4];
  int m_nameWidth = 0;
  bool m_shown = false;
  QTimer m_refit;
};

// The folder a new file would be made in, when it does not exist; empty
// when it does.
QString missingFolder(const QString& path)
{
  const QFileInfo file(path);
  const QString folder = file.absolutePath();
  return QFileInfo(folder).isDir() ? QString() : QDir::toNativeSeparators(folder);
}

// Qt's file dialog that, for a save, asks before replacing the file the
// program writes where that is not the one chosen (the program adds the
// filter's extension to "sym1"): the same question Qt asks for a name typed
// whole, and "No" leaves the dialog open for another name. An open dialog
// that takes a new name (kind OpenOrNew) lets through the names of the
// files the program makes, and refuses any other name that is not there
// as Qt refuses it.
class ProgramFileDialog final : public QFileDialog
{
public:
  using QFileDialog::QFileDialog;

  // The name written for a chosen one (none: the name chosen); in an open
  // dialog that takes a new name, the name of the file made (none: no file
  // is made).
  std::function<QString(const QString&)> written;
  bool takesNewNames = false;

  void accept() override
  {
    const QString chosen = selectedFiles().value(0);
    if (takesNewNames) {
      acceptOpenOrNew(chosen);
      return;
    }
    if (acceptMode() == AcceptSave && written && !chosen.isEmpty() && !QFileInfo(chosen).isDir()) {
      const QString target = written(chosen);
      if (!target.isEmpty() && QFileInfo(target).absoluteFilePath() != QFileInfo(chosen).absoluteFilePath()) {
        // Qt's own question would be about the name as typed, which is not
        // the file replaced.
        if (QFileInfo::exists(target) && !replaceConfirmed(target))
          return;
        QDialog::accept();
        return;
      }
    }
    QFileDialog::accept();
  }

private:
  // A file or a folder that is there goes as Qt takes it (a folder is
  // entered); a new name the program makes a file of must name a folder
  // that is there.
  void acceptOpenOrNew(const QString& chosen)
  {
    if (chosen.isEmpty() || QFileInfo::exists(chosen) || !written) {
      QFileDialog::accept();
      return;
    }
    const QString made = written(chosen);
    if (made.isEmpty()) {
      QMessageBox::warning(this, windowTitle(),
                           QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.")
                               .arg(QFileInfo(chosen).fileName()));
      return;
    }
    if (const QString folder = missingFolder(made); !folder.isEmpty()) {
      Ui::showMessage(Ui::missingFolderText(folder));
      return;
    }
    QDialog::accept();
  }

  bool replaceConfirmed(const QString& target)
  {
    const QString question =
        QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(target).fileName());
    return QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
  }
};

// Qt's file dialog as the program shows it: the filters' texts as given, the
// file columns in the program's locale; for kind Directory, folders only.
class FileDialog
{
public:
  FileDialog(Ui::FileDialogKind kind, QWidget* parent, const QString& caption, const QString& dir,
             const QString& filter)
      : m_filters(toQtFilters(filter)),
        m_dialog(parent, caption, dir, m_filters.filters.join(QLatin1String(";;")))
  {
    m_dialog.setOption(QFileDialog::HideNameFilterDetails, m_filters.textsOnly);
    auto* columns = new LocaleFileColumns(&m_dialog);
    m_dialog.setProxyModel(columns);
    new FileColumns(m_dialog, *columns);
    switch (kind) {
    case Ui::FileDialogKind::Open: m_dialog.setFileMode(QFileDialog::ExistingFile); break;
    case Ui::FileDialogKind::OpenOrNew:
      // Qt's open dialog takes no name that is not there; the program's
      // dialog lets through the ones it makes files of.
      m_dialog.setFileMode(QFileDialog::AnyFile);
      m_dialog.takesNewNames = true;
      break;
    case Ui::FileDialogKind::Save:
      m_dialog.setFileMode(QFileDialog::AnyFile);
      m_dialog.setAcceptMode(QFileDialog::AcceptSave);
      break;
    case Ui::FileDialogKind::Directory:
      m_dialog.setFileMode(QFileDialog::Directory);
      m_dialog.setOption(QFileDialog::ShowDirsOnly);
      break;
    }
  }

  ProgramFileDialog& dialog() { return m_dialog; }

  // Shows the filter first (from 1).
  void selectFilter(int filter)
  {
    if (filter >= 1 && filter <= m_filters.filters.size())
      m_dialog.selectNameFilter(m_filters.filters[filter - 1]);
  }

  // The chosen files; empty when cancelled.
  QStringList exec(const Ui::ModalRun& run)
  {
    return run(m_dialog) == QDialog::Accepted ? m_dialog.selectedFiles() : QStringList();
  }

  // The filter in use, from 1; 0 without filters.
  int filter() const
  {
    const QString chosen = m_dialog.selectedNameFilter();
    qsizetype at = m_filters.filters.indexOf(chosen);
    if (at < 0)
      at = m_filters.texts.indexOf(chosen.simplified());
    return int(at) + 1;
  }

private:
  QtFilters m_filters;
  ProgramFileDialog m_dialog;
};

// Shows Qt's own dialogs.
class WidgetResponder final : public Ui::Responder
{
public:
  int messageDlg(const QString& text, Ui::MsgType type, Ui::Buttons buttons, int) override
  {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(g_applicationTitle);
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
    const auto pressed = static_cast<QMessageBox::StandardButton>(runBox(box));
    for (const Map& m : kMap) {
      if (m.standard == pressed && (buttons & m.button))
        return m.code;
    }
    return pressed == QMessageBox::Ok ? Ui::mrOk : Ui::mrCancel;
  }

  void showMessage(const QString& text) override
  {
    QMessageBox box(QMessageBox::NoIcon, g_applicationTitle, QString(), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    runBox(box);
  }

  int execDialog(QDialog& dialog) override { return runModal(dialog); }

  Ui::FileChoice fileDialog(Ui::FileDialogKind kind, QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter, int selectedFilter, const Ui::WrittenName& written) override
  {
    return Ui::runFileDialog(kind, parent, caption, dir, filter, selectedFilter, written, &runModal);
  }

  QStringList fileNamesDialog(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter) override
  {
    FileDialog dialog(Ui::FileDialogKind::Open, parent, caption, dir, filter);
    dialog.dialog().setFileMode(QFileDialog::ExistingFiles);
    return dialog.exec(&runModal);
  }

  std::optional<quint32> chooseColor(QWidget* parent, quint32 initial) override
  {
    const QColor start(int(initial & 0xFF), int((initial >> 8) & 0xFF), int((initial >> 16) & 0xFF));
    QColorDialog dialog(start, parent);
    if (runModal(dialog) != QDialog::Accepted)
      return std::nullopt;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid())
      return std::nullopt;
    return quint32(chosen.red()) | (quint32(chosen.green()) << 8) | (quint32(chosen.blue()) << 16);
  }
};

WidgetResponder g_widgets;
Ui::Responder* g_responder = &g_widgets;
int g_asked = 0;

// Every entry below counts itself before it hands over to the responder.
Ui::Responder& asked()
{
  ++g_asked;
  return *g_responder;
}

}  // namespace

namespace Ui {

Responder* setResponder(Responder* responder)
{
  Responder* previous = g_responder == &g_widgets ? nullptr : g_responder;
  g_responder = responder ? responder : &g_widgets;
  return previous;
}

void setApplicationTitle(const QString& title)
{
  g_applicationTitle = title;
}

QString applicationTitle()
{
  return g_applicationTitle;
}

int askedCount()
{
  return g_asked;
}

int messageDlg(const QString& text, MsgType type, Buttons buttons, int helpContext)
{
  const ActivationLent lent;
  return asked().messageDlg(text, type, buttons, helpContext);
}

void showMessage(const QString& text)
{
  const ActivationLent lent;
  asked().showMessage(text);
}

int execDialog(QDialog& dialog)
{
  const ActivationLent lent;
  return asked().execDialog(dialog);
}

void keepTitleWhole(QWidget& window)
{
  new WholeTitle(window, WholeTitle::ForLife);  // the window owns it
}

QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
  const ActivationLent lent;
  return asked().fileDialog(FileDialogKind::Open, parent, caption, dir, filter, 1, {}).path;
}

FileChoice openOrNewFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         int selectedFilter, const WrittenName& made)
{
  const ActivationLent lent;
  FileChoice choice = asked().fileDialog(FileDialogKind::OpenOrNew, parent, caption, dir, filter, selectedFilter, made);
  if (choice.path.isEmpty() || QFileInfo::exists(choice.path) || !made)
    return choice;
  // The dialog let the name through; an answer that did not come from it
  // is held to the same rule.
  if (const QString name = made(choice.path, choice.filter); !name.isEmpty()) {
    if (const QString folder = missingFolder(name); !folder.isEmpty()) {
      showMessage(missingFolderText(folder));
      return {QString(), choice.filter};
    }
    choice.path = name;
  }
  return choice;
}

QString missingFolderText(const QString& folder)
{
  return QStringLiteral("Папка ") + folder +
         QStringLiteral(" не найдена.\nНовый файл можно создать только в существующей папке.");
}

QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
  const ActivationLent lent;
  return asked().fileNamesDialog(parent, caption, dir, filter);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
  return saveFile(parent, caption, dir, filter).path;
}

FileChoice saveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                    int selectedFilter, const WrittenName& written)
{
  const ActivationLent lent;
  return asked().fileDialog(FileDialogKind::Save, parent, caption, dir, filter, selectedFilter, written);
}

QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
  const ActivationLent lent;
  return asked().fileDialog(FileDialogKind::Directory, parent, caption, dir, QString(), 0, {}).path;
}

std::optional<quint32> chooseColor(QWidget* parent, quint32 initial)
{
  const ActivationLent lent;
  return asked().chooseColor(parent, initial);
}

FileChoice runFileDialog(FileDialogKind kind, QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter, int selectedFilter, const WrittenName& written, const ModalRun& run)
{
  FileDialog dialog(kind, parent, caption, dir, filter);
  dialog.selectFilter(selectedFilter);
  if (written)
    dialog.dialog().written = [&](const QString& chosen) { return written(chosen, dialog.filter()); };
  FileChoice choice;
  choice.path = dialog.exec(run).value(0);
  choice.filter = dialog.filter();
  return choice;
}

}  // namespace Ui
