#pragma once

#include <QString>

namespace Entitys {
class TElement;
}

// The state-machine element lives above the scheme documents; the editor
// places one and lets it read the pins of its file through this hook, which
// the element installs together with its kind.
namespace FsmPinReader {

using Reader = bool (*)(Entitys::TElement& element, const QString& path);
void Install(Reader reader);
// False when no reader is installed or the file was refused.
bool Read(Entitys::TElement& element, const QString& path);

}  // namespace FsmPinReader
