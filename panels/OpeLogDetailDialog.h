// "Detailed Info." (dialog 564): the modal window that the operation-log list opens for one
// entry. Its root, CGOpeLogDetailInfoRoot, shows a summary of the entry (absolute time in the
// document's zone, operation, batch when it has one, kind, user; each a label, a tab and the
// value), the entry's detail lines in a scroll area, OK and, for the entries that record a
// settings change with a comparison, "Diff Display", which starts the configurator's comparison.
//
// Sizes follow the texts: 700 wide (750 + 50 for a Russian thread locale; twice both Large); the
// detail area as high as its text within 80..300 (160..600 Large), scrolling when the text is
// taller. The window is centred on the main frame and titled "Detailed Info.-No.%08d" with the
// entry's log number (the bare "Detailed Info." for a negative number). UI thread only.
#pragma once

#include <memory>

#include "screens/ListScreenLog.h"
#include "ui/dialog/Dialog.h"
#include "ui/framework/Scroll.h"
#include "ui/skin/Root.h"

namespace ost {

class CGDataDoc;
class CGGenericLog;
class CGOpeMultilineLabel;

inline constexpr int kOpeLogSummaryLabelId = 1025;
inline constexpr int kOpeLogDetailLabelId = 1026;
inline constexpr int kOpeLogDetailScrollId = 1027;
inline constexpr int kOpeLogDetailTemplate = 564;
inline constexpr unsigned kOpeLogDetailTitleText = 2102;  // "Detailed Info."
inline constexpr unsigned kOpeLogDiffDisplayText = 10230;  // "Diff Display"

// The detail code of the calibration-correction entries, whose lines are rewritten, and of the
// settings changes that offer the comparison.
uint32_t CalibrationDetailCode();
uint32_t SettingsComparisonDetailCode();

// One detail line of a calibration-correction entry as shown: the "Mode" line is never shown
// and decides for the rest of the entry (a mode other than 3 sets `linearizer`); while it is
// set, the sensor correction factor line goes and "Uncorrected value" and "Inst correction
// factor" read "Linearizer input" and "Linearizer output". An empty text stays empty.
void RewriteCalibrationDetailLine(CString& text, bool& linearizer);

// Whether the configuration program of the document's recorder family is installed: the secured
// KT-Adv. families (0x0A, 0x0B) ask for program 1, the KT-P families (0x07, 0x08) for program
// 0, the secured TQ, TN and TV families (0x11-0x14, 0x16) for program 2; any other, or no
// document, none.
bool IsConfigToolAvailable(const CGDataDoc* doc);
// The configurator kind that compares the document's settings files (0, 1 or 2); -1 for none.
int ConfigToolKind(const CGDataDoc* doc);

class CGOpeLogDetailInfoRoot : public CGSkRoot {
  CG_CLASS(CGOpeLogDetailInfoRoot, CGSkRoot)

 public:
  // Neither the document nor the entry is owned; the document may be null.
  CGOpeLogDetailInfoRoot(CGCore* parent, HWND host, CGDataDoc* doc, const CGGenericLog* entry);

  // The whole view; the root's size follows its texts.
  void Build() override;
  void Draw(CDC* dc) override;

  // The lines of the summary: "label\tvalue" joined by line feeds.
  CString BuildSummaryText() const;
  // The detail lines' texts (calibration lines rewritten) joined by line feeds, empty ones left
  // out.
  CString BuildDetailText() const;
  // The height the text needs at the text width in the UI font and the line height.
  int MeasureTextHeight(const CString& text) const;
  // The button row: "Diff Display" (with the comparison) above OK.
  void CreateButtons(CGPrimitive* group);

  // "Diff Display": the document's settings comparison for the entry.
  void OnDiffDisplayClicked();

  CGDataDoc* GetDocument() const { return doc_; }
  const CGGenericLog* GetEntry() const { return entry_; }
  int GetDetailHeight() const { return detailHeight_; }
  int GetDetailAreaHeight() const { return areaHeight_; }
  int GetSeparatorPosition() const { return separator_; }
  bool HasDiffButton() const { return diff_ != 0; }
  CGPrimitive* GetDiffButton() const { return diffButton_; }
  CGPrimitive* GetOkButton() const { return okButton_; }
  CGScrollManager* GetDetailScrollManager() const { return detailManager_; }

 private:
  int TextWidth() const;

  CGDataDoc* doc_;
  const CGGenericLog* entry_;
  int detailHeight_ = 0;
  int areaHeight_ = 0;
  int separator_ = 0;
  int diff_ = 0;
  CGPrimitive* diffButton_ = nullptr;
  CGPrimitive* okButton_ = nullptr;
  CGScrollManager* detailManager_ = nullptr;
};

// Allocates and builds the root; null when memory runs out.
CGOpeLogDetailInfoRoot* CreateOpeLogDetailInfoRoot(CGCore* parent, HWND host, CGDataDoc* doc,
                                                   const CGGenericLog* entry);

class COpeLogDetailInfoDlg : public CDialog {
 public:
  // `parent` is the main frame: the window is centred on it.
  COpeLogDetailInfoDlg(CGDataDoc* doc, const CGGenericLog* entry, HWND parent);
  ~COpeLogDetailInfoDlg() override;

  CGOpeLogDetailInfoRoot* GetDetailRoot() const { return root_.get(); }
  // "Detailed Info." and "-No.%08d" of a log number that is not negative.
  static CString TitleFor(int logNumber);

 protected:
  bool OnInitDialog() override;
  // Keys other than Enter and Escape scroll the root.
  bool TakesKey(uint32_t key) const override;

 private:
  CGDataDoc* doc_;
  const CGGenericLog* entry_;
  std::unique_ptr<CGOpeLogDetailInfoRoot> root_;
};

// What the viewer installs for the list screens' "Display" buttons (SetLogDetailDialog).
class COpeLogDetailRunner : public ILogDetailDialog {
 public:
  explicit COpeLogDetailRunner(HWND mainFrame = nullptr) : mainFrame_(mainFrame) {}
  void SetMainFrame(HWND mainFrame) { mainFrame_ = mainFrame; }
  void Run(CGDataDoc* doc, const CGGenericLog& entry) override;

 private:
  HWND mainFrame_;
};

}  // namespace ost
