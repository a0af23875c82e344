#pragma once

#include "model/Entity.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the state-machine element needs of the main window: the element
// dialog's choice (Form3), the state-machine file dialog, the editor window
// of a machine, the check of pin counts against an open machine and the
// project folder. The application installs it at start-up.
class TFSMServices
{
public:
  virtual ~TFSMServices() = default;
  // 0 take the pins from a chosen file, 1 open the machine, 2 edit the
  // element's properties; -1 when the dialog was not confirmed.
  virtual int ChooseFsmAction() = 0;
  // The file dialog preset with the name: the chosen path, or the preset
  // when cancelled.
  virtual QString ChooseFsmFile(const QString& preset) = 0;
  virtual void OpenFsmWindow(const QString& path) = 0;
  // Compares the lists' lengths with the opened machine's pin counts.
  virtual void CheckFsmPinCounts(const QString& path, const QStringList& inputs, const QStringList& outputs) = 0;
  // The project folder with its trailing separator; empty without a project.
  virtual QString ProjectDir() const = 0;
};

TFSMServices* SetFSMServices(TFSMServices* services);
TFSMServices* FSMServices();

// A state machine placed in a scheme as one element: one pin per machine
// input and output. The record names the machine's file without folder; the
// machine itself is read only to take the pins and to write the element's
// lines for the translator.
class TFSM : public Entitys::TElement
{
public:
  explicit TFSM(Entitys::TEntityOwner* owner);
  ~TFSM() override;

  QString GetFileName() const { return m_fileName; }
  // The file in the project folder (the current folder without a project).
  QString GetFullFileName() const;
  void SetFileName(const QString& name);

  // Pin counts, names (when the setting says so) and width from the file's
  // head. A damaged head is reported ("Файл разрушен!!") and changes
  // nothing; a missing file changes only the name and the height.
  [[nodiscard]] bool LoadPinsFromFile(const QString& path);
  // Pin counts, size and names into the file's head, through a temporary
  // file; refused with a message when the file's pin counts differ from the
  // element's. A missing file stays missing.
  [[nodiscard]] bool SavePinsToFile(const QString& path);
  // The same on the bytes of the file at path, which the caller reads and
  // writes; SavePinsToBytes leaves bytes as they were when it refuses.
  [[nodiscard]] bool LoadPinsFromBytes(const QByteArray& bytes, const QString& path);
  [[nodiscard]] bool SavePinsToBytes(QByteArray& bytes, const QString& path);
  void ListPinConnections(QStringList& inputs, QStringList& outputs);

  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  // The header, the pins, then the machine's own lines; a machine that
  // cannot be read or is not valid adds an error to the translator's log.
  void WriteTranslatorText(QStringList& list) override;

  // The maker of the kind byte and the editor's pin reader, installed
  // wherever scheme files are read.
  static Entitys::TEntity* Make(Entitys::TEntityOwner* owner);
  static void InstallKind();

protected:
  void PictureKey(Entitys::TPictureKey& key) const override;
  void BuildPicture(Entitys::TPictureBuilder& builder) const override;

private:
  // bytes: the file's, or none for a missing file.
  [[nodiscard]] bool LoadPins(const QByteArray* bytes, const QString& path);

  QString m_fileName = QStringLiteral("fsm.fsm");  // without folder
};
