// The readers of the older recorders' manual-sample (.kmn) and report (.khr, .kdr, .kwr, .kmr)
// files. Each parses a whole file in one Read and builds a tree of dated entries
// (KtManRptData.h) under a plain framework node, which the caller detaches and owns; the file
// is closed before Read returns. Read answers 1 or 0 and reports nothing itself.
//
// Header texts, channel names and units pass the recorder-text rewriting for the thread
// locale's code page and show "^" as U+FF9F (ConvertText); dates, times, status tokens and
// values are converted with that code page alone (PlainText).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/kt/KtManRptData.h"
#include "reports/kt/KtTextFile.h"

namespace ost {

inline constexpr int kKtTitleSize = 32;
inline constexpr int kKtSerialNoSize = 17;
inline constexpr int kKtFileMessageSize = 51;
// The channel names a manual-sample block line may hold; a longer line fails the block header.
inline constexpr int kKtMaxBlockChannels = 256;

class CKtManRptFile {
 public:
  CKtManRptFile() = default;
  virtual ~CKtManRptFile() = default;
  CKtManRptFile(const CKtManRptFile&) = delete;
  CKtManRptFile& operator=(const CKtManRptFile&) = delete;

  // Reads the whole file; 1 on success. Nothing here.
  virtual int Read(const char16_t* path) { return 0; }

  const char16_t* GetTitle() const { return title_.c_str(); }
  const char16_t* GetSerialNo() const { return serialNo_.c_str(); }
  const char16_t* GetFileMessage() const { return fileMessage_.c_str(); }

  // A header, channel-name or unit token as wide text.
  static std::u16string ConvertText(std::string_view source);
  // A date, time, status or value token as wide text.
  static std::u16string PlainText(std::string_view source);

 protected:
  // The three header lines of a manual-sample file; false on any deviation.
  bool ReadManualHeader();
  // The serial-number and file-message lines: each a label ending with a comma and the value
  // ending the line.
  bool ReadSerialAndMessage();
  bool ReadLabeledValue(std::string& value);
  // A block's channel and unit lines; makes the block's channels. False on any deviation.
  bool ReadBlockHeader(CGKtManualBlock& block);

  CKtTextFile file_;
  KtText<kKtTitleSize> title_;
  KtText<kKtSerialNoSize> serialNo_;
  KtText<kKtFileMessageSize> fileMessage_;
};

class CKtManualFile : public CKtManRptFile {
 public:
  CKtManualFile() = default;
  ~CKtManualFile() override;
  // 1 when the whole file was read.
  int Read(const char16_t* path) override;
  // The root of the block tree, handed to the caller (null after a failed read).
  CGCore* DetachBlocks();

 private:
  // Answers of a sample line.
  enum SampleEnd { kSampleRead = 0, kFileEnd = 1, kBlockEnd = 2, kSampleFailed = 3 };
  bool ReadBlocks();
  SampleEnd ReadSampleLine(CGKtManualBlock& block);

  CGCore* root_ = nullptr;
};

class CKtReportFile : public CKtManRptFile {
 public:
  CKtReportFile() = default;
  ~CKtReportFile() override;
  // 1 when the header, channel and unit lines were read; the records are read as far as they
  // are well formed, and a cut record keeps what it had.
  int Read(const char16_t* path) override;
  // The channel count of the file's "CH/TAG" line; -1 when there is none or it is malformed.
  static int CountChannels(const char16_t* path);
  // The root of the record tree, handed to the caller (null after a failed read).
  CGCore* DetachRecords();

  const char16_t* GetStartDate() const { return startDate_.c_str(); }
  const char16_t* GetStartTime() const { return startTime_.c_str(); }
  int GetChannelCount() const { return static_cast<int>(names_.size()); }
  const char16_t* GetChannelName(int channel) const;
  const char16_t* GetUnit(int channel) const;

 private:
  bool ReadHeader();
  bool ReadNamesAndUnits();
  void ReadRecords();
  // One record after its empty line; false when the reading stops.
  bool ReadRecord(CGKtReportData& record);

  KtDateTimeText startDate_;
  KtDateTimeText startTime_;
  std::vector<KtNameText> names_;
  std::vector<KtUnitText> units_;
  CGCore* root_ = nullptr;
};

}  // namespace ost
