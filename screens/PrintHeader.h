// CGPrintHeader: the block of text about the data file at the top of every printed page. It
// lists rows of a label, a colon and a value: the file name and message, a two-column table of
// file information, the calibration-corrected channels, the batch data, the text fields, the
// electronic signatures, the file comments, for the roots that print display groups the printed
// group and time range, and last the print comment. The print parameters' 72 header-item flags
// choose the rows; the header is exactly as high as its rows, or as the comment boxes printed at
// its right when those are higher.
//
// The header reads the document once per call into SPrintHeaderFacts; the rows follow from the
// facts and the flags alone (CollectPrintHeaderRows, CountPrintHeaderRows), so the row layout
// can be judged without a loaded file.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CString.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGDataDoc;
class CGFont;

// Header-item flags of the print parameters (their indexes).
inline constexpr int kHeaderFileName = 0;
inline constexpr int kHeaderFileMessage = 4;
inline constexpr int kHeaderCalibration = 23;
inline constexpr int kHeaderComment = 24;
inline constexpr int kHeaderBatchNumber = 25;
inline constexpr int kHeaderLotNumber = 26;
inline constexpr int kHeaderBatchComment1 = 27;
inline constexpr int kHeaderTextField1 = 30;
inline constexpr int kHeaderSignature1 = 54;
inline constexpr int kHeaderSignatureComment1 = 57;
inline constexpr int kHeaderFileComment1 = 60;
// Names of calibration-corrected channels on one row.
inline constexpr int kHeaderChannelsPerRow = 24;

// What the header prints of a document, read once (ReadPrintHeaderFacts). Texts are final:
// times already formatted in the document's zone with its offset where it applies.
struct SPrintHeaderFacts {
  CString fileName;
  CString fileMessage;
  int recordMode = -1;  // of the last file; -1 none
  CString deviceType;
  CString serialNumber;
  bool timeCorrected = false;
  CString startCondition;
  CString stopCondition;
  int32_t measurementChannels = 0;
  int32_t mathChannels = -1;
  int32_t communicationChannels = -1;
  int32_t externalChannels = -1;
  int32_t controlChannels1 = -1;
  int32_t controlChannels2 = -1;
  int64_t dataCount = 0;
  double samplingSeconds = 0.0;
  CString startTime;
  CString stopTime;
  bool hasTriggerTime = false;
  CString triggerTime;
  int64_t triggerNumber = -1;
  bool damaged = false;
  bool hasStartedBy = false;
  CString startedBy;
  bool hasStoppedBy = false;
  CString stoppedBy;
  int internalData = -1;

  // Calibration: the document's channel count, the corrected count (-1 when a channel cannot
  // tell) and the names of the corrected channels in channel order.
  int channelCount = 0;
  int correctedCount = -1;
  std::vector<CString> correctedNames;

  struct BatchComment {
    CString time;  // empty for a comment without a time
    CString text;
    CString title;
  };
  struct TextField {
    CString title;
    CString text;
  };
  bool hasBatchInfo = false;
  bool batchOn = false;
  CString batchNumber;
  CString lotNumber;
  std::vector<BatchComment> batchComments;  // at most 3 are read
  std::vector<TextField> textFields;        // at most 24 are read

  struct Signature {
    bool named = false;
    CString name;
    int status = -1;  // -1 not signed, 0 passed, other failed
    CString signer;
    CString time;
    CString comment;
  };
  bool hasSignatures = false;
  std::vector<Signature> signatures;  // at most 3 are read

  struct FileComment {
    CString title;
    CString text;
  };
  bool hasFileComments = false;
  std::vector<FileComment> fileComments;  // at most 8 are read

  CString groupName;
  CString printRange;
  CString comment;
};

// One drawn row: its row index from the header's top, its column (0, or 1 for the second
// column of the information table), the label and the value.
struct SPrintHeaderRow {
  int row = 0;
  int column = 0;
  CString label;
  CString value;
};

