#pragma once

#include "model/Entity.h"

#include <QString>

#include <memory>

class TScheme;

// What the symbol element needs of the main window: the symbol dialog's
// choice, opening a scheme window, and the project folder. The application
// installs it at start-up.
class TSymbolServices
{
public:
  virtual ~TSymbolServices() = default;
  // The symbol dialog: 0 reload from the file, 1 open the symbol's scheme,
  // 2 edit the properties; -1 when it was not confirmed.
  virtual int ChooseSymbolAction() = 0;
  virtual void OpenSchemeWindow(const QString& path) = 0;
  // The project folder with its trailing separator; empty without a project.
  virtual QString ProjectDir() const = 0;
};

TSymbolServices* SetSymbolServices(TSymbolServices* services);
TSymbolServices* SymbolServices();

// A scheme saved as a symbol file and placed in another scheme as one
// element: one pin per connector of its inner scheme. Owns the window-less
// document of that inner scheme; its record carries the file name without
// folder.
class TSymbol : public Entitys::TElement
{
public:
  explicit TSymbol(Entitys::TEntityOwner* owner);
  ~TSymbol() override;

  QString GetFileName() const { return m_fileName; }
  TScheme& Inner() { return *m_inner; }
  const TScheme& Inner() const { return *m_inner; }
  // The symbol file did not exist when it was last read.
  bool FileMissing() const { return m_fileMissing; }

  // Loads the inner scheme from the file (a bare name is taken in the project
  // folder) and rebuilds the pins from its connectors. False when the file
  // was refused (its reader has said why); a missing file gives a symbol
  // without pins and true.
  bool LoadSymbolFile(const QString& path);
  // Copies the inner scheme's driver pins (not its connectors) into the
  // window-less document that owns the symbol.
  void ImportDrivers();
  // Gives an inner connector the outer signal of the symbol pin of its name.
  void ResolveConnector(Entitys::TElement* connector);

  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  // The name alone, then every pin's lines.
  void WriteTranslatorText(QStringList& list) override;

private:
  // Opens the inner document from its file name; false when it was refused.
  bool ReadInner(const QString& path);

  std::unique_ptr<TScheme> m_inner;
  QString m_fileName;  // without folder
  bool m_fileMissing = false;
};
