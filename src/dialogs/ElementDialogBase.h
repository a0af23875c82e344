#pragma once

#include <QDialog>
#include <QList>
#include <QString>

namespace Entitys {
class TElement;
class TInOut;
}  // namespace Entitys

class ClampSpinBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QVBoxLayout;

// One pin as the pins grid shows it.
struct PinRow {
  QString name;
  quint8 direction = 0;  // 0 input, 1 output, 2 none
  bool inverse = false;
};

// The parts that the element dialogs share: the page control with the
// "Параметры" page (name, type, order number, pin pitch) and the "Выводы"
// page (the pins grid InSG with its name edit and inversion box, and the
// add and remove buttons), and the buttons "Применить" and "Отменить".
// A long-lived form: every fill overwrites what the last one left.
class ElementDialogBase : public QDialog
{
  Q_OBJECT

public:
  ~ElementDialogBase() override;

  // Shows the dialog modally through Ui; QDialog::Accepted after "Применить".
  int ShowModal();

  // Handlers of the pins grid, also driven by the tests as the controls do.
  void InSGClick();
  void Edit1Change();
  void ComboBox1Change();
  void ToggleInverse();  // the space key in the grid
  virtual void FormActivate();

  // The message refusing an order number that is not a whole number.
  static QString NotANumberText(const QString& text);

protected:
  explicit ElementDialogBase(QWidget* owner, const QString& caption);

  // Builders; each creates its components with their names.
  QWidget* BuildParamsPage(bool withPitch = true);
  QWidget* BuildPinsPage();
  void BuildButtons(QVBoxLayout* layout);

  // The pins grid: header "Имя", "Тип", "Инверсия" and one row per pin.
  void FillPinGrid(const QList<PinRow>& pins);
  int PinGridRows() const;
  QString PinGridName(int row) const;
  bool PinGridInverse(int row) const;
  void SetPinGridName(int row, const QString& name);
  void SetPinGridInverse(int row, bool inverse);
  QString PinGridKind(int row) const;  // "Вход" or "Выход"

  // The order text as a 32-bit decimal whole number.
  [[nodiscard]] bool OrderNumber(qint32& n) const;

  // The element glue shared by the dialogs.
  // Name, type and order text; the order list "1".."N" of the active scheme
  // window (cleared first or only completed); the pitch; the pins grid.
  void LoadCommon(Entitys::TElement& element, bool clearOrderList);
  static QList<PinRow> PinsOf(const Entitys::TElement& element);
  // The order number, refused with the message when the setting asks for
  // unique numbers and another element of the active scheme holds it.
  void ApplyOrderChecked(Entitys::TElement& element, qint32 number) const;
  // Each pin's name and inversion from its grid row, in pin order.
  void ApplyPinRows(Entitys::TElement& element) const;
  // What the generic and the case dialogs write alike: the order number
  // (checked as above), the pitch, the name unless it is empty, and the pin
  // rows. False, writing nothing, without an element or a numeric order.
  [[nodiscard]] bool ApplyCommon(Entitys::TElement* element) const;
  // Runs change on the element between hiding and showing it, clears its
  // moving mark, and fills the dialog again.
  template <class F> void ChangePins(Entitys::TElement& element, F&& change);
  virtual void Reload() {}
  // Information box with the single button Yes.
  static void Refuse(const QString& text);
  // Index in the pin list of the last pin of that direction; -1 for none.
  static int LastPinIndex(const Entitys::TElement& element, quint8 direction);

  // Every field is checked before "Применить" closes the dialog; a refused
  // field shows its message and keeps the dialog open. The base checks the
  // order number.
  [[nodiscard]] virtual bool ValidateFields();
  void Button1Click();
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

public:
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QLineEdit* Edit2 = nullptr;       // element name
  QComboBox* ComboBox2 = nullptr;   // type keyword, shown only
  QComboBox* Order = nullptr;       // processing-order number
  QGroupBox* PitchGroup = nullptr;  // hidden
  ClampSpinBox* seBigFoot = nullptr;
  QTableWidget* InSG = nullptr;
  QLineEdit* Edit1 = nullptr;       // pin name of the current row
  QComboBox* ComboBox1 = nullptr;   // "Нет", "Да"
  QPushButton* Button3 = nullptr;   // "Добавить"
  QPushButton* Button4 = nullptr;   // "Удалить"
  QPushButton* Button1 = nullptr;   // "Применить"
  QPushButton* Button2 = nullptr;   // "Отменить"

protected:
  // The element the dialog was last filled from, for the pin buttons; valid
  // while the dialog is open for it (cleared when it closes).
  Entitys::TElement* m_element = nullptr;

private:
  bool m_loadingRow = false;  // InSGClick is filling the edits: no write-back
};

void HideElement(Entitys::TElement& element, bool& wasShown);
void ShowElement(Entitys::TElement& element, bool wasShown);

template <class F> void ElementDialogBase::ChangePins(Entitys::TElement& element, F&& change)
{
  bool wasShown = false;
  HideElement(element, wasShown);
  change();
  ShowElement(element, wasShown);
  Reload();
}

// Reads a whole decimal number of 32 bits; false for anything else.
[[nodiscard]] bool ParseDecimal32(const QString& text, qint32& value);
