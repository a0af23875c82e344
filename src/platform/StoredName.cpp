#include "platform/StoredName.h"

#include "platform/Cp1251.h"
#include "platform/Ui.h"

namespace StoredName {

QString Refusal(const QString& name, int capacity)
{
  // Whole characters, so that a character outside the basic plane is
  // named as the user sees it and not as half of a pair.
  for (qsizetype i = 0; i < name.size(); ++i) {
    const bool pair = name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
    const QString character = name.mid(i, pair ? 2 : 1);
    if (pair || (Cp1251::encodeChar(name.at(i)) == '?' && name.at(i) != u'?'))
      return QStringLiteral(
                 "Имя не может содержать знак \"%1\": файлы хранят имена в кодировке Windows-1251, "
                 "в которой его нет.")
          .arg(character);
  }
  if (capacity != kUnbounded && name.size() > capacity)
    return QStringLiteral("Имя не может быть длиннее %1 символов: в файле для него больше нет места.").arg(capacity);
  return QString();
}

bool Accept(const QString& name, int capacity)
{
  const QString refusal = Refusal(name, capacity);
  if (refusal.isEmpty())
    return true;
  Ui::messageDlg(refusal, Ui::MsgType::Error, Ui::Ok);
  return false;
}

}  // namespace StoredName
