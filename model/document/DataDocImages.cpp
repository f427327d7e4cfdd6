// The document's image marks: the manager is made with the first file block whose reader has
// image marks, takes each block's images at the block's data-number offset, and feeds the image
// bar; a change the user makes on the bar marks the image's file block and the document changed.
#include "model/document/DataDoc.h"

namespace ost {
namespace {

void OnImageMarkChanged(void* context, const SImageKey& key) {
  auto* doc = static_cast<CGDataDoc*>(context);
  const CImageDataManager* images = doc->GetImageDataManager();
  const CGFileBlock* block = images ? images->FindBlock(key) : nullptr;
  if (!block) return;
  // The manager keeps its blocks as read-only keys; the block itself is the document's.
  const_cast<CGFileBlock*>(block)->SetImageMarksChanged(1);
  doc->SetModifiedFlag(true);
}

}  // namespace

int CGDataDoc::AddImageMarksOfBlock(CGFileBlock& block, int64_t offset) {
  if (block.GetImageMarkCount() < 0) return 1;  // the reader has no image marks
  if (!imageMarks_) {
    IImageMarkHost& host = GetImageMarkHost();
    std::unique_ptr<IImageMarkBar> bar = host.MakeImageBar();
    if (!bar) throw std::bad_alloc();
    auto images = std::make_unique<CImageDataManager>(this, std::move(bar));
    TIME_ZONE_INFORMATION zone{};
    GetTimeZoneInformation(zone);
    images->SetZoneRecord(zone);
    images->SetImageWindow(host.GetImageWindow());
    images->SetChangeCallback(&OnImageMarkChanged, this);
    imageMarks_ = std::move(images);
  }
  std::vector<const SImageMarkEntry*> entries;
  entries.reserve(static_cast<size_t>(block.GetImageMarkCount()));
  for (int i = 0; i < block.GetImageMarkCount(); ++i) entries.push_back(block.GetImageMark(i));
  imageMarks_->AddImages(&block, entries, offset);
  return 1;
}

void CGDataDoc::RebuildImageBar() {
  if (imageMarks_) imageMarks_->UpdateImageBar();
}

}  // namespace ost
