// CGChannelManager: the channels of a data document. Built once from the first file's reader
// (one setting per file channel, and with one-value data 200 analysis result channels, one per
// display group), it then loads the samples of each data block of an opened file into every
// channel: appended behind the blocks already loaded, prepended before them, inserted between
// them, or refreshing the newest block of a file that grew. Every data block gives exactly one
// block in every stream of every channel, so a sample's block number is the same everywhere.
#pragma once

#include <cstdint>
#include <vector>

#include "fileaccess/IFileAccess.h"
#include "model/blocks/FileBlockManager.h"
#include "model/data/ChannelSettings.h"
#include "ui/framework/Core.h"

namespace ost {

inline constexpr int kAnalysisChannelCount = 200;
inline constexpr int kAnalysisChannelKind = 260;

// Data kinds of a file: 1 one value a sample (bit 0 of the kind flags, which wins), 2 a min/max
// pair (bit 1), 0 no sample data.
int DataKindOfFlags(uint32_t kindFlags);

class CGChannelManager : public CGCore {
  CG_CLASS(CGChannelManager, CGCore)

 public:
  explicit CGChannelManager(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}

  // Makes every channel setting; 1 done, 0 when the counts, a channel record or the header
  // cannot be read or the file has no sample data (no table then).
  int Build(IFileAccess& reader, const CGFileBlockManager* blocks, bool withAnalysis);
  // Loads every data block of the file block into every channel, behind (before = 0) or in
  // front of (before != 0) the loaded ones; 1 done, 0 at the first failed read. Every block is
  // read before any goes in, so a failed load (or std::bad_alloc) leaves every channel as it was.
  int LoadFileBlock(IFileAccess& reader, const CGFileBlock& block, int before);
  // The same between loaded files: after the first `position` data blocks.
  int InsertFileBlock(IFileAccess& reader, const CGFileBlock& block, int position);
  // A file that grew: the data blocks from the previous block's last one on are read again, the
  // first of them replacing the last block loaded.
  int RefreshFileBlock(IFileAccess& reader, const CGFileBlock& current, const CGFileBlock& previous);

  CGKtDefaultChSetting* GetChannelSetting(int index) const;
  int GetChannelCount() const { return static_cast<int>(table_.size()); }
  int GetFileChannelCount() const { return fileChannels_; }
  // The analysis result channel of a display group, or null.
  CGKtDefaultChSetting* GetAnalysisResultChannel(int group) const;
  CGKtDefaultChSetting* FindChannelByName(const char16_t* name) const;
  // Settings with a calibration-correction value above 0; -1 as soon as one answers -1.
  int CountCalibratedChannels() const;
  int HasTwoStateChannel() const;
  int GetDataKind() const { return dataKind_; }

 private:
  enum class EAttach { kAppend, kPrepend, kInsert, kRefresh };
  CGKtDefaultChSetting* CreateFileChannel(IFileAccess& reader, int index, int dataKind,
                                          const CGFileBlockManager* blocks);
  CGKtDefaultChSetting* CreateAnalysisChannel(int k, int fileChannels, const CGFileBlockManager* blocks);
  // The blocks read for one channel and one data block: the alarm block (null for a channel
  // without data), the value or minimum block and the maximum block of a pair.
  struct SReadBlock {
    CGKtDefaultChSetting* channel = nullptr;
    CGCore* alarms = nullptr;
    CGCore* first = nullptr;
    CGCore* second = nullptr;
    bool replaceLast = false;
  };
  // The blocks of a load read so far; those still held at the end are given up.
  class CReadBlocks {
   public:
    CReadBlocks() = default;
    CReadBlocks(const CReadBlocks&) = delete;
    CReadBlocks& operator=(const CReadBlocks&) = delete;
    ~CReadBlocks();
    std::vector<SReadBlock> blocks;
  };
  int LoadDataBlocks(IFileAccess& reader, const CGFileBlock& block, EAttach attach, int position, int firstBlock);
  // Reads one data block of a channel into a new entry of `read`; 0 when a read failed.
  int ReadChannelBlock(IFileAccess& reader, CGKtDefaultChSetting& channel, int kind, int32_t start, int32_t count,
                       bool replaceLast, CReadBlocks& read);
  // Reads one data block of every channel into new entries of `read`, all channels of a
  // stretch of scans in one call of the reader, which writes the codes, values and kinds
  // straight into the blocks' chips: 1 done; 0 when the reader gains nothing by it or any read
  // of a channel failed or gave fewer scans, `read` then as before, so that the channels are
  // read one by one instead (which tells the failure as those reads do).
  int ReadChannelBlocksTogether(IFileAccess& reader, int kind, int32_t start, int32_t count, bool replaceLast,
                                CReadBlocks& read);
  // Puts the blocks read into the channel's streams (cannot fail).
  void AttachChannelBlock(const SReadBlock& r, int kind, EAttach attach, int position);

  std::vector<CGKtDefaultChSetting*> table_;
  int fileChannels_ = 0;
  int dataKind_ = 0;
};

}  // namespace ost
