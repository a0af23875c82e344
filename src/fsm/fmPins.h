#pragma once

#include <QDialog>
#include <QPointer>

class QListWidget;
class QPushButton;
class QTableWidget;
class QToolButton;
class TFSMChild;

// "Сигналы машины состояний": the names of the machine's inputs or outputs,
// one row each; adding or removing a signal changes every pattern of that
// kind at once through the editor window. Long-lived (fmPins), filled anew
// on each opening.
class TfmPins : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmPins)

public:
  explicit TfmPins(QWidget* parent = nullptr);
  ~TfmPins() override;

  QTableWidget* sgPin = nullptr;
  QToolButton* SpeedButton1 = nullptr;  // add a signal
  QToolButton* SpeedButton2 = nullptr;  // remove the signal of the current row
  QPushButton* BitBtn1 = nullptr;       // OK
  QPushButton* BitBtn2 = nullptr;       // "Выход"
  bool Outputs = false;                 // set by the window before showing

  void LoadFromListBox(QListWidget* box, TFSMChild* window);
  void BitBtn1Click();
  void SpeedButton1Click();
  void SpeedButton2Click();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  QPointer<QListWidget> m_box;    // the list the form was filled from
  QPointer<TFSMChild> m_window;   // the editor window that opened it
};

extern TfmPins* fmPins;
