/*
 * Paints the skinned buttons from their skin record and their current look. Push buttons copy
 * their face from a cache shared by all of them and draw the caption over it; the other buttons
 * draw straight to the target through DrawSkin. The cache key does not tell which skin a face came
 * from, so SetSkin must empty the cache, and a pointer taken from it holds only until the next
 * clear.
 */
#include "ui/skin/Buttons.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

namespace {

void DrawFrame(CDC* dc, const RECT& r, const SSkinFrame& f, const CGSkinImageBitmaps& b, int index) {
  if (f.FrameWidth <= 0 || f.FrameHeight <= 0) return;
  CGDrawNinePatch(dc, r, b.Image(), b.Mask(), f.FrameWidth, f.FrameHeight, f.EdgeLeft, f.EdgeTop, f.EdgeRight,
                  f.EdgeBottom, index);
}

// Disabled is tested first, so a disabled button shows 1 even when pressed or hovered; pressed in
// turn wins over hover.
int FaceIndex(uint32_t state, int pressed, int hover) {
  if (!(state & CG_STATE_ENABLED)) return 1;
  return pressed ? 2 : hover ? 3 : 0;
}

}  // namespace

// ---- CGSkPushButton

namespace {

// The faces of the push buttons drawn once over their background and kept, by size, frame index
// and background colour: a dialog of many buttons of a few sizes draws each face by one copy.
// Forgotten with every skin change; at most kMaxFaces are kept (all are dropped beyond that).
struct FaceKey {
  int32_t width, height, index;
  COLORREF back;
  bool operator==(const FaceKey&) const = default;
};
struct FaceKeyHash {
  size_t operator()(const FaceKey& k) const {
    // The casts through uint32_t keep a negative int from spreading its sign bits over the other
    // fields. Width 80 and height 24 start as 80 in the upper half and 24 in the lower.
    uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(k.width)) << 32) ^ static_cast<uint32_t>(k.height);
    h = h * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(k.back) << 8) ^ static_cast<uint32_t>(k.index);
    return static_cast<size_t>(h ^ (h >> 29));
  }
};
constexpr size_t kMaxFaces = 256;
std::unordered_map<FaceKey, std::unique_ptr<CBitmap>, FaceKeyHash>& Faces() {
  static std::unordered_map<FaceKey, std::unique_ptr<CBitmap>, FaceKeyHash> faces;
  return faces;
}

// The face of the key, drawn now when it is not kept yet; null when it cannot be made.
const CBitmap* FaceOf(CDC* dc, const FaceKey& key, const SSkinFrame& f, const CGSkinImageBitmaps& b) {
  auto& faces = Faces();
  if (auto it = faces.find(key); it != faces.end()) return it->second.get();
  // Nothing is stored for a refused size, and DrawLook then paints directly. At the limit of 4096
  // by 4096 one 24-bit face already takes 48 MiB.
  if (key.width <= 0 || key.height <= 0 || key.width > 4096 || key.height > 4096) return nullptr;
  auto bitmap = std::make_unique<CBitmap>();
  if (!bitmap->CreateDIBSection(key.width, key.height, 24)) return nullptr;
  CDC memory;
  if (!memory.CreateCompatibleDC(dc)) return nullptr;
  CBitmap* old = memory.SelectObject(bitmap.get());
  const RECT r{0, 0, key.width, key.height};
  memory.FillSolidRect(r, key.back);
  DrawFrame(&memory, r, f, b, key.index);
  memory.SelectObject(old);
  // Clearing before the insert keeps the new face: with 256 kept, the next miss leaves just that
  // one.
  if (faces.size() >= kMaxFaces) faces.clear();
  return faces.emplace(key, std::move(bitmap)).first->second.get();
}

}  // namespace

void CGSkPushButton::SetSkin(const SSkPushButtonSkin& record) {
  SkinState().Set(record);
  Faces().clear();
}

size_t CGSkPushButton::CachedFaceCount() { return Faces().size(); }
void CGSkPushButton::ForgetFaces() { Faces().clear(); }

void CGSkPushButton::DrawLook(CDC* dc, CGSkLook look) {
  const SSkPushButtonSkin& s = GetSkin();
  const bool enabled = IsActive();
  RECT r;
  GetRectInRoot(&r);
  // The look is tested before the enabled state, the reverse of FaceIndex, so a pressed look shows
  // 2 whatever the state.
  const int index = look == CGSkLook::pressed ? 2 : look == CGSkLook::hover ? 3 : enabled ? 0 : 1;
  const COLORREF back = GetBackColor();
  if (const CBitmap* face = FaceOf(dc, {RectWidth(r), RectHeight(r), index, back}, s.Face, SkinState().Images(0))) {
    CGDrawBitmap(dc, face, POINT{0, 0}, r);
  } else {
    CGFillRect3D(dc, r, 0, back, 0, 0);
    DrawFrame(dc, r, s.Face, SkinState().Images(0), index);
  }
  CString caption;
  GetText(&caption);
  if (caption.IsEmpty()) return;
  POINT shadow{s.ShadowOffsetX, s.ShadowOffsetY};
  POINT text{0, 0};
  COLORREF color = enabled ? s.TextColor : s.DisabledTextColor;
  if (look == CGSkLook::pressed) {
    // Text and shadow move by the same offset, so their distance stays: a shadow of 1,1 and a
    // pressed offset of 1,1 put the shadow at 2,2 and the text at 1,1.
    shadow = {s.ShadowOffsetX + s.PressedOffsetX, s.ShadowOffsetY + s.PressedOffsetY};
    text = {s.PressedOffsetX, s.PressedOffsetY};
    color = s.PressedTextColor;
  } else if (look == CGSkLook::hover) {
    color = s.HoverTextColor;
  }
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, shadow, s.ShadowColor, GetFont(), caption, 0);
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, text, color, GetFont(), caption, 0);
}

