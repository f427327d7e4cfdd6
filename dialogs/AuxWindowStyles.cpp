#include "dialogs/AuxWindowStyles.h"

#include "ui/framework/ResourceCaches.h"

namespace ost {

namespace {

struct SSlots {
  SProgressWindowStyle progress;
  SImageWindowStyle image;
  SFileInfoWindowStyle info;
};

SSlots& Slots() {
  static SSlots slots;
  return slots;
}

// Id 0 names no bitmap.
CGBitmap* BitmapOf(int32_t id) { return id != 0 ? CGGetBitmap(id) : nullptr; }

}  // namespace

const SAuxWindowStyles& GetAuxWindowStyles(bool dark) { return dark ? kAuxWindowStylesDark : kAuxWindowStylesLight; }

void ApplyAuxWindowStyles(const SAuxWindowStyles& styles) {
  SSlots& slots = Slots();
  SProgressWindowStyle& progress = slots.progress;
  progress.Frame = styles.ProgressFrame;
  progress.Borders = styles.ProgressBorders;
  progress.Close = styles.ProgressClose;
  progress.FrameImage = BitmapOf(styles.ProgressFrame[0]);
  progress.CloseImage = BitmapOf(styles.ProgressClose[0]);
  progress.CloseMask = BitmapOf(styles.ProgressClose[1]);
  slots.image = SImageWindowStyle{styles.ImageCopy, styles.ImagePrint, styles.ImageColors};
  slots.info = SFileInfoWindowStyle{styles.InfoCopy, styles.InfoPrint};
}

const SProgressWindowStyle& GetProgressWindowStyle() { return Slots().progress; }
const SImageWindowStyle& GetImageWindowStyle() { return Slots().image; }
const SFileInfoWindowStyle& GetFileInfoWindowStyle() { return Slots().info; }

}  // namespace ost
