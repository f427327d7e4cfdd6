// The viewer's Printout Setup, Print Setup and Comment Print Settings dialogs.
#include "app/shell/ViewerPrintDialogs.h"

#include <memory>

#include "app/shell/FrameHelpers.h"
#include "dialogs/PrintSettingDlg.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "superimposed/DualDoc.h"

namespace ost {
namespace {

// A superimposed display: its first source's data and zone, its whole range and cursors.
class CDualDocPrintSource : public IPrintSettingSource {
 public:
  CDualDocPrintSource(CGDualDoc& dual, CGDataDoc& first) : dual_(dual), first_(first) {}
  bool IsDataFile() const override { return false; }
  TIME_ZONE_INFORMATION GetTimeZone() const override { return first_.GetTimeZone(); }
  void GetDataRange(int64_t& start, int64_t& end) const override { first_.GetDataRange(start, end); }
  void GetAllRange(int64_t& start, int64_t& end) const override {
    SPreciseTime s, e;
    dual_.GetWholeRange(s, e);
    start = s.seconds;
    end = e.seconds;
  }
  void GetCursorRange(int64_t& a, int64_t& b) const override {
    a = dual_.GetCursorA().seconds;
    b = dual_.GetCursorB().seconds;
  }

 private:
  CGDualDoc& dual_;
  CDataDocPrintSource first_;
};

class CViewerPrintSettingDialog : public IPrintSettingDialog {
 public:
  explicit CViewerPrintSettingDialog(HWND owner)
      : source_(MakeActivePrintSettingSource()), dialog_(std::make_unique<CPrintSettingDlg>(owner, source_.get())) {}
  void SetPrintParam(SPrintParam* param) override { dialog_->SetPrintParam(param); }
  int DoModal() override { return dialog_->DoModal(); }
  void StorePrintParam() override { dialog_->StorePrintParam(); }

 private:
  std::unique_ptr<IPrintSettingSource> source_;
  std::unique_ptr<CPrintSettingDlg> dialog_;
};

}  // namespace

std::unique_ptr<IPrintSettingSource> MakeActivePrintSettingSource() {
  CGCommonDoc* active = GetDataDocApplication().GetActiveDocument();
  if (auto* data = dynamic_cast<CGDataDoc*>(active)) return std::make_unique<CDataDocPrintSource>(*data);
  if (auto* dual = dynamic_cast<CGDualDoc*>(active))
    if (CGDataDoc* first = dual->GetFirstSourceDoc()) return std::make_unique<CDualDocPrintSource>(*dual, *first);
  return nullptr;
}

void InstallPrintSettingDialog() {
  SetPrintSettingDialogMaker(
      [](HWND owner) -> std::unique_ptr<IPrintSettingDialog> { return std::make_unique<CViewerPrintSettingDialog>(owner); });
}

}  // namespace ost
