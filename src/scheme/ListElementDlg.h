#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QTableWidget;
class TMDIChild;
class TScheme;

// "Список элементов и драйверов в схеме.": a long-lived window above the
// others that lists the elements or the driver pins of the frame's active
// scheme window, shows the pins of a chosen element, selects and edits
// entities by name, numbers the elements by their names and prints the
// element listing of every open scheme. Every action reads the active window
// anew and finds its entities by name at that moment: the list keeps names,
// never a window or an entity, so a window closed meanwhile is not touched.
class TListElementDlg final : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TListElementDlg)

public:
  explicit TListElementDlg(QWidget* parent = nullptr);
  ~TListElementDlg() override;

  // What a list entry stands for (its item data, with the entity's name).
  enum EntryKind { ElementEntry = 0, DriverPinEntry = 1 };
  static constexpr int NameRole = Qt::UserRole;
  static constexpr int KindRole = Qt::UserRole + 1;

  QGroupBox* GroupBox1 = nullptr;       // "Элементы"
  QComboBox* ComboBox1 = nullptr;       // "Элементы" or "Выводы драйверов"
  QListWidget* ListElementBox = nullptr;  // several entries may be selected
  QPushButton* Button1 = nullptr;       // "Выделить"
  QPushButton* Button2 = nullptr;       // "Свойства"
  QPushButton* Sortir = nullptr;        // "Сортировать"
  QPushButton* Button4 = nullptr;       // "Печать"
  QPushButton* OKBtn = nullptr;         // "Закрыть"
  QPushButton* Button3 = nullptr;       // "Удалить", hidden
  QGroupBox* GroupBox2 = nullptr;       // "Список выводов"
  QTableWidget* SG = nullptr;           // the pins of the chosen entry

  // Shows the window without waiting and lists the active scheme.
  void ShowList();

  // Event handlers.
  void FormCreate();
  void FormActivate();
  void FormDeactivate() {}
  void ListElementBoxClick();
  void Button1Click();
  void Button2Click();
  void SortirClick();
  void Button4Click();
  void OKBtnClick();

  void FillElements();
  void FillDriverPins();

protected:
  bool event(QEvent* event) override;

private:
  // The frame's active scheme window, or null.
  static TMDIChild* ActiveSchemeWindow();
  struct Entry {
    QString name;
    EntryKind kind;
  };
  QList<Entry> SelectedEntries() const;
  void AddEntry(const QString& text, const QString& name, EntryKind kind);
  // Lists the active window's entries of one kind anew through list,
  // selecting again those of that kind that were selected, and shows the
  // pins of the selection.
  void Refill(EntryKind kind, const std::function<void(TScheme&)>& list);
  bool m_placed = false;  // centred on the frame at the first showing
};

extern TListElementDlg* ListElementDlg;
