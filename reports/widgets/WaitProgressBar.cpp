/*
 * Draws the trough as a nine-patch and, over it, a run of chunk images between tail_ and head_,
 * two pixel offsets along the bar. A bar keeps just these offsets; sizes and bitmaps sit in one
 * static Skin that ApplySkin fills and Draw reads. Before ApplySkin, or after ResetSkin, the chunk
 * width is 0, so Draw stops after the trough and the run stands still.
 */
#include "reports/widgets/WaitProgressBar.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/skin/SkinStyles.h"

namespace ost {

namespace {

constexpr SWaitProgressBarSkin kLight{20005, 0, 9, 9, 4, 5, 4, 3, 20006, 0, 11, 10};
constexpr SWaitProgressBarSkin kDark{21105, 0, 15, 10, 7, 4, 7, 4, 21106, 0, 9, 6};

struct Skin {
  SWaitProgressBarSkin values;
  CGBitmap* trough = nullptr;
  CGBitmap* troughMask = nullptr;
  CGBitmap* chunk = nullptr;
  CGBitmap* chunkMask = nullptr;
};

Skin& TheSkin() {
  static Skin skin;
  return skin;
}

}  // namespace

const SWaitProgressBarSkin& GetWaitProgressBarSkin(CGSkinStyleKind kind) {
  return kind == CGSkinStyleKind::dark ? kDark : kLight;
}

CGSkWaitProgressBar::CGSkWaitProgressBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGPrimitive(parent, id, state, x, y, width, height) {}

void CGSkWaitProgressBar::ApplySkin(const SWaitProgressBarSkin& skin) {
  Skin& s = TheSkin();
  s.values = skin;
  s.trough = CGGetBitmap(skin.TroughBitmap);
  s.troughMask = CGGetBitmap(skin.TroughMask);
  s.chunk = CGGetBitmap(skin.ChunkBitmap);
  s.chunkMask = CGGetBitmap(skin.ChunkMask);
}

const SWaitProgressBarSkin& CGSkWaitProgressBar::GetSkin() { return TheSkin().values; }

void CGSkWaitProgressBar::ResetSkin() { TheSkin() = Skin{}; }

void CGSkWaitProgressBar::Draw(CDC* dc) {
  const Skin& s = TheSkin();
  const SWaitProgressBarSkin& v = s.values;
  RECT r;
  GetRectInRoot(&r);
  CGDrawNinePatch(dc, r, CGBitmap::GetBitmap(s.trough), CGBitmap::GetBitmap(s.troughMask), v.TroughWidth,
                  v.TroughHeight, v.TroughLeft, v.TroughTop, v.TroughRight, v.TroughBottom, 0);
  const int cw = v.ChunkWidth;
  if (cw < 1) return;
  const int width = static_cast<int>(r.right - r.left);
  head_ += cw;
  // With a width of 100 and chunks of 11, head_ goes 11, 22 and on to 99 while tail_ follows 20
  // behind, held at 0 at first. The next draw pins head_ at 100 and moves tail_ from 79 to 90; the
  // one after gives 101, past the width, and both return to 0.
  if (head_ > width) {
    head_ = width;
    tail_ += cw;
  } else {
    tail_ = head_ - width / 5;
  }
  if (tail_ < 0) {
    tail_ = 0;
  } else if (tail_ > width) {
    head_ = tail_ = 0;
  }
  RECT chunk{r.left + 3 + tail_, r.top + 3, r.left + 3 + tail_ + std::min(head_ - tail_, cw), r.bottom - 3};
  // Rounds up: a run of 20 with chunks of 11 takes two images. An empty run gives 0, so that draw
  // shows the trough alone.
  const int n = (head_ - tail_ + cw - 1) / cw;
  if (n < 1) return;
  const RECT source{0, 0, cw, v.ChunkHeight};
  const CBitmap* bitmap = CGBitmap::GetBitmap(s.chunk);
  const CBitmap* mask = CGBitmap::GetBitmap(s.chunkMask);
  for (int i = 0; i < n; ++i) {
    // The right limit lies past the bar; the element's clipping keeps the chunk inside it.
    chunk.right = std::min<decltype(chunk.right)>(chunk.right, r.right + 3);
    CGStretchMaskedBitmap(dc, bitmap, mask, source, chunk);
    OffsetRect(&chunk, cw, 0);
  }
}

}  // namespace ost
