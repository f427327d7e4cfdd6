// Fixtures of the display-screen tests: a data document loaded from a scripted reader whose
// display groups hold channels where the test says, a root of the document that records the
// notifications it hears, the first element of a class in a tree, and a multi-group print root
// whose page counts come from a table by the current group and which records what it is told.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "screens/MultiGroupPrintRoot.h"
#include "tests/support/ReaderOpenerScope.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost::test {

// A document of `groupCount` display groups; group g holds channelsOfGroup[g] channels (0: an
// existing group without any).
struct GroupedDocument {
  // `host`, when given, is the shell's side of the document (its modified flag).
  explicit GroupedDocument(const std::vector<int>& channelsOfGroup, IHostDocument* host = nullptr)
      : doc(nullptr, 0, host) {
    SScriptedFileShape shape;
    shape.dataCount = 100;
    shape.storageTypes.assign(4, 2);
    ScriptDataFile(reader, shape);
    std::vector<_SFAGroupInfo> groups;
    reader.groupChannels.assign(channelsOfGroup.size() * 50, _SFAGroupChannelInfo{});
    for (size_t g = 0; g < channelsOfGroup.size(); ++g) {
      _SFAGroupInfo info{};
      info.groupNumber = static_cast<int32_t>(g);
      info.present = 1;
      info.channelCount = channelsOfGroup[g];
      groups.push_back(info);
      for (int place = 0; place < 50; ++place) {
        _SFAGroupChannelInfo& p = reader.groupChannels[g * 50 + static_cast<size_t>(place)];
        p.channelNumber = place < channelsOfGroup[g] ? place : -1;
        p.placeFlag = 1;
        p.spanUpper = 100.0;
        p.zoneUpper = 100;
        p.twoValuedSetting = -1;
        p.displayValue = -1;
        p.displayFactor = 10.0;
      }
    }
    reader.groups.Set(groups);
    CReaderOpenerScope opener(reader);
    doc.NewDocument();
    loaded = doc.LoadDocument(u"/data/groups.nkt") == 1;
  }
  CScriptedFileAccess reader;
  CGDataDoc doc;
  bool loaded = false;
};

// A root of the document that records the notifications it hears.
class HearingRoot : public CGRoot {
  CG_CLASS(HearingRoot, CGRoot)

 public:
  explicit HearingRoot(CGCore* parent, HWND host = nullptr) : CGRoot(parent, 0, 3, host, 0) {}
  void OnNotify(int code, void* data) override {
    heard.push_back(code);
    CGRoot::OnNotify(code, data);
  }
  int Count(int code) const { return static_cast<int>(std::count(heard.begin(), heard.end(), code)); }
  std::vector<int> heard;
};

// The first element of class T under `top` (itself included), looked for depth first from the
// last child; null when there is none.
template <class T>
T* FindFirstOfClass(CGCore* top) {
  std::vector<CGCore*> pending{top};
  while (!pending.empty()) {
    CGCore* n = pending.back();
    pending.pop_back();
    if (T* found = CGCast<T>(n)) return found;
    for (CGCore* c = n->GetFirstChild(); c; c = c->GetNextSibling()) pending.push_back(c);
  }
  return nullptr;
}

class TablePrintRoot : public CGMultiGroupPrintRoot {
 public:
  explicit TablePrintRoot(CGCore* parent, std::map<int, int> pagesOfGroup = {})
      : CGMultiGroupPrintRoot(parent, 0, 3, nullptr, nullptr, 0), pagesOfGroup_(std::move(pagesOfGroup)) {}

  int GetPageCount(CDC*) override {
    auto* doc = GetDataDoc();
    const int group = doc ? doc->GetCurrentGroupIndex() : -1;
    auto it = pagesOfGroup_.find(group);
    return it == pagesOfGroup_.end() ? 1 : it->second;
  }
  void OnNotify(int code, void* data) override {
    if (code == kNotifyGroupChanged) {
      auto* doc = GetDataDoc();
      told.push_back({doc ? doc->GetCurrentGroupIndex() : -1, CGDrawingEnabled()});
    }
    CGMultiGroupPrintRoot::OnNotify(code, data);
  }
  using CGMultiGroupPrintRoot::SetPageTable;

  struct Told {
    int group;
    bool drawing;
  };
  std::vector<Told> told;

 private:
  std::map<int, int> pagesOfGroup_;
};

}  // namespace ost::test
