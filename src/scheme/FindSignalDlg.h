#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;
class QButtonGroup;

// "Поиск сигнала": the name to search in the project's schemes and where to
// search it. Its result is SearchName, the combo box's text when the dialog
// last lost the focus, and the radio group's index.
class TFindSignalDlg final : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TFindSignalDlg)

public:
  explicit TFindSignalDlg(QWidget* parent = nullptr);
  ~TFindSignalDlg() override;

  QComboBox* ComboBox = nullptr;
  QButtonGroup* RadioGroup = nullptr;  // 0 every project scheme, 1 the open ones
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QString SearchName;

  int SearchIndex() const;
  // Showing and every activation: the table's names are offered and the
  // remembered (or first) name proposed.
  void FormActivate();
  // Losing the focus: the text becomes the result and the box is emptied.
  void FormDeactivate();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool event(QEvent* event) override;

private:
  // The box holds the name being entered: set by an activation, cleared
  // when the name is taken. Closing the dialog both deactivates and hides
  // it, and only the first of the two finds the name still there.
  bool m_holdsName = false;
};

extern TFindSignalDlg* FindSignalDlg;
