// A contact sheet per look: every image the build writes beside the program (the skins, the
// list and sheet marks, the tool-bar strips, the integration tool bar, the display-setting
// strips, the dialogs' icons and the trend graph's own art), every frame of each, drawn twice
// its size on the look's face colour with its id beside it, against its golden image (reviewed
// once by eye; OST_WRITE_GOLDEN=1 writes them). An image only the other look's skin records
// name stays off a look's sheet; the images the looks share are on both.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/GdiObjects.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/skin/ListSkins.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

constexpr int kScale = 2;
constexpr int kSheetWidth = 1500;
constexpr int kMargin = 8;
constexpr int kLabelHeight = 14;
constexpr int kFrameGap = 3;
constexpr int kCellGap = 12;

// The image and mask ids the skin records of one look name.
std::set<int> SkinIdsOf(CGSkinStyleKind kind) {
  std::set<int> ids;
  auto add = [&](const SSkinImage& image) {
    if (image.ImageId) ids.insert(image.ImageId);
    if (image.MaskId) ids.insert(image.MaskId);
  };
  ForEachSkinImage(CGGetSkinStyle(kind), add);
  const SSkListSkins& lists = CGGetListSkins(kind);
  ForEachSkinImage(lists.ListColumnBtn, add);
  ForEachSkinImage(lists.FilterButton, add);
  ForEachSkinImage(lists.LogDispButton, add);
  return ids;
}

// The width of one frame of an image: the records' frame width where a record names the id,
// else the strip's height for a square-framed strip whose width holds whole frames (the tool
// bars and the integration bar), else the whole image.
int FrameWidthOf(int id, int width, int height) {
  for (CGSkinStyleKind kind : {CGSkinStyleKind::light, CGSkinStyleKind::dark}) {
    int found = 0;
    auto look = [&](const SSkinImage& image) {
      if ((image.ImageId == id || image.MaskId == id) && image.FrameWidth > 0) found = image.FrameWidth;
    };
    ForEachSkinImage(CGGetSkinStyle(kind), look);
    const SSkListSkins& lists = CGGetListSkins(kind);
    ForEachSkinImage(lists.ListColumnBtn, look);
    ForEachSkinImage(lists.FilterButton, look);
    ForEachSkinImage(lists.LogDispButton, look);
    if (found > 0 && width % found == 0) return found;
  }
  if (height > 0 && width > height && width % height == 0 && height >= 16) return height;
  return width;
}

struct SSheetImage {
  int id = 0;
  int frameWidth = 0;
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{nullptr, &cairo_surface_destroy};
  int Width() const { return cairo_image_surface_get_width(surface.get()); }
  int Height() const { return cairo_image_surface_get_height(surface.get()); }
  int Frames() const { return std::max(1, Width() / frameWidth); }
};

struct SPlaced {
  const SSheetImage* image;
  int x, y, framesPerRow;
};

// Lays the images out left to right in rows; a strip wider than the sheet wraps its frames.
int Lay(const std::vector<SSheetImage>& images, std::vector<SPlaced>& placed) {
  int x = kMargin, y = kMargin, rowHeight = 0;
  for (const SSheetImage& image : images) {
    const int step = image.frameWidth * kScale + kFrameGap;
    const int fit = std::max(1, (kSheetWidth - 2 * kMargin) / step);
    const int perRow = std::min(image.Frames(), fit);
    const int rows = (image.Frames() + perRow - 1) / perRow;
    const int width = std::max(44, perRow * step);
    const int height = kLabelHeight + rows * (image.Height() * kScale + kFrameGap);
    if (x + width > kSheetWidth - kMargin && x > kMargin) {
      x = kMargin;
      y += rowHeight + kCellGap;
      rowHeight = 0;
    }
    placed.push_back({&image, x, y, perRow});
    x += width + kCellGap;
    rowHeight = std::max(rowHeight, height);
  }
  return y + rowHeight + kMargin;
}

