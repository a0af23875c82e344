#pragma once

#include "platform/DynLib.h"

#include <QByteArray>
#include <QString>

// The conversion libraries: shared modules loaded at run time from the
// program's folder for one use and released again. "Translate.dll" turns the
// list files into the data file and converts it for the flash drive;
// "StmTranslate.dll" converts it for the PLC family. Whatever letter case a
// caller writes the name in, the same file is found.
class ConversionLibrary
{
public:
  using GenerateFn = qint32 (*)(const char* driverTypeFile, const char* driverFile, const char* signalFile,
                                const char* commentFile, const char* elementFile, const char* outputFile,
                                const char* logFile, quint16 iterations, quint8 code);
  using ConvertFn = qint32 (*)(const char* dataFile);
  using StmFn = qint32 (*)(const char* sourceFile, const char* destinationFile, qint32* detail, quint8 deviceVersion,
                           const char* logFile);

  static constexpr const char* kTranslate = "Translate.dll";
  static constexpr const char* kStmTranslate = "StmTranslate.dll";

  ConversionLibrary() = default;
  ConversionLibrary(const ConversionLibrary&) = delete;
  ConversionLibrary& operator=(const ConversionLibrary&) = delete;

  // Loads the module of that name from the module folder.
  [[nodiscard]] bool Load(const QString& name);
  void Release() { m_lib.unload(); }
  // Why the last Load failed.
  QString ErrorString() const { return m_lib.errorString(); }

  template <typename Fn>
  Fn Resolve(const char* symbol)
  {
    return m_lib.resolve<Fn>(symbol);
  }

  // The folder the modules are loaded from: the program's folder unless one
  // was set (tests point it at the build's modules).
  static QString ModuleFolder();
  static void SetModuleFolder(const QString& folder);

  // A path as the modules take it: zero-terminated Windows-1251; a path that
  // Windows-1251 cannot spell goes as UTF-8, which the modules accept too.
  static QByteArray PathArgument(const QString& path);

private:
  DynLib m_lib;
};
