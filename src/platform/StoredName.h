#pragma once

#include <QString>

// The one check of a name that a file keeps: the files hold text in
// Windows-1251 and each name in a place of a fixed number of characters, so
// a name with a character outside the code page, or longer than the
// shortest place it goes into, would come back from the file as another
// name. Every editor of such a name asks here where the name is typed.
namespace StoredName {

// No bound on the length: the name goes only into places without one.
inline constexpr int kUnbounded = -1;

// Why a file could not give name back as typed, or an empty string when it
// can: the first character Windows-1251 cannot hold, or more than capacity
// characters (unless capacity is kUnbounded).
QString Refusal(const QString& name, int capacity);

// Refusal, shown to the user in an error box; true when there is none.
bool Accept(const QString& name, int capacity);

}  // namespace StoredName