class ContactSheet : public test::SkinTest {};

TEST_F(ContactSheet, EveryImageAndFrameOfEachLook) {
  const std::string bitmaps = test::ShippedArtFolder() + "/bitmaps";
  std::set<int> all;
  for (const auto& entry : std::filesystem::directory_iterator(bitmaps)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() == ".png" && !stem.empty() &&
        std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
      all.insert(std::stoi(stem));
  }
  ASSERT_GT(all.size(), 300u);
  const std::set<int> light = SkinIdsOf(CGSkinStyleKind::light), dark = SkinIdsOf(CGSkinStyleKind::dark);

  test::TempFolder dir("contact_sheet");
  const struct {
    CGSkinStyleKind kind;
    const char* name;
    COLORREF face, text, outline;
  } looks[] = {{CGSkinStyleKind::light, "contact_light", RGB(236, 236, 236), RGB(20, 20, 20), RGB(190, 190, 190)},
               {CGSkinStyleKind::dark, "contact_dark", RGB(46, 46, 46), RGB(235, 235, 235), RGB(100, 100, 100)}};
  for (const auto& look : looks) {
    const std::set<int>& own = look.kind == CGSkinStyleKind::light ? light : dark;
    const std::set<int>& other = look.kind == CGSkinStyleKind::light ? dark : light;
    std::vector<SSheetImage> images;
    for (int id : all) {
      if (other.count(id) && !own.count(id)) continue;
      SSheetImage image;
      image.id = id;
      const std::string path = bitmaps + "/" + std::to_string(id) + ".png";
      image.surface.reset(cairo_image_surface_create_from_png(path.c_str()));
      ASSERT_EQ(cairo_surface_status(image.surface.get()), CAIRO_STATUS_SUCCESS) << path;
      ASSERT_GT(image.Width(), 0) << path;
      image.frameWidth = FrameWidthOf(id, image.Width(), image.Height());
      images.push_back(std::move(image));
    }
    std::vector<SPlaced> placed;
    const int height = Lay(images, placed);

    test::Canvas canvas(kSheetWidth, height, look.face);
    canvas.UseFont(MakeLogFont(u"Arial", 11));
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SetTextColor(look.text);
    cairo_surface_t* sheet = canvas.bitmap.Surface();
    ASSERT_NE(sheet, nullptr);
    cairo_surface_flush(sheet);
    cairo_t* cr = cairo_create(sheet);
    for (const SPlaced& p : placed) {
      const SSheetImage& image = *p.image;
      const int fw = image.frameWidth, fh = image.Height();
      for (int frame = 0; frame < image.Frames(); ++frame) {
        const int fx = p.x + (frame % p.framesPerRow) * (fw * kScale + kFrameGap);
        const int fy = p.y + kLabelHeight + (frame / p.framesPerRow) * (fh * kScale + kFrameGap);
        // A thin outline round each frame, so a blank or clipped frame shows as one.
        cairo_set_source_rgb(cr, GetRValue(look.outline) / 255.0, GetGValue(look.outline) / 255.0,
                             GetBValue(look.outline) / 255.0);
        cairo_rectangle(cr, fx - 1, fy - 1, fw * kScale + 2, fh * kScale + 2);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_rectangle(cr, fx, fy, fw * kScale, fh * kScale);
        cairo_clip(cr);
        cairo_translate(cr, fx, fy);
        cairo_scale(cr, kScale, kScale);
        cairo_set_source_surface(cr, image.surface.get(), -frame * fw, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
      }
    }
    cairo_destroy(cr);
    cairo_surface_mark_dirty(sheet);
    for (const SPlaced& p : placed) canvas.dc.TextOut(p.x, p.y, CString(Utf8ToUtf16(std::to_string(p.image->id))));
    test::ExpectGoldenIn("tests/ui/skin/golden", canvas.bitmap, look.name, 40, 5, dir);
  }
}

}  // namespace
}  // namespace ost
