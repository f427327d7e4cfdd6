// The framework documents of the older recorders' manual-sample (.kmn) and report (.khr, .kdr,
// .kwr, .kmr) files. Each loads its file once through its reader, keeps the file's header texts
// and takes over the reader's tree of dated entries as its own last child; the file is closed
// when the load returns. The documents are read-only: nothing is written back to the file, and
// they keep no values of their own in the profile (the profile operations are the base's).
//
// The load splits the path into the document's path parts (the title is the file name without
// its extension, cut at a U+007F); the shell's document forwards the path again after a
// successful open (CGCommonDoc::SetPathName).
#pragma once

#include <vector>

#include "model/document/CommonDoc.h"
#include "reports/kt/KtManRptData.h"
#include "reports/kt/KtManRptFile.h"

namespace ost {

class CGKtManRptDoc : public CGCommonDoc {
  CG_CLASS(CGKtManRptDoc, CGCommonDoc)
 public:
  CGKtManRptDoc(CGCore* parent, int id, IHostDocument* host, int docNumber = 0, const char16_t* hostName = nullptr,
                const char16_t* linkFilePath = nullptr)
      : CGCommonDoc(parent, id, host, docNumber, hostName, linkFilePath) {}

  // The file's own title line (GetTitle stays the document's title from its path).
  const char16_t* GetHeaderTitle() const { return headerTitle_.c_str(); }
  const char16_t* GetSerialNo() const { return serialNo_.c_str(); }
  const char16_t* GetFileMessage() const { return fileMessage_.c_str(); }
  // The shell's name for the load.
  int Load(const char16_t* path) { return LoadDocument(path); }

 protected:
  // Takes the reader's header texts.
  void CopyHeader(const CKtManRptFile& file);
  // Hangs the reader's tree last under the document in place of an earlier one; answers it.
  CGCore* AdoptTree(CGCore* previous, CGCore* tree);
  // The path parts and the title, then the profile values.
  void FinishLoad(const char16_t* path);

 private:
  KtText<kKtTitleSize> headerTitle_;
  KtText<kKtSerialNoSize> serialNo_;
  KtText<kKtFileMessageSize> fileMessage_;
};

class CGKtManualDoc : public CGKtManRptDoc {
  CG_CLASS(CGKtManualDoc, CGKtManRptDoc)
 public:
  using CGKtManRptDoc::CGKtManRptDoc;

  // Reads the file; 1 on success, 0 (the document unchanged) when the reader refuses it.
  int LoadDocument(const char16_t* path) override;

  // Blocks in file order. A negative block index means the current block; an index outside
  // the file answers null, 0 or an empty text.
  int GetBlockCount() const { return blocks_ ? blocks_->GetChildCount() : 0; }
  const CGKtManualBlock* GetBlock(int block) const;
  int GetChannelCount(int block = -1) const;
  int GetSampleCount(int block = -1) const;
  const CGKtManualData* GetSample(int sample, int block = -1) const;
  virtual const char16_t* GetChannelName(int channel, int block = -1) const;
  const char16_t* GetUnit(int channel, int block = -1) const;
  // The block whose sheet the user looks at; the screen sets it when its page changes.
  int GetCurrentBlock() const { return currentBlock_; }
  void SetCurrentBlock(int block) { currentBlock_ = block; }
  CGCore* GetBlockRoot() const { return blocks_; }

 private:
  int currentBlock_ = 0;
  CGCore* blocks_ = nullptr;  // a child of the document
};

class CGKtReportDoc : public CGKtManRptDoc {
  CG_CLASS(CGKtReportDoc, CGKtManRptDoc)
 public:
  using CGKtManRptDoc::CGKtManRptDoc;

  // Reads the file; 1 when its header, channel and unit lines were read (the records as far
  // as they are well formed), 0 (the document unchanged) otherwise.
  int LoadDocument(const char16_t* path) override;

  const char16_t* GetStartDate() const { return startDate_.c_str(); }
  const char16_t* GetStartTime() const { return startTime_.c_str(); }
  int GetChannelCount() const { return static_cast<int>(names_.size()); }
  // Empty outside the channels.
  const char16_t* GetChannelName(int channel) const;
  const char16_t* GetUnit(int channel) const;
  // The records in file order (children of the record root); null outside them.
  CGCore* GetRecordRoot() const { return records_; }
  int GetRecordCount() const { return recordCount_; }
  const CGKtReportData* GetRecord(int index) const;

 private:
  KtDateTimeText startDate_;
  KtDateTimeText startTime_;
  std::vector<KtNameText> names_;
  std::vector<KtUnitText> units_;
  CGCore* records_ = nullptr;  // a child of the document
  int recordCount_ = 0;
};

}  // namespace ost
