/*
 * Walks the elements of each scheme depth first and gathers the file names they use. One set of
 * seen names serves all schemes and both kinds of file.
 */
#include "translator/LinkedFiles.h"

#include "scheme/Scheme.h"
#include "scheme/Symbol.h"
#include "translator/SchemeWalk.h"

#include <QSet>

namespace {

void collect(const TScheme& scheme, QStringList& names, QSet<QString>& seen)
{
  for (const Entitys::TElement* element : scheme.ElementList()) {
    const QString fsm = SchemeWalk::StateMachineFile(element);
    if (!fsm.isEmpty() && !seen.contains(fsm)) {
      // The name is marked before the descent below; marking it afterwards would let symbols that
      // contain each other recurse without end.
      seen.insert(fsm);
      names << fsm;
    }
    const auto* symbol = dynamic_cast<const TSymbol*>(element);
    if (!symbol || symbol->GetFileName().isEmpty() || seen.contains(symbol->GetFileName()))
      continue;
    seen.insert(symbol->GetFileName());
    names << symbol->GetFileName();
    collect(symbol->Inner(), names, seen);
  }
}

}  // namespace

QStringList CollectLinkedFiles(const QStringList& schemePaths)
{
  QStringList names;
  QSet<QString> seen;
  for (const QString& path : schemePaths) {
    // A fresh scheme per path, so no elements carry over.
    TScheme scheme(nullptr);
    scheme.SetFileName(path);
    if (scheme.LoadFromFile() == TScheme::LoadResult::Loaded)
      collect(scheme, names, seen);
  }
  return names;
}
