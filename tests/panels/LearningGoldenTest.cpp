// The learning-model window and the AI analysis screen as drawn, compared with golden images
// looked at once when they were made (tests/panels/golden/<name>.png, written instead with
// OST_WRITE_GOLDEN set): the learning window on a document with one period, in the Light and
// Dark styles; the analysis screen with a few rows of every status, Light and Dark.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "model/analysis/AnalysisEngine.h"
#include "model/analysis/DataDocAnalysisData.h"
#include "model/analysis/DocumentAnalysis.h"
#include "panels/AIanalyzeDlg.h"
#include "panels/LearningModelDialog.h"
#include "reports/widgets/StyleDistribution.h"
#include "tests/panels/PanelsFixture.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/support/screen/fixture/ScreenGolden.h"
#include "ui/dialog/Dialog.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/TextEntry.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// The name carries the style suffix, so a style has an image of its own, such as
// learning_model_dark.png beside learning_model_light.png.
void ExpectGolden(const test::TestScreen& screen, const std::string& name) {
  test::ExpectScreenGoldenIn("tests/panels/golden", screen, name, 50);
}

// Answers with the fixture's one document and one analysis, whichever document is asked about.
// Both pointers are borrowed and stay null until SetUp fills them.
class CHost : public ILearningModelHost {
 public:
  CGDataDoc* GetActiveDataDoc() const override { return active; }
  CDocumentAnalysis* GetAnalysis(CGDataDoc&) override { return analysis; }
  CGDataDoc* active = nullptr;
  CDocumentAnalysis* analysis = nullptr;
};

// The member order matters: the analysis is built on data_, engine_ and work_, and members are
// destroyed in reverse order, so the analysis goes before the things it was given.
class LearningGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::UsePinnedFonts());
    SetDataDocApplication(&app_);
    ASSERT_TRUE(doc_.ok);
    ASSERT_TRUE(work_.Create());
    data_ = std::make_unique<CDataDocAnalysisData>(doc_.doc);
    analysis_ = std::make_unique<CDocumentAnalysis>(*data_, engine_, work_);
    app_.top = &doc_.doc;
    host_.active = &doc_.doc;
    host_.analysis = analysis_.get();
  }
  void TearDown() override {
    // The application pointer and the styles outlive a test, while app_ dies with the fixture. The
    // pointer is therefore cleared and Light put back, or the next test would start in Dark.
    SetDataDocApplication(nullptr);
    CGApplySkinStyle(CGSkinStyleKind::light);
    ApplySheetWidgetStyle(GetSheetWidgetStyle(CGSkinStyleKind::light));
  }
  // 600 samples leave room for the cursor range 100 to 349 that the first test puts into its
  // period.
  static test::SScriptedFileShape Shape() {
    test::SScriptedFileShape shape;
    shape.dataCount = 600;
    shape.storageTypes = {2, 2};
    return shape;
  }
  void Style(CGSkinStyleKind style) {
    CGApplySkinStyle(style);
    ApplySheetWidgetStyle(GetSheetWidgetStyle(style));
  }

  test::CTopApplication app_;
  test::COpenedDoc doc_{Shape()};
  CAnalysisWorkFolder work_;
  // Neither test starts a run, so a path without a program is enough.
  CAnalysisEngineProgram engine_{"/nonexistent/engine"};
  std::unique_ptr<CDataDocAnalysisData> data_;
  std::unique_ptr<CDocumentAnalysis> analysis_;
  CHost host_;
};

TEST_F(LearningGolden, TheLearningWindowMatchesItsReviewedImages) {
  for (const auto& [style, suffix] : {std::pair{CGSkinStyleKind::light, "light"}, {CGSkinStyleKind::dark, "dark"}}) {
    Style(style);
    test::TestScreen screen({.client = kLearningNormalSize, .screen = {1280, 800}});
    CDialog::ApplyBaseFontSize(nullptr);
    auto* root = new CGCreateLearningModelExRoot(CGRootMaster::GetInstance(), nullptr, &host_);
    root->Build();
    CDialog::ApplyBaseFontSize(root);
    SCursorParam& cursors = doc_.doc.GetDisplayParams().GetCursorParam();
    // The cursors are set before the document is bound, because binding fills the first period
    // from them. Both ends count, so this period holds 349 - 100 + 1 = 250 samples.
    cursors.SetCursorA(100);
    cursors.SetCursorB(349);
    root->BindDocument(&doc_.doc);
    CGCast<CGTextEdit>(root->Control(kLmModelNameId))->SetEditText(CString(u"pump-1"));
    screen.Host(root);
    // The size is given before the layout, which needs it to place the controls, and the repaint
    // is asked for last so that the image shows the finished layout.
    root->SetPosSize(0, 0, kLearningNormalSize.cx, kLearningNormalSize.cy);
    root->LayoutAll();
    root->SetRepaintPending();
    screen.Invalidate();
    ExpectGolden(screen, std::string("learning_model_") + suffix);
  }
}

TEST_F(LearningGolden, TheAnalysisScreenMatchesItsReviewedImages) {
  const int states[] = {kAnalysisShown,       kAnalysisNoModelName,    kAnalysisGroupChanged, kAnalysisLinkAdded,
                        kAnalysisNoModelFile, kAnalysisTooFewChannels, kAnalysisToEvaluate};
  // One row per entry of states. The bound is written out, so a state added to the array needs it
  // raised too. Even rows get the model name line-3 and odd rows pump.
  for (int r = 0; r < 7; ++r) {
    analysis_->SetResultModel(r, CString(r % 2 ? u"pump" : u"line-3"));
    analysis_->SetResultState(r, states[r]);
  }
  for (const auto& [style, suffix] : {std::pair{CGSkinStyleKind::light, "light"}, {CGSkinStyleKind::dark, "dark"}}) {
    Style(style);
    test::TestScreen screen({.client = kAiExtent, .screen = {1280, 800}});
    CDialog::ApplyBaseFontSize(nullptr);
    auto* root = new CGAIanalyzeRoot(CGRootMaster::GetInstance(), doc_.doc, *analysis_);
    root->Build();
    // The rows are read from the analysis into controls that Build has made, so the call follows
    // Build. The results were stored before the loop, and both styles draw the same ones.
    root->LoadRows();
    CDialog::ApplyBaseFontSize(root);
    screen.Host(root);
    root->SetPosSize(0, 0, kAiExtent.cx, kAiExtent.cy);
    root->LayoutAll();
    root->SetRepaintPending();
    screen.Invalidate();
    ExpectGolden(screen, std::string("ai_analyzer_") + suffix);
  }
}

}  // namespace
}  // namespace ost
