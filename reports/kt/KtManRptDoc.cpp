/*
 * Moves the result of a file reader into a document that outlives it. Each LoadDocument reads with
 * a local reader, copies the header texts, takes over the tree of entries and finishes with the
 * path and profile values. Members are touched only after the reader has succeeded, which keeps a
 * refused load from disturbing the document. The getters then answer from the adopted tree and the
 * copied texts.
 */
#include "reports/kt/KtManRptDoc.h"

#include <new>

namespace ost {

void CGKtManRptDoc::CopyHeader(const CKtManRptFile& file) {
  headerTitle_.Set(file.GetTitle());
  serialNo_.Set(file.GetSerialNo());
  fileMessage_.Set(file.GetFileMessage());
}

// The earlier tree is destroyed here, so the caller must store the answer over its old pointer at
// once. A null tree is passed through and leaves the document without entries.
CGCore* CGKtManRptDoc::AdoptTree(CGCore* previous, CGCore* tree) {
  delete previous;
  if (tree) tree->AppendTo(this);
  return tree;
}

void CGKtManRptDoc::FinishLoad(const char16_t* path) {
  // A path too long for the parts leaves them empty; the file itself was read.
  StorePath(path);
  LoadParameters();
}

// ---- Manual-sample document

int CGKtManualDoc::LoadDocument(const char16_t* path) {
  CKtManualFile file;
  if (!file.Read(path)) return 0;
  CopyHeader(file);
  // Detaching clears the reader's own pointer; otherwise its destructor would delete the tree that
  // the document now holds.
  blocks_ = AdoptTree(blocks_, file.DetachBlocks());
  FinishLoad(path);
  return 1;
}

const CGKtManualBlock* CGKtManualDoc::GetBlock(int block) const {
  // SetCurrentBlock stores any number unchecked, so the range test has to follow this
  // substitution. With three blocks and current block 2, index -1 gives block 2; with current
  // block 5 it gives null.
  if (block < 0) block = currentBlock_;
  if (!blocks_ || block < 0 || block >= blocks_->GetChildCount()) return nullptr;
  return CGCast<CGKtManualBlock>(blocks_->GetChild(block));
}

int CGKtManualDoc::GetChannelCount(int block) const {
  const CGKtManualBlock* b = GetBlock(block);
  return b ? b->GetChannelCount() : 0;
}

int CGKtManualDoc::GetSampleCount(int block) const {
  const CGKtManualBlock* b = GetBlock(block);
  return b ? b->GetSampleCount() : 0;
}

const CGKtManualData* CGKtManualDoc::GetSample(int sample, int block) const {
  const CGKtManualBlock* b = GetBlock(block);
  return b ? b->GetSample(sample) : nullptr;
}

const char16_t* CGKtManualDoc::GetChannelName(int channel, int block) const {
  const CGKtManualBlock* b = GetBlock(block);
  return b ? b->GetChannelName(channel) : u"";
}

const char16_t* CGKtManualDoc::GetUnit(int channel, int block) const {
  const CGKtManualBlock* b = GetBlock(block);
  return b ? b->GetUnit(channel) : u"";
}

// ---- Report document

int CGKtReportDoc::LoadDocument(const char16_t* path) {
  CKtReportFile file;
  if (!file.Read(path)) return 0;
  std::vector<KtNameText> names;
  std::vector<KtUnitText> units;
  // The arrays are built in locals first, so running out of memory here leaves the document's
  // names, units and records as they were.
  try {
    names.resize(file.GetChannelCount());
    units.resize(file.GetChannelCount());
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int i = 0; i < file.GetChannelCount(); ++i) {
    names[i].Set(file.GetChannelName(i));
    units[i].Set(file.GetUnit(i));
  }
  CopyHeader(file);
  startDate_.Set(file.GetStartDate());
  startTime_.Set(file.GetStartTime());
  names_ = std::move(names);
  units_ = std::move(units);
  records_ = AdoptTree(records_, file.DetachRecords());
  // GetRecord checks against this stored count, so it must be renewed whenever the tree is
  // replaced.
  recordCount_ = records_ ? records_->GetChildCount() : 0;
  FinishLoad(path);
  return 1;
}

const char16_t* CGKtReportDoc::GetChannelName(int channel) const {
  return channel >= 0 && channel < GetChannelCount() ? names_[channel].c_str() : u"";
}

const char16_t* CGKtReportDoc::GetUnit(int channel) const {
  return channel >= 0 && channel < GetChannelCount() ? units_[channel].c_str() : u"";
}

const CGKtReportData* CGKtReportDoc::GetRecord(int index) const {
  if (!records_ || index < 0 || index >= recordCount_) return nullptr;
  return CGCast<CGKtReportData>(records_->GetChild(index));
}

}  // namespace ost
