#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QListWidget;
class QPushButton;
class ClampSpinBox;
class QToolButton;
struct FormulStr;

// "Выберите сигнал и введите формулу": edits the input waveform formulas
// that the timing-diagram window keeps. Created once at start-up (fmFormuls)
// and kept; each opening fills it afresh from the formula records, and
// closing empties it.
class TfmFormuls : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmFormuls)

public:
  // What the check of a formula text found.
  enum class Check {
    Ok,
    NoLevel,       // no "L" or "H": the text is emptied
    LeadingLevel,  // the first letter is the first character: the text is emptied
    BadSegment,  // something other than digits before a letter, or after the last one: cut after the last good segment
    TrailingNumber,  // a number after the last letter, with no letter of its own: cut after the last good segment
    TooLong,         // a duration past 32 bits: cut after the last good segment
    AllZero,         // every duration taken is 0
  };

  explicit TfmFormuls(QWidget* parent = nullptr);
  ~TfmFormuls() override;

  QComboBox* ComboBoxSignal;   // the offered signals
  QComboBox* ComboBoxFormula;  // the formula text, with the formula history
  ClampSpinBox* JvSpinEditTime;    // periods, 1-1000
  QToolButton* SpeedButton1;   // appends periods and "H"
  QToolButton* SpeedButton2;   // appends periods and "L"
  QPushButton* BitBtn3;        // "OK": adds the formula
  QPushButton* btDeleteFormula;
  QPushButton* Button3;   // shows or hides the list
  QListWidget* ListBox1;  // name " - " text, one line per formula
  QPushButton* btExit;    // "Выход"
  QPushButton* btHelp;    // "Помощь"
  QAction* HelpAction;    // F1

  // Position (from 1) of the first "L" or "H" in text; 0 when there is none.
  static int NextLevelMark(const QString& text);
  // Fills the durations and levels of formula from text, at most 24
  // segments, and returns their number. Only checked text reaches it from
  // the dialog; in anything else what is no decimal number counts as 0.
  static int ParseFormula(const QString& text, FormulStr& formula);
  // Checks a formula text before it is added; a malformed text is emptied
  // or cut as Check says.
  static Check TrimInvalidTail(QString& text);

  // Index of the formula of the chosen signal; -1 when none.
  int FindFormula() const;
  // The signals offered: the debugger's inputs while its window is
  // visible, otherwise the names of the timing window's input rows.
  const QStringList& OfferedSignals() const { return m_offered; }

  // Fills the dialog, shows it modally and empties it afterwards.
  void Execute();

  void SpeedButton1Click();
  void SpeedButton2Click();
  void BitBtn3Click();
  void btDeleteFormulaClick();
  void Button3Click();
  void ListBox1Click();
  void SignalChange();
  void HelpActionExecute();

private:
  void FormShow();
  void FormClose();
  void ShowList(bool shown);
  void AppendSegment(QChar level);
  [[nodiscard]] bool CheckBeforeAdd(QString& text);

  QStringList m_lines;    // "name=text", one per formula, in the order of the records
  QStringList m_offered;  // the signals offered while the dialog is open
};

extern TfmFormuls* fmFormuls;
