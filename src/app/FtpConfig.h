#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One FTP configuration of a CNC: its display name, address and login.
struct FtpConfig {
  QString Name;
  QString Host;
  QString User;
  QString Password;
};

// The text of a configuration in the recent list of "Выбрать FTP": each
// field followed by ";", stored in the registry.
namespace FtpEntry {

// The items of an entry by the list's delimited-text rule: items end at ";"
// or at a blank or control character; blanks and control characters around
// an item are dropped; an item that begins with a double quote runs to the
// matching quote (a doubled quote inside stands for one); a ";" ending the
// text yields a last, empty item.
QStringList Split(const QString& text);

// The configuration of a valid entry: exactly five items, the first four
// being name, host, user and password.
std::optional<FtpConfig> Parse(const QString& text);

// The entry of a configuration. A field that the rule would cut (a blank,
// ";" or a quote inside) is quoted, so that every configuration the settings
// dialog takes reads back; a field of blanks only is written as it is and
// reads back empty (the one-blank password means none).
QString Compose(const FtpConfig& config);

// The submenu caption: name and host of a valid entry, the text before the
// first ";" of an invalid one (never its password); long captions keep
// their end.
QString Caption(const QString& text);

}  // namespace FtpEntry
