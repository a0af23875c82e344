#pragma once

#include <QtGlobal>

// The byte layout of a state-machine file: a header, a signature block, a
// pin block, the pin names and the object records. Integers are 32-bit
// little-endian; short strings are a length byte and a fixed number of
// Windows-1251 characters. Shared by the document's reader and writer, the
// state-machine element (which reads and rewrites the head), the tests and
// the fuzz target.
namespace FSMFormat {

// Header, 52 bytes.
constexpr int kHeaderSize = 52;
constexpr int kHeaderName = 0;  // string[40]
constexpr int kHeaderNameCapacity = 40;
constexpr int kHeaderVersion = 44;
constexpr int kHeaderCount = 48;

// Signature block, 76 bytes.
constexpr int kBlockSize = 76;
constexpr int kBlockMagic = 0;
constexpr quint32 kMagic = 0x71190625;
constexpr int kBlockMaker = 4;  // "Marvesund" and a zero byte
constexpr int kBlockMinX = 36;  // clipboard only
constexpr int kBlockMinY = 40;

// Pin block, 100 bytes.
constexpr int kPinBlockSize = 100;
constexpr int kPinInputs = 84;
constexpr int kPinOutputs = 88;
constexpr int kPinHeight = 92;  // written by the state-machine element
constexpr int kPinWidth = 96;

// Where each block starts.
constexpr int kBlockAt = kHeaderSize;                  // 52
constexpr int kPinBlockAt = kBlockAt + kBlockSize;     // 128
constexpr int kNamesAt = kPinBlockAt + kPinBlockSize;  // 228

// Pin names: 80 characters (81 bytes) from version 8, 20 (21 bytes) before.
constexpr int kNameCapacity = 80;
constexpr int kOldNameCapacity = 20;
inline int NameCapacity(int version)
{
  return version >= 8 ? kNameCapacity : kOldNameCapacity;
}

// Versions: 8 is written; 7 to 9 are read; 3 to 6 are read as 7 after a
// notice; 2 is refused as too old; anything else is a damaged file.
constexpr int kVersion = 8;
constexpr int kOldestVersion = 2;
constexpr int kNewestVersion = 9;

// Object records after their kind byte.
constexpr int kTransitionSize = 88;
constexpr int kStateSize = 136;
constexpr int kLabelSize = 152;
// Every coordinate of an object lies within this of the origin, in a file
// and in a copy: far beyond any drawing, well inside what painting computes.
constexpr qint64 kMaxCoordinate = 1 << 20;

inline int RecordSize(quint8 kind)
{
  switch (kind) {
    case 0:
      return kTransitionSize;
    case 1:
      return kStateSize;
    case 2:
      return kLabelSize;
    case 3:
      return kTransitionSize;
    default:
      return -1;
  }
}

// State record.
constexpr int kStateFileNumber = 0;
constexpr int kStateX = 4;
constexpr int kStateY = 8;
constexpr int kStateName = 12;  // string[80]

// Transition record (and the reset transition's).
constexpr int kLinkFileNumber = 0;
constexpr int kLinkPoints = 4;   // X0, Y0, X1, Y1, X2, Y2, X3, Y3
constexpr int kLinkSource = 36;  // the source state's number, 0 for none
constexpr int kLinkTarget = 40;
constexpr int kLinkStraight = 44;  // one byte

// Label record.
constexpr int kLabelNumber = 0;
constexpr int kLabelX = 4;
constexpr int kLabelY = 8;
constexpr int kLabelAnchorX = 12;
constexpr int kLabelAnchorY = 16;
constexpr int kLabelPattern = 20;       // string[80]
constexpr int kLabelOwner = 104;        // the owner's file number, 0 for none
constexpr int kLabelOwnerIsLink = 108;  // one byte

}  // namespace FSMFormat
