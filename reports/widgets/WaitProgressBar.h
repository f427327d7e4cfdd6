// The indeterminate progress bar of the wait view: every draw moves a run of chunk images one
// chunk further right across a skinned trough; the run grows to a fifth of the bar, moves,
// drains at the right end and starts again from the left once it has left the bar. The wait view
// resets it when it opens and repaints it on a 100 ms timer. UI thread only.
#pragma once

#include <cstdint>

#include "ui/framework/Primitive.h"

namespace ost {

class CGBitmap;
enum class CGSkinStyleKind;

// The skin of every wait bar: the trough (a nine-patch) and the chunk image.
struct SWaitProgressBarSkin {
  int TroughBitmap = 0;  // resource ids; 0 is none
  int TroughMask = 0;
  int TroughWidth = 0;
  int TroughHeight = 0;
  int TroughLeft = 0;
  int TroughTop = 0;
  int TroughRight = 0;
  int TroughBottom = 0;
  int ChunkBitmap = 0;
  int ChunkMask = 0;
  int ChunkWidth = 0;
  int ChunkHeight = 0;
};

// The values of the Light and Dark styles.
const SWaitProgressBarSkin& GetWaitProgressBarSkin(CGSkinStyleKind kind);

class CGSkWaitProgressBar : public CGPrimitive {
  CG_CLASS(CGSkWaitProgressBar, CGPrimitive)

 public:
  CGSkWaitProgressBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  // The run back to the start.
  void Reset() { head_ = tail_ = 0; }
  // Stores the values and fetches the bitmaps from the bitmap cache (every bar; next paint).
  static void ApplySkin(const SWaitProgressBarSkin& skin);
  static const SWaitProgressBarSkin& GetSkin();
  // Forgets the skin and its bitmaps (before the bitmap cache goes).
  static void ResetSkin();

  // The trough, then one step of the run. Every draw advances the run.
  void Draw(CDC* dc) override;

  int GetHead() const { return head_; }
  int GetTail() const { return tail_; }

 private:
  int tail_ = 0;
  int head_ = 0;
};

}  // namespace ost
