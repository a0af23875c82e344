#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace FSMEntitys {
class TfsmCond;
}

// "Настройка машины состояний": the pattern of a label, a transition's
// condition over "0", "1" and "X" or a state's output value over "0" and
// "1", as text and as one check box per signal. Long-lived (fmFSMCond),
// filled anew on each opening.
class TfmFSMCond : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmFSMCond)

public:
  explicit TfmFSMCond(QWidget* parent = nullptr);
  ~TfmFSMCond() override;

  QLineEdit* CondEd = nullptr;
  QListWidget* ioBox = nullptr;
  QPushButton* BitBtn2 = nullptr;  // OK
  QPushButton* BitBtn1 = nullptr;  // Cancel

  // Fills the form from the label; false (after its message) for a label
  // outside an editor window.
  [[nodiscard]] bool LoadFromCond(const FSMEntitys::TfsmCond& label);
  void ApplyToCond(FSMEntitys::TfsmCond& label) const;
  bool IsTransitionCond() const { return m_condition; }
  bool ValidatePattern() const;
  // toChecks: the pattern sets the check boxes; else the boxes the pattern.
  void SyncPatternFromChecks(bool toChecks);
  void BitBtn2Click();
  void ioBoxClickCheck();
  void CondEdChange();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  bool m_condition = false;
  bool m_guard = false;  // the form rewrites the text or the boxes itself
};

extern TfmFSMCond* fmFSMCond;
