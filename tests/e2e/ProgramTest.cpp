// The program as users run it, driven by keys and clicks through the frame.
#include "support/ProgramFixture.h"

#include "app/Main.h"
#include "app/Project.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"

#include <QTreeWidget>

namespace {

class UserSession : public testsupport::ProgramFixture
{
};

}  // namespace

TEST_F(UserSession, OpensTheSampleProjectAndASchemeFromTheManager)
{
  EXPECT_EQ(frame().FileListBox->topLevelItemCount() > 0, true);
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  EXPECT_GT(child->Scheme->ElementCount(), 0);
}
