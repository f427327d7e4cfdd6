// The trend graph's image-mark bar as the document's image marks drive it: CGraphImageBar keeps
// the graph's image group (the entries the graph's image band shows and prints) and turns the
// document's image keys (file block, image number, sub number) into the group's entry keys.
// The document's display states (1 compact, 2 normal) are the group's closed and shown states.
//
// CGraphImageMarkHost is what the viewer installs for the image marks: every document's bar is
// a CGraphImageBar; the image window is the one the main frame installs (SetImageWindow), null
// before.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "model/document/ImageMarks.h"

namespace ost {

class CGNgImageInfo;
class CGNgImageInfoGroup;

class CGraphImageBar : public IImageMarkBar {
 public:
  CGraphImageBar();
  ~CGraphImageBar() override;

  void SetImageWindow(IImageWindow* window) override;
  void SetChangeCallback(ImageChangeCallback callback, void* context) override;
  void RemoveAll() override;
  int AddEntry(const SImageBarEntry& entry) override;
  void SetEntryIndex(int position, int index) override;
  std::vector<std::pair<SImageKey, int32_t>> GetStates(const SPreciseTime& from, const SPreciseTime& to) const override;
  void SetState(const SImageKey& key, int32_t state) override;
  void SetGroupFilter(int32_t group) override { groupFilter_ = group; }
  void SetTimeRange(const SPreciseTime& start, const SPreciseTime& end) override;
  void Redraw() override;

  CGNgImageInfoGroup* GetGroup() const { return group_.get(); }
  IImageWindow* GetImageWindow() const { return window_; }
  int32_t GetGroupFilter() const { return groupFilter_; }

 private:
  static void OnEntryState(void* self, int reserved, CGNgImageInfo* entry);
  // The group's key of a document key, made on first use.
  uint64_t KeyOf(const SImageKey& key);

  std::unique_ptr<CGNgImageInfoGroup> group_;
  std::map<SImageKey, uint64_t> keys_;
  std::map<uint64_t, SImageKey> images_;
  // The entries added since the last RemoveAll, by position.
  std::vector<CGNgImageInfo*> added_;
  ImageChangeCallback callback_ = nullptr;
  void* context_ = nullptr;
  IImageWindow* window_ = nullptr;
  int32_t groupFilter_ = 0;
};

// The graph's image group of a document's bar; null for a bar of another kind or none.
CGNgImageInfoGroup* GetGraphImageGroup(IImageMarkBar* bar);

class CGraphImageMarkHost : public IImageMarkHost {
 public:
  std::unique_ptr<IImageMarkBar> MakeImageBar() override { return std::make_unique<CGraphImageBar>(); }
  IImageWindow* GetImageWindow() override { return window_; }
  // The main frame's window (not owned); null when the frame goes.
  void SetImageWindow(IImageWindow* window) { window_ = window; }

 private:
  IImageWindow* window_ = nullptr;
};

// The process's host, installed for the documents (InstallGraphRootPorts).
CGraphImageMarkHost& GetGraphImageMarkHost();

}  // namespace ost
