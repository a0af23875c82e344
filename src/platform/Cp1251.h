#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Windows-1251 at the file edge: every text in memory is a QString; binary
// records, INI files, lists and logs hold Windows-1251 bytes. All 256 bytes
// round-trip; a character that Windows-1251 cannot hold becomes '?'.
namespace Cp1251 {

QString decode(QByteArrayView bytes);
QByteArray encode(const QString& text);
char encodeChar(QChar c);   // '?' when the character has no Windows-1251 byte
QChar decodeChar(char byte);

}  // namespace Cp1251