// The facts of a document: its files' information, its header-item texts and its print range.
SPrintHeaderFacts ReadPrintHeaderFacts(CGDataDoc& doc);
// The rows the header draws, in drawing order; `flags` are the 72 header-item flags.
std::vector<SPrintHeaderRow> CollectPrintHeaderRows(const SPrintHeaderFacts& facts, const uint8_t* flags,
                                                    bool printGroupRows);
// The rows the header reserves (its height in rows). It equals the last drawn row + 1 but for
// one case: the batch block's empty row is reserved even when the text fields follow the batch
// rows at once.
int CountPrintHeaderRows(const SPrintHeaderFacts& facts, const uint8_t* flags, bool printGroupRows);

// The comment boxes printed at the right of every page header: an empty square per box of the
// user's Comment Print Settings that is ticked, under its title, for a signature or a stamp on
// the paper. The settings are the program's (one set for every document); none are printed
// until they are given.
struct SPrintCommentBoxes {
  std::vector<CString> titles;  // of the ticked boxes, in the settings' order
  int sizeMm = 15;              // side of each square
};
void SetPrintCommentBoxes(const SPrintCommentBoxes& boxes);
const SPrintCommentBoxes& GetPrintCommentBoxes();

// Where the boxes go in a header of `width` device pixels printed at `dotsPerInch`, with text
// rows `lineHeight` high: the squares side by side at the right edge, each under a title cell
// one row high, all below the header's first row (where the page number prints at the right).
// A row of boxes wider than half the header is narrowed to fit that half.
struct SPrintCommentBoxLayout {
  int count = 0;
  int top = 0;          // from the header's top
  int side = 0;         // of each square, in device pixels
  int titleHeight = 0;  // of the cell above each square
  int Width() const { return count * side; }
  // From the header's top to the squares' bottom.
  int Height() const { return count > 0 ? top + titleHeight + side : 0; }
};
SPrintCommentBoxLayout LayOutPrintCommentBoxes(const SPrintCommentBoxes& boxes, int64_t width, int dotsPerInch,
                                               int lineHeight);
// The resolution the boxes are sized at: the printer's when it is known (above 0), else 120
// dots per inch of print scale.
int PrintCommentBoxResolution(int dotsPerInch);
// Draws the program's comment boxes laid out in `boxes` at the right of the header rectangle
// `header` (device pixels of the page): each frame's lines `scale` wide, its title centred in
// the cell above the empty square, cut to the square's width. Answers how far the header's
// text must end before the header's right edge (the boxes and a half row of gap; 0 without
// boxes). Every page header of the program prints its boxes through this.
int DrawPrintCommentBoxes(CDC* dc, const RECT& header, const SPrintCommentBoxLayout& boxes, CGFont* font, int scale,
                          int baseFontSize);

class CGPrintHeader : public CGPrimitive {
  CG_CLASS(CGPrintHeader, CGPrimitive)

 public:
  CGPrintHeader(CGCore* parent, int id, uint32_t state, bool printGroupRows);

  void SetDocument(CGDataDoc* doc) { doc_ = doc; }
  CGDataDoc* GetDocument() const { return doc_; }
  bool HasPrintGroupRows() const { return printGroupRows_; }
  CGFont* GetHeaderFont() const { return font_; }

  // The header font becomes the framework font of base font size x scale; the print height the
  // rows' height.
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // 0 without a document.
  int GetRowCount() const;
  // The printer's resolution, for the comment boxes' size in millimetres; the root sets it when
  // a job starts. Without it the boxes take 120 dots per inch of print scale.
  void SetPrintResolution(int dotsPerInch) { dotsPerInch_ = dotsPerInch; }

 private:
  SPrintCommentBoxLayout BoxLayout(int lineHeight) const;

  CGDataDoc* doc_ = nullptr;
  int dotsPerInch_ = 0;
  bool printGroupRows_;
  CGFont* font_ = nullptr;
};

}  // namespace ost
