// File Information: what the opened data document records about its files, on six tab pages
// (Basic Info., Batch Info., Batch text, Signature Info., File Comment, Calibration Correction),
// and the place where the user picks, with a check box beside each item, which items the printed
// page header carries and edits the header comment. OK stores the check boxes and the comment in
// the document's print parameters; Cancel discards them.
//
//   CFileInfoDlg dialog(nullptr);
//   dialog.SetHeaderItems(flags); dialog.SetComment(text); dialog.ShowDocument(doc);
//   if (dialog.DoModal() == IDOK) { dialog.GetHeaderItems(flags); dialog.GetComment(&text); }
//
// RunFileInformation does exactly that for a data window's "About Document" command.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "dialogs/PrintableDialog.h"
#include "platform/CString.h"
#include "ui/skin/Root.h"

namespace ost {

class CGDataDoc;
class CGSheet;

inline constexpr int DLG_FILE_INFO = 220;
inline constexpr unsigned kCmdAboutDocument = 30571;
inline constexpr int kFileInfoItemCount = 72;   // the header-item flag bytes
inline constexpr int kFileInfoShownItems = 68;  // bytes 68-71 are no items
inline constexpr int kFileInfoCommentUnits = 128;

// Tab pages.
inline constexpr int kFileInfoBasicPageId = 1025;
inline constexpr int kFileInfoBatchPageId = 1026;
inline constexpr int kFileInfoBatchTextPageId = 1027;
inline constexpr int kFileInfoSignaturePageId = 1028;
inline constexpr int kFileInfoCommentPageId = 1029;
inline constexpr int kFileInfoCalibrationPageId = 1030;
// The header comment field of the Basic Info. page.
inline constexpr int kFileInfoCommentFieldId = 1091;
// The optional rows of the Basic Info. page, one a row flag.
inline constexpr int kFileInfoFirstOptionalRowId = 1031;
inline constexpr int kFileInfoOptionalRowCount = 11;
// The check box of a value label's row: value id = check box id + 25 on the Basic Info. page.
inline constexpr int kFileInfoBasicValueOffset = 25;
inline constexpr int kFileInfoOkId = 1320;
inline constexpr int kFileInfoCancelId = 1321;

// The check box that shows header-item byte `byte` (0-67); 0 for a byte without one.
int FileInfoCheckBoxId(int byte);

// The order of the row flags.
enum EFileInfoRow {
  kRowProcessType,
  kRowMathCh,
  kRowExtCh,
  kRowCommCh,
  kRowCtrlCh,
  kRowTriggerTime,
  kRowTriggerNo,
  kRowInternalData,
  kRowCalibrated,
  kRowStartedBy,
  kRowStoppedBy,
};

// The names of the calibration-corrected channels, as the Basic Info. page lists them: in index
// order up to the first channel without a state (-1), those with a state above 0; eleven a line,
// two lines at most, "..." after the 22nd when more follow; "None" without any.
CString FileInfoCalibratedList(const CGDataDoc& doc);

class CGFileInfoRoot : public CGSkRoot {
  CG_CLASS(CGFileInfoRoot, CGSkRoot)

 public:
  explicit CGFileInfoRoot(CGCore* parent);
  ~CGFileInfoRoot() override;

  // The frame, the six pages with their items, the OK and Cancel buttons.
  void Build() override;
  void Layout() override;
  int SetFontSize(int size) override;
  int GetFontSize() const { return fontSize_; }

  // Fills the view once: the flags, the pages in order, the pages' and rows' states, then the
  // layout and a redraw.
  void ShowDocument(CGDataDoc& doc);
  // The flags from the document's content; a view is filled once.
  void EvaluateDocument(CGDataDoc& doc);
  void ShowRows();
  void FillBasicInfo(CGDataDoc& doc);
  void FillBatchInfo(CGDataDoc& doc);
  void FillBatchText(CGDataDoc& doc);
  void FillSignatureInfo(CGDataDoc& doc);
  void FillFileComment(CGDataDoc& doc);
  // The column groups of the channels with a calibration correction; nothing unless the page is
  // shown.
  void FillCalibration(CGDataDoc& doc);
  CGSheet* GetCalibrationSheet() const;
  // The table as tab-separated lines: three title lines, then the 12 rows, each ended by CR LF.
  CString GetCalibrationCopyText() const;
  // The text on the clipboard; a failed step shows its error box.
  void CopyCalibrationTable();

