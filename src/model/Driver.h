#pragma once

#include "model/Entity.h"
#include "model/RecordFormat.h"

class QPainter;

namespace Entitys {

// A driver pin: one pin that binds a scheme net to a named signal of the
// project's drivers table. It keeps only the signal name: driver, bit and
// comment are looked up in the master table on every question, so a change
// in the table changes every pin of that name at once.
class TDriver : public TElement
{
public:
  explicit TDriver(TEntityOwner* owner);
  ~TDriver() override;

  // What the scheme file keeps of a signal name (the record's short name
  // and its tail) and of a driver's name: a longer one comes back cut.
  static constexpr int kStoredSignalName = RecordFormat::kDriverNameMax;

  int BitNumber = 0;   // as given by the dialog or a loader; the getter ignores it
  QString DriverName;  // likewise
  QString Comment;     // likewise

  virtual void SetBitNumber(int v);
  virtual void SetDriverName(const QString& v);
  // Bit number and driver name of the signal Name in the master table; 0
  // and empty when the table has no such signal.
  virtual int GetBitNumber() const;
  virtual QString GetDriverName() const;
  // The signal's comment in the master table (a connector: its connector
  // signal's comment).
  virtual QString GetComment() const;
  virtual void SetComment(const QString& v);
  // 0 input, 1 output; 2 when no driver of the table carries the name.
  int GetDirection() const;

  void SetMirrored(bool v) override;
  bool Edit() override;
  void LoadFromStream(RecordReader& in) override;
  void SaveToStream(RecordWriter& out) override;
  void WriteTranslatorText(QStringList& lines) override;
  void PaintTo(TCanvas* canvas) override;
  bool IsDriverPin() const override { return true; }
  int UndoKind() const override { return 3; }

protected:
  void PictureKey(TPictureKey& key) const override;
  void BuildPicture(TPictureBuilder& builder) const override;
  // The kind byte that starts the record in a file.
  virtual quint8 KindByte() const;
  // The stub of each pin, with its inversion circle, on a picture whose y
  // of the pin row is pinY relative to the element's Y.
  void PaintStubs(QPainter& p, int band, QColor pen) const;
  // The arrow's five points (screen and print share their x values).
  QPolygon ArrowPoints(int yc) const;
  bool ArrowOnLeft() const;
};

// A connector: a driver pin whose driver is always "var"; equal connector
// names join nets of different schemes. Numbered like an element.
class TVarDriver : public TDriver
{
public:
  explicit TVarDriver(TEntityOwner* owner);
  ~TVarDriver() override;

  QString ConnectorComment;  // as given by the connector dialog; the getter ignores it

  void SetBitNumber(int v) override;
  void SetDriverName(const QString& v) override;
  int GetBitNumber() const override;
  QString GetDriverName() const override;
  QString GetComment() const override;
  void SetComment(const QString& v) override;

  bool Edit() override;
  void WriteTranslatorText(QStringList& lines) override;
  void PaintTo(TCanvas* canvas) override;
  bool IsConnector() const override { return true; }
  int UndoKind() const override { return 4; }

protected:
  void PictureKey(TPictureKey& key) const override;
  void BuildPicture(TPictureBuilder& builder) const override;
  quint8 KindByte() const override;
};

}  // namespace Entitys
