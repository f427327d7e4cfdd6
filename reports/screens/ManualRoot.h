// CGRMVManualRoot: the screen of a manual-sample file (.tmn, .kam): the serial-number line
// above one sheet of a date-and-time column and one column per channel, a row per sample. It
// prints with the inch layout; the runner prints it through PrintWithParam and
// PrintContentsWithParam, which first label the channels by the job's channel-name mode.
#pragma once

#include "reports/screens/RMVRoot.h"

namespace ost {

class CGRMVManualDocument;
class CGSheet;
class SZezaDurarParam;

inline constexpr int kRMVManualDateTimeId = 1025;

class CGRMVManualRoot : public CGRMVRoot {
  CG_CLASS(CGRMVManualRoot, CGRMVRoot)

 public:
  CGRMVManualRoot(CGRMVManualDocument* document, int id, uint32_t state, HWND host, IRootHostView* view, int flag);
  ~CGRMVManualRoot() override;

  void BuildScreen() override;
  void SetChannelNameMode(int mode) override;
  void BuildTextTable() override;
  void ApplyTexts() override;
  void ApplyFontSizes() override;
  void Layout() override;
  void OnNotify(int code, void* data) override;

  // 0 without a sheet, else the sheet's pages.
  int GetPageCount(CDC* dc) override;
  void Print(CDC* dc, CPrintInfo* info) override;
  // The runner's entries: the job's channel-name mode, then Print and PrintContents.
  virtual void PrintWithParam(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings);
  virtual void PrintContentsWithParam(CDC* dc, CPrintInfo* info, void* unused, const SZezaDurarParam& settings);

  CGRMVManualDocument* GetDocument() const { return document_; }
  CGSheet* GetSheet() const;
  int GetChannelNameMode() const { return mode_; }

 private:
  void RefreshSheet(CGCore* sender);
  void UpdateHeaderLabels();
  void SetColumnName(CGCore* column, int channel, int mode);

  CGRMVManualDocument* document_;
  int mode_ = 0;
};

CGRMVManualRoot* CreateRMVManualRoot(CGRMVManualDocument* document, int id, uint32_t state, HWND host,
                                     IRootHostView* view, int flag);

}  // namespace ost
