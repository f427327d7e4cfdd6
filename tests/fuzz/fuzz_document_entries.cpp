// Random settings-file list entries decoded and taken into a document's edit marks, image
// marks, mark notes and range comments, then saved again: the first byte chooses the entry
// kind, the rest are its bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/blocks/FileBlock.h"
#include "model/document/DataDoc.h"
#include "model/document/EditMarks.h"
#include "model/document/ImageMarks.h"
#include "model/document/MarkNotes.h"
#include "settings/SettingLists.h"

namespace {

template <size_t N>
bool Take(const uint8_t*& data, size_t& size, std::array<uint8_t, N>& out) {
  if (size < N) return false;
  std::memcpy(out.data(), data, N);
  data += N;
  size -= N;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  std::vector<SSettingMark> marks;
  std::vector<SSettingImageMark> images;
  std::vector<SSettingMarkNote> notes;
  std::vector<SSettingRangeComment> comments;
  while (size > 0) {
    const uint8_t kind = *data++ % 4;
    --size;
    if (kind == 0) {
      std::array<uint8_t, kSettingMarkSize> b;
      if (!Take(data, size, b)) break;
      marks.push_back(DecodeSettingMark(b));
    } else if (kind == 1) {
      std::array<uint8_t, kSettingMarkNoteSize> b;
      if (!Take(data, size, b)) break;
      notes.push_back(DecodeSettingMarkNote(b));
    } else if (kind == 2) {
      std::array<uint8_t, kSettingRangeCommentSize> b;
      if (!Take(data, size, b)) break;
      comments.push_back(DecodeSettingRangeComment(b));
    } else {
      std::array<uint8_t, kSettingImageMarkSize> b;
      if (!Take(data, size, b)) break;
      images.push_back(DecodeSettingImageMark(b));
    }
  }
  CGEditMarkDataManager manager;
  manager.LoadBlockEntries(marks, 1000, 1);
  manager.DropEmptyBackfills();
  manager.ShiftAll(-500);
  manager.RemoveMarksInRangeEx(3, 0, 2000, true);
  for (const SSettingMark& m : manager.SaveBlockEntries(INT64_MIN, INT64_MAX)) {
    std::array<uint8_t, kSettingMarkSize> out;
    EncodeSettingMark(m, out);
  }
  CGDataDoc doc;
  CGFileBlock block;
  CImageDataManager imageMarks(&doc, nullptr);
  imageMarks.LoadBlockEntries(&block, images, 1000);
  imageMarks.SaveBlockEntries(&block, INT64_MIN, INT64_MAX);

  // Notes and comments taken in twice (identical comments once), handed out, shifted, thinned
  // and saved again.
  CGMarkNoteDataManager& noteManager = doc.GetMarkNoteManager();
  CGRangeCommentDataMgr& commentManager = doc.GetRangeCommentManager();
  for (int64_t offset : {int64_t{1000}, int64_t{-1000}}) {
    LoadNoteEntries(noteManager, notes, offset);
    LoadCommentEntries(commentManager, comments, offset);
  }
  for (int32_t group : {0, 3}) {
    std::vector<SMarkNoteRecord*> records(static_cast<size_t>(noteManager.CountNotes(group)));
    noteManager.GetNotes(doc, group, records);
    std::vector<SRangeCommentRecord*> lines(static_cast<size_t>(commentManager.CountComments(group)));
    commentManager.GetComments(group, lines);
  }
  noteManager.ShiftFrom(500, -300);
  commentManager.ShiftFrom(500, INT64_MAX);
  commentManager.RemoveDuplicateComments();
  commentManager.DeleteCommentsInRange(3, 0, 2000, doc);
  noteManager.RemoveNotes(3, 0, 2000);
  for (const SSettingMarkNote& n : SaveNoteEntries(noteManager, INT64_MIN, INT64_MAX, false)) {
    std::array<uint8_t, kSettingMarkNoteSize> out;
    EncodeSettingMarkNote(n, out);
  }
  SaveNoteEntries(noteManager, 100, 1100, true);
  for (const SSettingRangeComment& c : SaveCommentEntries(commentManager, INT64_MIN, INT64_MAX)) {
    std::array<uint8_t, kSettingRangeCommentSize> out;
    EncodeSettingRangeComment(c, out);
  }
  return 0;
}
