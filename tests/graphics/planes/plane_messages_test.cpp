// The messages of the plane table, read from the real message box.
#include <windows.h>

#include <functional>

#include "tests/graphics/planes/planes_fixture.h"
#include "tests/support/box_answerer.h"

namespace {
// The error level is 1 only while a test of this fixture runs, and returns to 0 before the base
// teardown.
class PlaneMessages : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    g_errorLevel = 1;
  }
  void TearDown() override {
    g_errorLevel = 0;
    GraphicsTest::TearDown();
  }
  // Runs the call while a box is answered; the box's text.
  std::string Shown(const std::function<int32_t()>& call, int32_t expected_result) {
    // The answerer must exist before the call, because a message box blocks its caller until it is
    // closed. Join comes before the text is read, so that the answering has finished.
    BoxAnswerer answer("ERROR : Error", IDOK);
    EXPECT_EQ(call(), expected_result);
    answer.Join();
    EXPECT_TRUE(answer.answered());
    return answer.text();
  }
};

TEST_F(PlaneMessages, PagesOutOfRangeAndFailedCreations) {
  EXPECT_EQ(Shown([] { return Call(Builtin_vpage, 5000); }, 0),
            "SetViewPage : パラメータが範囲外です。");
  EXPECT_EQ(Shown([] { return Call(Builtin_apage, 1024); }, 0),
            "SetActivePage : パラメータが範囲外です。");
  EXPECT_EQ(Shown([] { return Call(Builtin_galloc, 4, 100, -100, 24); }, 0),
            "CreatePlane : 仮想画面の作成に失敗しました。");
  // The failed creation must leave the slot empty.
  EXPECT_EQ(GetPlane(4), nullptr);
}

TEST_F(PlaneMessages, AReportedTextIsNeverAFormat) {
  // The percent sequences must appear unchanged; used as a format, they would ask for arguments
  // that were never passed.
  EXPECT_EQ(Shown([] { return ReportMessage("File : 100%d%s%%.bmp"); }, 0),
            "File : 100%d%s%%.bmp");
}
}  // namespace
