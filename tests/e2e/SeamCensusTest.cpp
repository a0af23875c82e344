// After the real start-up, every service interface and hook that a lower
// part of the program declares must be filled: an empty one is a command
// that silently does nothing for the user.
#include "support/ProgramFixture.h"

#include "app/AppSeams.h"
#include "app/MainTranslate.h"
#include "debugger/DebuggerLinks.h"
#include "dialogs/DialogServices.h"
#include "drivers/DriversServices.h"
#include "fsm/FSM.h"
#include "model/PropertyDialogs.h"
#include "model/RecordFormat.h"
#include "model/TranslatorServices.h"
#include "scheme/ChainNavigator.h"
#include "scheme/EditorHost.h"
#include "scheme/FmCase.h"
#include "scheme/SchemeDebugServices.h"
#include "scheme/SchemeKinds.h"
#include "scheme/SchemeWindow.h"
#include "scheme/Symbol.h"
#include "translator/TranslatorHost.h"

#include <QSet>

namespace {

// Seams that the work still to come fills; each entry goes when its part of
// the program lands.
const QSet<QString> kStillEmpty = {
};

// Adds nothing to the fixture, so the start-up under test is the one the fixture performs; the
// class only gives the test its suite name.
class SeamCensus : public testsupport::ProgramFixture
{
};

}  // namespace

// Works in two passes: first each seam is noted in a map as filled or not, then the map is judged
// with EXPECT checks, so a single run reports all the empty ones. A seam is checked only if it has
// a line here, so a newly declared one needs its own.
TEST_F(SeamCensus, StartUpFillsEverySeamButThoseOfWorkToCome)
{
  // The key is both the name shown on failure and the one looked up in kStillEmpty, so the
  // spelling must agree. A key used twice would keep only the later result and hide the earlier
  // one.
  QMap<QString, bool> filled;
  const FrameHooks& frame = frameHooks();
  // The conversion to bool asks only whether a hook is set; no hook is called, so nothing is
  // opened, packed or uploaded.
  filled[QStringLiteral("frameHooks.openProject")] = bool(frame.openProject);
  filled[QStringLiteral("frameHooks.closeProject")] = bool(frame.closeProject);
  filled[QStringLiteral("frameHooks.openScheme")] = bool(frame.openScheme);
  filled[QStringLiteral("frameHooks.openFsm")] = bool(frame.openFsm);
  filled[QStringLiteral("frameHooks.checkFsmPinCounts")] = bool(frame.checkFsmPinCounts);
  const TranslateHooks& translate = translateHooks();
  filled[QStringLiteral("translateHooks.checkProjectFilesExist")] = bool(translate.checkProjectFilesExist);
  filled[QStringLiteral("translateHooks.packProjectSources")] = bool(translate.packProjectSources);
  filled[QStringLiteral("translateHooks.appendSourcesArchive")] = bool(translate.appendSourcesArchive);
  filled[QStringLiteral("translateHooks.uploadDataFile")] = bool(translate.uploadDataFile);

  filled[QStringLiteral("TranslatorServices")] = Entitys::TranslatorServices() != nullptr;
  filled[QStringLiteral("PropertyDialogs")] = Entitys::PropertyDialogs() != nullptr;
  filled[QStringLiteral("DriversMainServices")] = DriversMainServices() != nullptr;
  filled[QStringLiteral("DriversDebugServices")] = DriversDebugServices() != nullptr;
  filled[QStringLiteral("MasterDriversInfo")] = MasterDriversInfo() != nullptr;
  filled[QStringLiteral("TranslatorHost")] = TranslatorHost() != nullptr;
  filled[QStringLiteral("DialogServices")] = DialogServices() != nullptr;
  filled[QStringLiteral("SchemeListProvider")] = SchemeListProvider() != nullptr;
  filled[QStringLiteral("SignalDirectionPrompt")] = SignalDirectionPrompt() != nullptr;
  filled[QStringLiteral("CaseWindowOpener")] = CaseWindowOpener() != nullptr;
  filled[QStringLiteral("ChainJoinPrompt")] = ChainJoinPrompt() != nullptr;
  filled[QStringLiteral("EditorHost")] = EditorHost() != nullptr;
  filled[QStringLiteral("ChainNavigator")] = ChainNavigator() != nullptr;
  filled[QStringLiteral("SymbolServices")] = SymbolServices() != nullptr;
  filled[QStringLiteral("FSMServices")] = FSMServices() != nullptr;
  filled[QStringLiteral("SchemeDebugServices")] = SchemeDebugServices() != nullptr;
  filled[QStringLiteral("CaseExportHost")] = CaseExportHost() != nullptr;
  // These two accessors yield an object rather than a pointer, so Exists() takes the place of the
  // null test.
  filled[QStringLiteral("TimingDiagram")] = TimingDiagram().Exists();
  filled[QStringLiteral("Signature")] = Signature().Exists();
  // The default link answers for a program without a frame.
  filled[QStringLiteral("DebuggerFrame")] = !DebuggerFrame().ProjectDir().isEmpty();

  // Every kind byte that names an entity makes one.
  for (int kind = 0; kind < 256; ++kind) {
    // The counter is an int and is narrowed only here: a quint8 would wrap from 255 to 0 and the
    // loop would never end. Bytes of other record kinds get no entry.
    if (SchemeKinds::Classify(quint8(kind), false) != SchemeKinds::RecordKind::Entity)
      continue;
    // The same false goes to Classify and Create, so both read the byte the same way.
    Entitys::TEntity* entity = SchemeKinds::Create(quint8(kind), false, nullptr);
    // Byte 12, if it names an entity, is entered as "SchemeKinds.12".
    filled[QStringLiteral("SchemeKinds.%1").arg(kind)] = entity != nullptr;
    // The test owns what Create returns; deleting null does nothing, so a failed creation still
    // reaches the report below.
    delete entity;
  }

  for (auto it = filled.cbegin(); it != filled.cend(); ++it) {
    // Without the trace a failure would show only it.value(), not which seam it belongs to.
    SCOPED_TRACE(it.key().toStdString());
    // Listed seams are checked too, for being empty, so the list cannot go on excusing a seam that
    // start-up now fills.
    if (kStillEmpty.contains(it.key()))
      EXPECT_FALSE(it.value()) << "filled now: take it off the list of seams still to come";
    else
      EXPECT_TRUE(it.value()) << "left empty by start-up";
  }
}