  void SetHeaderItems(const uint8_t* flags);
  void GetHeaderItems(uint8_t* flags) const;

  bool GetBatchFlag() const { return batch_; }
  bool GetSignatureFlag() const { return signature_; }
  bool GetFileCommentFlag() const { return fileComment_; }
  bool GetCalibrationFlag() const { return calibration_; }
  bool GetRowFlag(int row) const { return rows_[static_cast<size_t>(row)]; }

  CGPrimitive* Widget(int id) const;
  // The size of the back buffer made at the first paint; 0 x 0 before.
  SIZE GetBufferSize() const { return bufferSize_; }

  // Printing: the calibration table alone, two table pages a sheet when two fit on the paper,
  // each sheet numbered "n/N" at its top right.
  void Print(CDC* dc, CPrintInfo* info) override;
  void PrintContents(CDC* dc, CPrintInfo* info) override;
  void ScalePrintLayoutAll(int scale) override;
  // A print job ends with nothing to restore.
  void EndPrint() override {}
  bool IsTwoUp() const { return twoUp_; }

 protected:
  // The back buffer is 1770 x 930 whatever the window's size, so that the Large layout fits.
  bool CreateBackBuffer(CDC* paintDC, SIZE size) override;

 private:
  void BuildBasicInfoPage(CGPrimitive* page);
  void BuildBatchPages(CGPrimitive* batchPage, CGPrimitive* textPage);
  void BuildSignaturePage(CGPrimitive* page);
  void BuildFileCommentPage(CGPrimitive* page);
  void BuildCalibrationPage(CGPrimitive* page);
  void LayoutBasicInfoPage(bool normal);
  void LayoutOtherPages(bool normal);
  void LayoutCalibrationPage(bool normal);

  int fontSize_;
  bool batch_ = false;
  bool signature_ = false;
  bool fileComment_ = false;
  std::array<bool, kFileInfoOptionalRowCount> rows_{};
  bool calibration_ = false;
  CGPrimitive* frame_ = nullptr;
  CGPrimitive* pages_ = nullptr;
  CGPrimitive* buttonBar_ = nullptr;
  std::vector<std::pair<CGPrimitive*, RECT>> normalGeometry_;
  SIZE bufferSize_{0, 0};
  bool twoUp_ = false;
};

class CFileInfoDlg : public CPrintableDialog {
 public:
  explicit CFileInfoDlg(HWND parent);
  ~CFileInfoDlg() override;

  void SetHeaderItems(const uint8_t* flags);
  void GetHeaderItems(uint8_t* flags) const;
  // At most 128 characters are kept.
  void SetComment(const CString& text);
  void GetComment(CString* text) const;
  // Fills the view once, before DoModal.
  void ShowDocument(CGDataDoc& doc);

  CGFileInfoRoot* GetInfoRoot() const { return root_; }

 protected:
  bool OnInitDialog() override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;

 private:
  CGFileInfoRoot* root_;
  bool switchedMode_ = false;
};

// The data window's "About Document": the dialog over the document's header-item flags and
// comment; on OK both go back into the print parameters and the document is modified. Answers
// the dialog's result.
int RunFileInformation(CGDataDoc& doc);
// Tests make the dialog themselves (a scripted one); null restores the plain dialog.
using FileInfoDialogFactory = std::function<std::unique_ptr<CFileInfoDlg>()>;
void SetFileInfoDialogFactory(FileInfoDialogFactory factory);

}  // namespace ost
