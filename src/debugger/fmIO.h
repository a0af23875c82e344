#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;

// The internal-signal dialog: asks whether a connector's signal is watched
// as an input (item 0) or an output (item 1). Created once at start-up
// (fmIO) and kept, so the choice made last is offered again; it closes only
// through OK.
class TfmIO : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmIO)

public:
  explicit TfmIO(QWidget* parent = nullptr);
  ~TfmIO() override;

  QGroupBox* rgIO;
  QButtonGroup* rgIOButtons;  // ids 0 "входной", 1 "выходной"
  QPushButton* OKBtn;

  int ItemIndex() const;
  void SetItemIndex(int index);
  // Caption = the signal's name; shows the dialog modally and returns the
  // chosen item.
  int Ask(const QString& name);

protected:
  void reject() override;  // no way out but OK
};

extern TfmIO* fmIO;
