#pragma once

#include <QtGlobal>

// The byte layout of the entity records that scheme, symbol, autosave and
// clipboard files carry: a kind byte, then fixed zero-filled blocks with
// little-endian integers and short strings (a length byte and a fixed number
// of Windows-1251 characters). The file frame around them is
// scheme/SchemeFormat.h. Shared by the record readers and writers, the tests
// and the fuzz target.
namespace RecordFormat {

// Kind bytes: the first byte of every entity in a file.
enum Kind : quint8 {
  KindLink = 0,
  KindDriver = 1,
  KindElement = 3,          // the generic element, and the element part of every kind
  KindJunction = 4,         // nothing follows
  KindTimer = 5,
  KindVarDriver = 6,
  KindTrigger = 7,          // RS and D triggers
  KindDTrigger = 8,         // accepted by the clipboard reader only; never written
  KindCounter = 9,
  KindDecoder = 10,
  KindDRSTrigger = 11,
  KindD8Trigger = 12,
  KindD8RSCounter = 13,
  KindByteCompare = 14,
  KindXor = 15,             // accepted by the clipboard reader only; never written
  KindPredTimer = 16,
  KindSymbol = 17,
  KindCase = 18,
  KindReverCounter = 19,
  KindChain = 20,
  KindCase16 = 21,
  KindCaseMask = 22,
  KindCaseDiap = 23,
  KindCommutator = 24,
  KindFSM = 25,
  KindFilter = 26,
  KindGoto = 27,
};

// Capacity N of a short string takes N + 1 bytes.
constexpr int kNameCapacity = 80;

// Element record (232 bytes), after the element part's kind byte 3.
constexpr int kElementRecordSize = 232;
constexpr int kElemId = 0;
constexpr int kElemY = 4;
constexpr int kElemX = 8;
constexpr int kElemWidth = 12;
constexpr int kElemHeight = 16;
constexpr int kElemInCount = 20;
constexpr int kElemOutCount = 24;
constexpr int kElemMirrored = 29;
constexpr int kElemName = 30;    // string[80]
constexpr int kElemType = 111;   // string[80]
constexpr int kElemNumber = 192;
constexpr int kElemPitch = 196;

// Pin record (144 bytes, no kind byte), one per pin after the element record.
constexpr int kPinRecordSize = 144;
constexpr int kPinX = 4;
constexpr int kPinY = 8;
constexpr int kPinDirection = 12;
constexpr int kPinInverse = 13;
constexpr int kPinName = 20;     // string[80]

// Link record (240 bytes; 76 in files older than version 6).
constexpr int kLinkRecordSize = 240;
constexpr int kShortLinkRecordSize = 76;
constexpr int kShortLinkBelowVersion = 6;
constexpr int kLinkId = 0;
constexpr int kLinkStartX = 4;
constexpr int kLinkStartY = 8;
constexpr int kLinkEndX = 12;
constexpr int kLinkEndY = 16;
constexpr int kLinkName = 36;    // string[80]
constexpr int kLinkChain = 117;  // string[80]

// Driver record (144 bytes) of driver pins and connectors, after their
// element part; a 21-byte tail follows when the long-name flag is 1.
constexpr int kDriverRecordSize = 144;
constexpr int kDriverNameCapacity = 20;
constexpr int kDrvName = 4;          // string[20]
constexpr int kDrvDriver = 25;       // string[20]
constexpr int kDrvBit = 48;
constexpr int kDrvLongName = 52;
constexpr int kDrvComment = 56;      // string[50]
constexpr int kDrvCommentCapacity = 50;
constexpr int kDrvLabelColor = 108;
constexpr int kDriverTailSize = 21;  // string[20]: name characters 21 to 40
constexpr int kDriverNameMax = 40;

// Chain record (88 bytes, after kind byte 20).
constexpr int kChainRecordSize = 88;
constexpr int kChainName = 0;        // string[80]
constexpr int kChainNumber = 84;

// Extra data of the kinds.
constexpr int kDelaySize = 4;            // timers: int32 milliseconds
constexpr int kGotoBlockSize = 108;      // jump element's target block
constexpr int kGotoNameCapacity = 40;
constexpr int kGotoScheme = 0;           // string[40]
constexpr int kGotoElement = 41;         // string[40]
constexpr int kGotoToElement = 84;       // int32, non-zero = true

// CASE tables: header bytes and bytes per entry.
constexpr int kOptionsHeaderSize = 12;   // count, default, default again
constexpr int kOptionsEntrySize = 8;     // value, output
constexpr int kMaskHeaderSize = 4;       // count
constexpr int kMaskEntrySize = 12;       // value, mask, output
constexpr int kCaseEntriesPerLine = 20;  // groups per element-list line
constexpr int kMaskEntriesPerLine = 19;

// Limits of what a drawing holds. A damaged record beyond them is refused:
// it would make the pin layout and the pictures overflow.
constexpr int kMaxCoordinate = 1000000;  // scheme units, either sign
constexpr int kMaxExtent = 100000;       // element width and height
constexpr int kMaxPitch = 100;

// The smallest number of bytes an element part with p pins takes.
constexpr qint64 elementPartSize(qint64 pins) { return 1 + kElementRecordSize + pins * kPinRecordSize; }

}  // namespace RecordFormat
