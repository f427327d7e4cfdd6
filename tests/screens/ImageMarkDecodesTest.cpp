// Files of many pictures through the viewer's own path (the NKT reader, the document, the graph's
// image bar): opening and rebuilding the image bar decode no picture; a picture decodes when it
// is drawn, once, and stays while shown; the pictures held stay within the group's cap. The file
// shapes are those of hostile recorder files: tiny GIFs declaring 8192 x 4096, progressive JPEGs
// of 64 scans (at that size refused from the header, at the largest size taken decoded when
// shown), and thousands of one-byte pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/overlays/NgImageInfo.h"
#include "model/document/DataDoc.h"
#include "model/document/ImageMarks.h"
#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "screens/GraphImageBar.h"
#include "screens/GraphRoot.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/NktFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/ImageBuilders.h"

namespace ost {
namespace {

struct SOpened {
  explicit SOpened(const std::vector<uint8_t>& file) : folder("image-marks") {
    InstallGraphRootPorts();
    const std::string path = folder.path() + "/marks.nkt";
    written = folder.ok() && test::WriteFile(path.c_str(), file);
    doc.NewDocument();
    loaded = written && doc.LoadDocument(Utf8ToUtf16(path).c_str()) == 1;
    marks = doc.GetImageDataManager();
    group = marks ? GetGraphImageGroup(marks->GetImageBar()) : nullptr;
  }
  // What the image band does when it draws: asks each shown entry for its picture.
  void DrawShown() const {
    for (int i = 0; i < group->GetEntryCount(); ++i)
      if (CGNgImageInfo* e = group->GetEntry(i); e && e->IsShown()) e->GetImage();
  }
  test::TempFolder folder;
  CGDataDoc doc;
  bool written = false, loaded = false;
  CImageDataManager* marks = nullptr;
  CGNgImageInfoGroup* group = nullptr;
};

TEST(ImageMarkDecodes, OpeningAndRebuildingDecodeNothingAndAShownPictureDecodesOnce) {
  const auto flat = [](int, int) { return RGB(90, 120, 150); };
  const struct {
    const char* name;
    std::vector<uint8_t> picture;
    int marks;
    uint32_t width;  // as the header gives it
  } files[] = {
      {"gif", test::GifDeclaringSize(8192, 4096), 32, 8192},
      {"jpeg", test::ProgressiveJpegImage(2048, 2048, flat, kMaxJpegScans - test::kProgressiveJpegScans), 4, 2048},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    ImageInfo info;
    ASSERT_TRUE(ReadImageInfo(f.picture, &info));  // accepted: within the bounds
    CGNgImageInfo::ResetDecodeCount();
    SOpened o(test::BuildNktFile(test::ImageMarksNktFile(f.marks, f.picture)));
    ASSERT_TRUE(o.loaded);
    ASSERT_NE(o.group, nullptr);
    ASSERT_EQ(o.marks->GetImageCount(), f.marks);
    o.marks->SetGroupFilter(-1);
    o.doc.RebuildImageBar();
    o.doc.RebuildImageBar();
    ASSERT_EQ(o.group->GetEntryCount(), f.marks);
    EXPECT_EQ(o.group->GetEntry(0)->GetImageWidth(), f.width);  // from the header
    EXPECT_EQ(CGNgImageInfo::GetDecodeCount(), 0);
    EXPECT_EQ(o.group->GetPictureBytes(), 0);

    // Two marks shown: drawing decodes each once; drawing again and rebuilding decode nothing.
    std::vector<SImageKey> keys;
    std::vector<int32_t> states;
    o.marks->GetImageStatesInRange(0, o.doc.GetDataCount(), keys, states);
    ASSERT_EQ(keys.size(), static_cast<size_t>(f.marks));
    o.marks->SetStates({keys[0], keys[1]}, {kImageNormal, kImageNormal});
    o.DrawShown();
    EXPECT_EQ(CGNgImageInfo::GetDecodeCount(), 2);
    o.DrawShown();
    o.doc.RebuildImageBar();
    o.DrawShown();
    EXPECT_EQ(CGNgImageInfo::GetDecodeCount(), 2);
    EXPECT_LE(o.group->GetPictureBytes(), kNgImagePictureCap);

    // A third shown with room for two: the oldest gives way, the held never pass the cap.
    const int64_t one = int64_t{o.group->GetEntry(0)->GetImageWidth()} * o.group->GetEntry(0)->GetImageHeight() * 4;
    o.group->SetPictureCap(2 * one);
    o.marks->SetStates({keys[2]}, {kImageNormal});
    o.DrawShown();
    EXPECT_EQ(CGNgImageInfo::GetDecodeCount(), 3);
    EXPECT_EQ(o.group->GetPictureCount(), 2);
    EXPECT_LE(o.group->GetPictureBytes(), 2 * one);
  }
}

TEST(ImageMarkDecodes, SixteenThousandOneBytePicturesOpenWithoutADecode) {
  CGNgImageInfo::ResetDecodeCount();
  SOpened o(test::BuildNktFile(test::ImageMarksNktFile(16000, {0x47})));
  ASSERT_TRUE(o.loaded);
  ASSERT_NE(o.group, nullptr);
  ASSERT_EQ(o.marks->GetImageCount(), 16000);
  o.marks->SetGroupFilter(-1);
  o.doc.RebuildImageBar();
  EXPECT_EQ(o.group->GetEntryCount(), 16000);
  // In the order of their ends (of equal ends the later first), each numbered by its place.
  for (int i = 1; i < o.marks->GetImageCount(); ++i) {
    const CZRImageData* a = o.marks->GetImage(i - 1);
    const CZRImageData* b = o.marks->GetImage(i);
    ASSERT_LE(a->endDataNumber, b->endDataNumber) << i;
    if (a->endDataNumber == b->endDataNumber) {
      ASSERT_GT(a->key.imageNumber, b->key.imageNumber) << i;
    }
  }
  // One byte is no picture: shown and drawn, nothing decodes.
  o.marks->SetAllNormal();
  o.DrawShown();
  EXPECT_EQ(CGNgImageInfo::GetDecodeCount(), 0);
  EXPECT_EQ(o.group->GetEntry(0)->GetImageWidth(), 0u);
}


// A 320 x 240 PNG in the mark's first payload (the image data) with an empty second one keeps
// its row, the commands on image marks are on, and the picture decodes at its size; with both
// payloads the second is the picture.
TEST(ImageMarkDecodes, AMarkWithItsPictureInTheFirstPayloadKeepsItsRow) {
  const auto smooth = [](int x, int y) { return RGB(x * 255 / 320, y * 255 / 240, 128); };
  const std::vector<uint8_t> png = test::PngImage(320, 240, smooth);
  const struct {
    const char* name;
    std::vector<uint8_t> first, second;
    uint32_t width;
  } marks[] = {
      {"first payload", png, {}, 320},
      {"both payloads", std::vector<uint8_t>(png.begin(), png.begin() + 100), png, 320},
  };
  for (const auto& m : marks) {
    SCOPED_TRACE(m.name);
    test::NktFileSpec spec = test::ImageMarksNktFile(1, {});
    spec.marks->images[0].payload1 = m.first;
    spec.marks->images[0].payload2 = m.second;
    SOpened o(test::BuildNktFile(spec));
    ASSERT_TRUE(o.loaded);
    ASSERT_NE(o.marks, nullptr);
    EXPECT_EQ(o.marks->GetImageCount(), 1);
    EXPECT_TRUE(o.doc.HasImageMarks());
    o.marks->SetGroupFilter(-1);
    o.doc.RebuildImageBar();
    ASSERT_EQ(o.group->GetEntryCount(), 1);
    EXPECT_EQ(o.group->GetEntry(0)->GetImageWidth(), m.width);
    EXPECT_NE(o.group->GetEntry(0)->GetImage(), nullptr);
  }
}

}  // namespace
}  // namespace ost
