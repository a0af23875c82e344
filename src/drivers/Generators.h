#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ClampSpinBox;

// The small dialogs of the signal generators of the pin and driver dialog.
// Long-lived; the generators fill them, show them through Ui and read them.

// "Добавить M-комманду": the number 3 … 98 and comment of an M-command
// with a preview of its three bits; number and comment persist.
class TfmMcommands final : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmMcommands)

public:
  explicit TfmMcommands(QWidget* parent = nullptr);
  ~TfmMcommands() override;

  ClampSpinBox* spinNumM;
  QLineEdit* teComentM;
  QLineEdit* teNameM;
  QLabel* LabelInfo;
  QComboBox* DrvComboBoxIn;
  QComboBox* DrvComboBoxKw;
  QCheckBox* CheckBoxAddAll;
  QPushButton* ButtonOk;
  QPushButton* ButtonCancel;

  void spinNumMChange();

protected:
  void showEvent(QShowEvent* event) override;
};

// The message-bit dialog: comment, name, bit and target driver; shows the
// "_1" name while another than the first driver is chosen.
class TFormAddBit final : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TFormAddBit)

public:
  explicit TFormAddBit(QWidget* parent = nullptr);
  ~TFormAddBit() override;

  QLineEdit* EditTxt;
  QLineEdit* EditFulName;
  QLineEdit* EditBit;
  QComboBox* ComboBoxDrivers;
  QCheckBox* CheckBoxAddAll;
  QPushButton* ButtonOk;      // "Добавить"
  QPushButton* ButtonCancel;  // "Отменить"

  void FormShow();
  void ComboBoxDriversChange();
  void FormClose();
  QString BaseName() const { return m_baseName; }

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  QString m_baseName;  // the name for the first driver, kept between uses
  QString m_altName;   // the same with "_1", for the second
};

// "Добавить параметр ПЛК.": the name and comment of an eight-bit PLC
// parameter with the list of the bits it creates.
class TFormAddParam final : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TFormAddParam)

public:
  explicit TFormAddParam(QWidget* parent = nullptr);
  ~TFormAddParam() override;

  QLineEdit* ParamName;
  QLineEdit* ParamComment;
  QLineEdit* FirstBit;
  QComboBox* ComboBoxDrvName;
  QPlainTextEdit* Memo1;
  QPushButton* ButtonOk;
  QPushButton* ButtonCancel;

  // The parameter's name: the text, or "Byte" + first bit / 8 when empty.
  QString ParameterName() const;
  // The name of its signal i (0 … 7): "p_" + the name + "-" + i.
  QString SignalName(int i) const;
  // The longest typed name whose signals a scheme keeps whole: a signal
  // name's place less "p_" and "-7".
  static constexpr int ParameterNameMax = 36;
  void UpdateMemo();
  // OK: the typed name is refused, with the reason, unless the table and
  // the schemes keep its signals' names as they are.
  void ButtonOkClick();

protected:
  void showEvent(QShowEvent* event) override;
};

extern TfmMcommands* fmMcommands;
extern TFormAddBit* FormAddBit;
extern TFormAddParam* FormAddParam;
