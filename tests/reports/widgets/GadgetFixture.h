// What the report gadget tests share: the placeholder skin with the report gadgets' style values
// and mark texts, a skinned root that builds what a test asks for and prints its children at
// the print scale, and the golden images of tests/reports/widgets/golden (reviewed once by eye;
// OST_WRITE_GOLDEN=1 writes them).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "reports/widgets/ReportSheetGadgets.h"
#include "reports/widgets/ReportWidgetSkins.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/Root.h"
#include "ui/skin/Root.h"
#include "ui/skin/SkinStyles.h"

namespace ost::test {

class ReportGadgetTest : public SkinTest {
 protected:
  void TearDown() override {
    ResetReportWidgetSkins();
    SkinTest::TearDown();
  }
  void ApplyStyle(CGSkinStyleKind kind) {
    CGApplySkinStyle(kind);
    ApplyReportWidgetSkins(kind);
    const CString marks[] = {u"Er", u"Ov", u"Pw", u"Cg", u"Bo"};
    CGReportSChannel::SetStatusMarkTexts(marks, 5);
    CGReportSStatus::SetStatusMarkTexts(marks, 5);
  }
};

// A root of its own that builds what the test asks for.
class GadgetRoot : public CGSkRoot {
 public:
  GadgetRoot(CGCore* parent, std::function<void(GadgetRoot*)> build)
      : CGSkRoot(parent, 1, CG_STATE_ACTIVE, nullptr, 0), build_(std::move(build)) {}
  void Build() override { build_(this); }
  // Every sheet on paper at the print scale times its screen rectangle.
  void Print(CDC* dc, CPrintInfo* info) override {
    CGSkRoot::Print(dc, info);
    const int k = CGGetPrintScale();
    SetPrintRect(CGRect64(0, 0, GetWidth() * k, GetHeight() * k));
    for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
      if (auto* e = CGCast<CGPrimitive>(c)) {
        e->ScalePrintRect(k);
        e->ScalePrintLayoutAll(k);
      }
    }
  }
  void ScalePrintLayout(int k) override {}

 private:
  std::function<void(GadgetRoot*)> build_;
};

inline void ExpectGolden(const std::string& actual, const std::string& name, long tolerance = 60) {
  const std::string golden = SourceDir() + "/tests/reports/widgets/golden/" + name + ".png";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const long differing = DifferingPixels(golden, actual, 5);
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, tolerance) << name << ": " << differing << " pixels differ from the golden image";
}

}  // namespace ost::test
