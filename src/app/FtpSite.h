#pragma once

#include "platform/FtpClient.h"

#include <QString>

// Where the FTP commands connect and whom they log in as: the controller on
// the machine's network and the maker's update server, with the web site the
// messages point to.
namespace FtpSite {

// The configuration the program starts with (user "NUL": not set yet).
inline constexpr char16_t kDefaultCncName[] = u"IP62";
inline constexpr char16_t kDefaultCncHost[] = u"192.168.1.62";
inline constexpr char16_t kUnsetUser[] = u"NUL";
inline constexpr char16_t kEmptyPassword[] = u" ";  // one blank: no password

// The controller's own accounts: the first for the v3.x software (and every
// device that is not a v4.x CNC), with no password; the second for v4.x.
inline constexpr char16_t kCncUserV3[] = u"root";
inline constexpr char16_t kCncUserV4[] = u"plc";
inline constexpr char16_t kCncPasswordV4[] = u"tovel";
inline constexpr quint16 kCncPort = 21;

// The update server: one account for the releases, one for the test
// releases seen in the debug mode.
inline constexpr char16_t kUpdateHost[] = u"ftp.velkator.example";
inline constexpr char16_t kUpdateUser[] = u"velkator";
inline constexpr char16_t kUpdateDebugUser[] = u"velkator-test";
inline constexpr char16_t kUpdatePassword[] = u"Mabtex93";
inline constexpr quint16 kUpdatePort = 21;
inline constexpr char16_t kWebSite[] = u"www.velkator.example";

// The description of the newest release, and the most of it that is read.
inline constexpr char16_t kUpdateDescription[] = u"UpDateQV.ini";
inline constexpr qint64 kMaxDescriptionBytes = 64 * 1024;

// Where the transfers actually go and how long they wait: the constants
// above, aimed at a server on the loopback by tests only.
struct Targets {
  quint16 cncPort = kCncPort;
  QString updateHost = QString::fromUtf16(kUpdateHost);
  quint16 updatePort = kUpdatePort;
  FtpClient::Timeouts timeouts;
};

Targets& targets();

}  // namespace FtpSite