// ---- CGSkIconButton

void CGSkIconButton::OnMouseEnter(const CGPoint64& point) {
  CGPrimitive::OnMouseEnter(point);
  // While the pointer is over an active button it is painted by DrawDisabledOff, and OnMouseLeave
  // puts DrawNormal back; an inactive one is not repainted here.
  if (IsActive()) ShowInBackBuffer(&CGButton::DrawDisabledOff);
}

void CGSkIconButton::OnMouseLeave(const CGPoint64& point) {
  CGPrimitive::OnMouseLeave(point);
  if (IsActive()) ShowInBackBuffer(&CGButton::DrawNormal);
}

void CGSkIconButton::DrawFaceOf(CDC* dc, const SSkinFrame& face, const CGSkinImageBitmaps& bitmaps, uint32_t state,
                                int pressed, int hover) {
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 0, GetBackColor(), 0, 0);
  DrawFrame(dc, r, face, bitmaps, FaceIndex(state, pressed, hover));
}

void CGSkIconButton::DrawSkin(CDC* dc, uint32_t state, int pressed, int hover) {
  DrawFaceOf(dc, GetSkin().Face, SkinState().Images(0), state, pressed, hover);
  RECT r;
  GetRectInRoot(&r);
  const bool enabled = (state & CG_STATE_ENABLED) != 0;
  if (GetImageMode() & CG_IMAGE_STRIP) {
    // A strip shorter than the look's index shows its last image.
    const int count = GetImageMode() & 15;
    int index = !enabled ? 1 : pressed ? 2 : hover ? 3 : 0;
    // The lower limit is applied last, so a strip count of 0 gives index 0, not -1; with 2 images
    // a hover index of 3 becomes 1.
    index = std::max(0, std::min(index, count - 1));
    CGDrawStripImageMasked(dc, &r, CGBitmap::GetBitmap(GetNormalImage()), CGBitmap::GetBitmap(GetMaskImage()),
                           GetIconWidth(), GetIconHeight(), index);
  } else {
    // A look whose image did not load falls back as a missing id does: disabled to pressed,
    // pressed to normal, so one image that loads serves every look.
    const CBitmap* normal = CGBitmap::GetBitmap(GetNormalImage());
    const CBitmap* pressedImage = CGBitmap::GetBitmap(GetPressedImage());
    if (!pressedImage) pressedImage = normal;
    const CBitmap* disabled = CGBitmap::GetBitmap(GetDisabledImage());
    if (!disabled) disabled = pressedImage;
    // Without a strip there is no hover image, so hover shows the pressed one.
    CGDrawBitmapCentered(dc, &r, !enabled ? disabled : (pressed || hover) ? pressedImage : normal);
  }
}

// ---- CGSkColorizeIconBtn

CGSkColorizeIconBtn::~CGSkColorizeIconBtn() = default;

// The mask gives the icon's shape and a bitmap filled with one colour gives its paint, so one mask
// serves any tint. Without the strip mode or a loaded mask only the face is drawn.
void CGSkColorizeIconBtn::DrawSkin(CDC* dc, uint32_t state, int pressed, int hover) {
  const SSkColorizeIconBtnSkin& s = GetSkin();
  DrawFaceOf(dc, s.Face, SkinState().Images(0), state, pressed, hover);
  const CBitmap* mask = CGBitmap::GetBitmap(GetMaskImage());
  if (!(GetImageMode() & CG_IMAGE_STRIP) || !mask) return;
  if (!tint_) {
    tint_ = std::make_unique<CBitmap>();
    // A failed bitmap is dropped, so the next draw tries again instead of using an empty one.
    if (!tint_->CreateDIBSection(mask->Width(), mask->Height(), 24)) {
      tint_.reset();
      return;
    }
  }
  {
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(tint_.get());
    // Filled on every draw, so a new TintColor shows without making the bitmap again.
    memory.FillSolidRect(RECT{0, 0, tint_->Width(), tint_->Height()}, s.TintColor);
    memory.SelectObject(old);
  }
  const bool enabled = (state & CG_STATE_ENABLED) != 0;
  const int count = GetImageMode() & 15;
  // The order differs from the face's: 0 normal, 1 pressed or hover, 2 disabled. A strip of 2
  // images shows image 1 for disabled too.
  int index = !enabled ? 2 : (pressed || hover) ? 1 : 0;
  index = std::max(0, std::min(index, count - 1));
  RECT r;
  GetRectInRoot(&r);
  CGDrawStripImageMasked(dc, &r, tint_.get(), mask, GetIconWidth(), GetIconHeight(), index);
}

// ---- CGSkHideButton and CGSkShowButton

void CGSkHideButton::DrawSkin(CDC* dc, uint32_t state, int pressed, int hover) {
  const SSkinImage& image = GetSkin().Image;
  const CGSkinImageBitmaps& b = SkinState().Images(0);
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 0, GetBackColor(), 0, 0);
  CGDrawStripImageMasked(dc, &r, b.Image(), b.Mask(), image.FrameWidth, image.FrameHeight,
                         FaceIndex(state, pressed, hover));
}

// No background is filled here, unlike in CGSkHideButton, so what was painted before stays around
// the image.
void CGSkShowButton::DrawSkin(CDC* dc, uint32_t state, int pressed, int hover) {
  const SSkinImage& image = GetSkin().Image;
  const CGSkinImageBitmaps& b = SkinState().Images(0);
  RECT r;
  GetRectInRoot(&r);
  CGDrawStripImageMasked(dc, &r, b.Image(), b.Mask(), image.FrameWidth, image.FrameHeight,
                         FaceIndex(state, pressed, hover));
}

}  // namespace ost
