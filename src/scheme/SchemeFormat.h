#pragma once

#include "model/RecordFormat.h"

#include <QtGlobal>

// The frame of scheme (".qvs", ".sch"), symbol (".qvy"), autosave (".qvt")
// and clipboard ("clip.brd") files: a 52-byte header, a 76-byte signature
// block, then one record per entity (model/RecordFormat.h) and, in scheme
// files, one per chain. Shared by the reader, the writer, the tests and the
// fuzz target.
namespace SchemeFormat {

// Header, 52 bytes at offset 0.
constexpr int kHeaderSize = 52;
constexpr int kHeaderNameCapacity = 40;  // length byte at 0, characters at 1..40
constexpr int kHeaderVersion = 44;
constexpr int kHeaderCount = 48;

// Signature block, 76 bytes at offset 52 (offsets within the block).
constexpr int kBlockOffset = kHeaderSize;
constexpr int kBlockSize = 76;
constexpr quint32 kMagic = 0x71190625;
constexpr int kBlockMagic = 0;
constexpr int kBlockSignature = 4;       // "Marvesund" and a zero byte
constexpr char kSignature[] = "Marvesund";
constexpr int kBlockClipMinX = 36;       // clipboard file only
constexpr int kBlockClipMinY = 40;

constexpr int kRecordsOffset = kHeaderSize + kBlockSize;  // 128

// Versions.
constexpr int kRefusedOldVersion = 2;    // "Предыдущие версии файлов не поддерживаются"
constexpr int kMinVersion = 3;
constexpr int kMaxVersion = 8;
constexpr int kFirstChainRecordVersion = 7;  // older files rebuild chains from connectivity
constexpr int kSchemeVersion = 7;            // written for schemes, autosave and clipboard
constexpr int kSymbolVersion = 6;

// Every record takes at least its kind byte, so a count larger than the bytes
// after the block cannot be right.
constexpr qint64 kMinRecordSize = 1;

// An element's box is no longer on either side than the sheet of the
// settings, and than this (units: the default sheet's width) when that sheet
// is smaller.
constexpr int kMinBoxLimit = 2200;

constexpr char kClipboardName[] = "clipboard";
constexpr char kClipboardFile[] = "clip.brd";
constexpr char kAutosaveSuffix[] = "qvt";

}  // namespace SchemeFormat
