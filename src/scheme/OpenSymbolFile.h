#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// "Символы": the modal dialog of the symbol mode; the user picks a symbol
// file and the name of the new symbol element, and may preview the symbol.
class TfmOpenSymbolFile final : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmOpenSymbolFile)

public:
  explicit TfmOpenSymbolFile(QWidget* parent = nullptr);
  ~TfmOpenSymbolFile() override;

  QLineEdit* FilenameEdit = nullptr;
  QPushButton* BrowseButton = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;  // "OK"
  QPushButton* Button2 = nullptr;  // "Отмена"
  QPushButton* Button3 = nullptr;  // "Просмотр >>"
  QScrollArea* ScrollBox1 = nullptr;
  QWidget* PaintBox1 = nullptr;
  QCheckBox* InsertIncrement = nullptr;  // hidden, no effect
  QString ElementName;   // for the new symbol element
  QString ChosenPath;    // taken from the file field when OK was accepted

  QString FileName() const;
  bool PreviewOpen() const;
  void Button1Click();
  void Button3Click();
  void FilenameEditChange();
  // The preview of the symbol file, or a black picture without one.
  QImage PreviewImage() const;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QImage m_preview;
};

extern TfmOpenSymbolFile* fmOpenSymbolFile;
