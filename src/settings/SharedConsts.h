#pragma once

// The constants every module of the program shares: the default names of the
// list, data and table files, and the format of the failure report.
namespace SharedConsts {

inline constexpr char16_t DriverTypeFile[] = u"DriverType.txt";
inline constexpr char16_t DriverFile[] = u"Driver.txt";
inline constexpr char16_t SignalFile[] = u"Signal.txt";
inline constexpr char16_t CommentFile[] = u"Comment.txt";
inline constexpr char16_t ElementFile[] = u"Element.txt";
inline constexpr char16_t DataFile[] = u"qvca.dat";
inline constexpr char16_t ErrorLogFile[] = u"err.log";
inline constexpr char16_t LogicFile[] = u"qvca.txt";
inline constexpr char16_t ArchiverFile[] = u"7za.exe";
inline constexpr char16_t BitTableFile[] = u"bittblsv.btb";

// %1 is the source file's name, %2 the line of the guarded code.
inline constexpr char16_t FailureFormat[] = u"Ошибка в файле %1 стр. %2";

}  // namespace SharedConsts
