#pragma once

#include <QLibrary>
#include <QString>

// A shared module loaded at run time and its exported functions. The file is
// found in the given folder whatever letter case the caller writes its name
// in ("Translate.dll" finds "translate.dll", and on Linux also
// "libtranslate.so").
class DynLib
{
public:
  DynLib() = default;
  ~DynLib();
  DynLib(const DynLib&) = delete;
  DynLib& operator=(const DynLib&) = delete;

  // The file in folder that answers to name, or empty when none does.
  static QString locate(const QString& folder, const QString& name);

  [[nodiscard]] bool load(const QString& folder, const QString& name);
  bool isLoaded() const { return m_library.isLoaded(); }
  void unload();
  QString fileName() const { return m_library.fileName(); }
  QString errorString() const { return m_error; }

  // The address of an exported C function, or nullptr.
  template <typename Fn>
  Fn resolve(const char* symbol)
  {
    return reinterpret_cast<Fn>(m_library.resolve(symbol));
  }

private:
  QLibrary m_library;
  QString m_error;
};
