// CGFileBlockManager: the file blocks of a data document, its children in file order (earliest
// first), and the document-wide view of them. The data of the blocks follow one another without
// gaps in the numbering, placeholders included: a block's offset is the sum of the data counts
// of the blocks before it, and each list record gets its document-wide data number from it.
//
// The offsets and data-block bases are kept in a table that every change of the block list made
// here resets; a caller that changes a block's data count calls InvalidateCache.
#pragma once

#include <cstdint>
#include <vector>

#include "fileaccess/IFileAccess.h"
#include "model/blocks/DocRecords.h"
#include "model/blocks/FileBlock.h"
#include "ui/framework/Core.h"

namespace ost {

class CGFileBlockManager : public CGCore {
  CG_CLASS(CGFileBlockManager, CGCore)

 public:
  explicit CGFileBlockManager(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}

  // A block (from the stock or new) loaded from the reader, not yet in the list; null when the
  // load fails (the block is given up). std::bad_alloc passes on.
  CGFileBlock* AddFileBlock(IFileAccess& reader, const char16_t* path);
  // Links the block last or first; the first block ever linked becomes the reference block.
  void AppendBlock(CGFileBlock* block);
  void PrependBlock(CGFileBlock* block);
  // Gives up the last block and appends `block`.
  void ReplaceLastBlock(CGFileBlock* block);
  // Puts a member file into the placeholder its data numbers fall in, with placeholders for
  // what remains of the gap before and after it (by data numbers, or by times across a stop by
  // power failure or interruption). 1 when a placeholder was replaced. The sampling interval
  // in seconds must be above 0.
  // Nothing changes when it answers 0 or std::bad_alloc passes on.
  int ReplacePlaceholder(CGFileBlock* block, double intervalSeconds);
  // The same in two steps, for a caller with a step of its own between them that may fail:
  // PreparePlaceholderFill finds the placeholder (one the block fits in, between two files)
  // and makes the placeholders of what remains, changing nothing in the list (false when the
  // block fits none; std::bad_alloc passes on); FillPlaceholder then puts the block in and
  // cannot fail. A fill not carried out gives up what it made.
  class CPlaceholderFill {
   public:
    CPlaceholderFill() = default;
    CPlaceholderFill(const CPlaceholderFill&) = delete;
    CPlaceholderFill& operator=(const CPlaceholderFill&) = delete;
    ~CPlaceholderFill();

   private:
    friend class CGFileBlockManager;
    CGFileBlock* placeholder_ = nullptr;
    CGFileBlock* before_ = nullptr;
    CGFileBlock* after_ = nullptr;
  };
  bool PreparePlaceholderFill(const CGFileBlock& block, double intervalSeconds, CPlaceholderFill& fill) const;
  void FillPlaceholder(CGFileBlock* block, CPlaceholderFill& fill);
  // The block whose path equals the path (ordinal comparison), or null.
  CGFileBlock* FindBlockByPath(const char16_t* path) const;
  // The first gap placeholder between two blocks that a file of the data numbers first..last
  // fits in: its previous block ends before `first` and its next block starts after `last`.
  CGFileBlock* FindPlaceholder(int64_t first, int64_t last) const;

  // The blocks in order.
  int GetBlockCount() const { return GetChildCount(); }
  CGFileBlock* GetBlock(int index) const {
    return static_cast<CGFileBlock*>(GetChild(index < 0 ? GetChildCount() : index));
  }
  int GetPlaceholderCount() const;
  int GetGapCount() const;
  // Blocks that are not placeholders.
  int GetFileCount() const { return GetBlockCount() - GetPlaceholderCount(); }

  int64_t GetDataCount() const;
  // The sum of the data counts of the blocks before the block; 0 for null or a stranger.
  int64_t GetBlockOffset(const CGFileBlock* block) const;
  // The number of data blocks of the files before the first file whose last document-wide
  // data number is above `firstDataNumber`: where the samples of a member file go.
  int GetDataBlockPosition(int64_t firstDataNumber) const;
  // Data blocks over all blocks.
  int GetTotalDataBlockCount() const;

  // The document-wide data block of `n`: its index (counting the data blocks of all earlier
  // blocks), document-wide start, count and stored count; false with -1, -1, 0, 0 outside the
  // data or in a placeholder.
  bool LocateDataBlock(int64_t n, int& index, int64_t& start, int32_t& count, int32_t& stored) const;
  // The data block of `n`, the offset in it and whether it is below its stored count.
  bool LocateData(int64_t n, int& index, int32_t& offset, bool& stored) const;

