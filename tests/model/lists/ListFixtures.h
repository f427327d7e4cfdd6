// Small builders of the lists' tests: a data document loaded from scripted data files, and the
// records its files carry, as the readers deliver them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "platform/CString.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "ui/framework/Channel.h"

namespace ost::test {

// Opens the scripted file of a path while a document loads.
class CListFileOpener : public IReaderOpener {
 public:
  explicit CListFileOpener(std::map<std::u16string, CScriptedFileAccess*> files) : files_(std::move(files)) {
    SetReaderOpener(this);
  }
  ~CListFileOpener() override { SetReaderOpener(nullptr); }
  IFileAccess* Open(const char16_t* path) override {
    const auto it = files_.find(path);
    return it == files_.end() ? nullptr : it->second;
  }
  void Close(IFileAccess*) override {}

 private:
  std::map<std::u16string, CScriptedFileAccess*> files_;
};

// A data document loaded from scripted files. The first file has `count` channels "CH001", ...
// (tags "TAG-n", comments "Comment n"), one display group holding them in order, `dataCount`
// data one second apart with data number 0 at `startSeconds`, and the kind code given (its top
// byte the family, bit 0 event data). A test writes the records into the files (`file`, and
// those of AddFile), then loads the document with Load; the document's display settings are
// set on it after the load.
struct DocWithChannels {
  explicit DocWithChannels(int count, uint32_t kindCode = 0x01010001, int32_t dataCount = 1000,
                           int64_t startSeconds = 1700000000, int32_t startMs = 0)
      : kindCode_(kindCode) {
    files.push_back(MakeFile(count, dataCount, startSeconds, startMs));
  }

  // A further file after the others (the same channels), with data following theirs.
  CScriptedFileAccess& AddFile(int32_t dataCount) {
    const CScriptedFileAccess& first = *files.front();
    files.push_back(MakeFile(first.channelCounts.counts[0], dataCount, first.device.triggerTime.seconds,
                             first.device.triggerTime.numerator));
    return *files.back();
  }

  // Loads the first file and appends the others' blocks; false when a file did not load.
  bool Load() {
    std::map<std::u16string, CScriptedFileAccess*> paths;
    for (size_t i = 0; i < files.size(); ++i) paths[PathOf(i)] = files[i].get();
    CListFileOpener opener(paths);
    doc.NewDocument();
    if (doc.LoadDocument(PathOf(0).c_str()) != 1) return false;
    CGFileBlockManager& blocks = *doc.GetFileBlockManager();
    for (size_t i = 1; i < files.size(); ++i) {
      CGFileBlock* block = blocks.AddFileBlock(*files[i], PathOf(i).c_str());
      if (!block) return false;
      blocks.AppendBlock(block);
    }
    return true;
  }

  static std::u16string PathOf(size_t i) {
    return u"/data/list" + std::u16string(1, u'0' + static_cast<char16_t>(i)) + u".nkt";
  }

  CGDataDoc doc;
  std::vector<std::unique_ptr<CScriptedFileAccess>> files;
  CScriptedFileAccess& file() { return *files.front(); }

 private:
  std::unique_ptr<CScriptedFileAccess> MakeFile(int count, int32_t dataCount, int64_t startSeconds, int32_t startMs) {
    auto reader = std::make_unique<CScriptedFileAccess>();
    SScriptedFileShape shape;
    shape.dataCount = dataCount;
    shape.firstSeconds = startSeconds;
    shape.storageTypes.assign(static_cast<size_t>(count), 2);
    ScriptDataFile(*reader, shape);
    reader->header.familyCode = kindCode_;
    reader->header.firstScanTime.numerator = startMs;
    reader->device.triggerTime.numerator = startMs;
    for (int i = 0; i < count; ++i) {
      _SFAChannelInfo& c = reader->channels.entries[static_cast<size_t>(i)];
      CString name, tag, comment;
      name.Format(u"CH%03d", i + 1);
      tag.Format(u"TAG-%d", i + 1);
      comment.Format(u"Comment %d", i + 1);
      SetWideField(c.name, name.c_str());
      SetWideField(c.tag, tag.c_str());
      SetWideField(c.comment, comment.c_str());
    }
    reader->zoneResult = kFaOk;
    reader->events.Set({});
    reader->loopNames.Set({});
    reader->ctrlAlarms.Set({});
    reader->ctrlActs.Set({});
    return reader;
  }

  uint32_t kindCode_;
};

// An alarm record; a position kind other than "from the record" leaves its data number out.
inline _SFAAlarmInfo Alarm(int channel, int state, int level, int type, int64_t seconds, int ms, int position,
                           int positionKind = kPositionFromRecord, int number = 0) {
  _SFAAlarmInfo a{};
  a.alarmIndex = number;
  a.channelIndex = channel;
  a.state = state;
  a.alarmBit = level;
  a.alarmType = type;
  a.time = {seconds, ms, 1000};
  a.acknowledged = state == 3 ? 1 : -1;
  a.scanNumber = positionKind == kPositionFromRecord ? position : -1;
  return a;
}

}  // namespace ost::test