  // ---- Document-wide records; false outside 0 to count - 1.
  int GetAlarmCount() const;
  bool GetAlarm(int index, SDocAlarm& alarm) const;
  int GetCtrlActCount() const;
  bool GetCtrlAct(int index, SDocCtrlAct& act) const;
  int GetCtrlAlarmCount() const;
  bool GetCtrlAlarm(int index, SDocCtrlAlarm& alarm) const;
  int GetCtrlModeCount() const;
  bool GetCtrlModeItem(int index, SDocCtrlMode& mode) const;
  // -1 when every block answered "not supported".
  int GetListACount() const;
  bool GetListAItem(int index, SDocEvent& event) const;
  int GetMessageCount() const;
  bool GetMessage(int index, SMarkRecord& mark) const;
  // Control modes whose data number lies in [from, to]; 0 for from < 0, to at or past the data
  // count, or to < from.
  int CountCtrlModesInRange(int64_t from, int64_t to) const;

  // ---- Reference and ends
  CGFileBlock* GetReferenceBlock() const { return reference_; }
  // A member linked before the first block becomes the reference block while the reference is
  // the block of a file still being recorded (logging), so loop texts and the reference data
  // number come from a complete file.
  void TakeReferenceFromLogging(CGFileBlock* block);
  CGFileBlock* GetFirstBlock() const { return static_cast<CGFileBlock*>(GetFirstChild()); }
  CGFileBlock* GetLastBlock() const { return static_cast<CGFileBlock*>(GetLastChild()); }
  CGBasicFileInfo* GetFirstBasicInfo() const;
  CGBasicFileInfo* GetLastBasicInfo() const;
  CGBasicFileInfo* GetReferenceBasicInfo() const;
  CGBatchInfo* GetLastBatchInfo() const;
  CGFileComment* GetLastFileComment() const;
  CGSignInfo* GetLastSignInfo() const;
  int64_t GetFirstDataNumber() const;
  // -1 without blocks.
  int64_t GetLastDataNumber() const;

  CString GetStartModeText(int variant) const;
  CString GetStartCauseText(int variant) const;
  CString GetStopModeText(int variant) const;
  CString GetStopCauseText(int variant) const;
  bool FirstHasStartStopCause() const;
  bool LastHasStartStopCause() const;
  bool AnyHasDeviceFlag() const;
  // 1 when any file reports itself damaged (damage state 1: a check failed while it was read),
  // else 0; after an open the document warns of such a file.
  int GetFileStatus() const;
  // "Done" when any block's time was corrected, else "None"; the flag picks which strings.
  CString GetDamageCheckText(int flag) const;
  CString GetLoopName(int loopNumber, int internal) const;
  CString GetLoopComment(int loopNumber, int internal) const;

  void InvalidateCache() const { cacheValid_ = false; }

 private:
  struct SPlace {
    CGFileBlock* block;
    int64_t offset;
    int dataBlockBase;
  };
  const std::vector<SPlace>& Places() const;
  // Whether the basic information of any block passes the test.
  template <class Test>
  bool AnyBasicInfo(Test test) const;
  // The block of a document-wide index into a list whose per-block count `count` gives, with
  // the index within the block and the counts of the earlier blocks.
  template <class Count>
  const SPlace* FindListPlace(int index, Count count, int& local, int& before) const;

  // Kept valid by Places(): a reference block that left the list gives way to the first block.
  mutable CGFileBlock* reference_ = nullptr;
  mutable std::vector<SPlace> places_;
  mutable int64_t total_ = 0;
  mutable bool cacheValid_ = false;
};

// The placement of a record with a data number and a time in a block of offset o and data
// count n: an invalid time (seconds or numerator below 0) gives o + n - 1 (strict: -1), kind 0;
// a data number of 0 or more o + number, kind 2; else o (kind 1) when the time is not later
// than the block's start time, o + n - 1 (kind 3) when it is.
void PlaceRecord(const SFATime& time, int64_t dataNumber, int64_t offset, int64_t count, double blockStart, bool strict,
                 int64_t& position, int& kind);

}  // namespace ost
