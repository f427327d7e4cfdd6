/*
 * Draws the skinned entry fields: text, file path, drop-down, date and number fields. Each Draw
 * picks its colours by the enabled state, paints frame and fill, and then puts the value on top;
 * fields with masked text show a mask or no digits at all. The up/down fields replace the base
 * class's plain buttons with skinned ones in their constructors, and the date field recolours and
 * places its parts each time it is drawn. Skin records are set per class, and both up/down classes
 * pass theirs on to the same two button classes.
 */
#include "ui/skin/Entries.h"

#include <algorithm>

#include "platform/WideFormat.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Label.h"

namespace ost {

namespace {

constexpr int kDropButtonWidth = 16;

struct EntryColors {
  COLORREF fill, border, text;
};
// One overload for each record type brings the colours into a single form, so the drawing code can
// choose between enabled and disabled in one place.
EntryColors ColorsOf(const SSkEntrySkin& s, bool enabled) {
  return enabled ? EntryColors{s.FillColor, s.BorderColor, s.TextColor}
                 : EntryColors{s.DisabledFillColor, s.DisabledBorderColor, s.DisabledTextColor};
}
EntryColors ColorsOf(const SSkComboBoxSkin& s, bool enabled) {
  return enabled ? EntryColors{s.FillColor, s.BorderColor, s.TextColor}
                 : EntryColors{s.DisabledFillColor, s.DisabledBorderColor, s.DisabledTextColor};
}
EntryColors ColorsOf(const SSkDigitalVolumeSkin& s, bool enabled) {
  return enabled ? EntryColors{s.FillColor, s.BorderColor, s.TextColor}
                 : EntryColors{s.DisabledFillColor, s.DisabledBorderColor, s.DisabledTextColor};
}

bool Enabled(const CGPrimitive* element) { return element->HasEffectiveState(CG_STATE_ACTIVE); }

// The drop button: the Button nine-patch and the Arrow centred in it, frame 0 or 1.
void DrawDropButton(CDC* dc, RECT button, const CGSkinState<SSkComboBoxSkin>& skin, bool enabled) {
  // A field too small for the button column gives an empty rectangle here. Button and arrow are
  // then tested separately, so a skin may supply just one of them.
  if (RectWidth(button) <= 0 || RectHeight(button) <= 0) return;
  const SSkComboBoxSkin& s = skin.Get();
  const int index = enabled ? 0 : 1;
  if (s.Button.FrameWidth > 0 && s.Button.FrameHeight > 0)
    CGDrawNinePatch(dc, button, skin.Images(0).Image(), skin.Images(0).Mask(), s.Button.FrameWidth,
                    s.Button.FrameHeight, s.Button.EdgeLeft, s.Button.EdgeTop, s.Button.EdgeRight, s.Button.EdgeBottom,
                    index);
  if (s.Arrow.FrameWidth > 0 && s.Arrow.FrameHeight > 0)
    CGDrawStripImageMasked(dc, &button, skin.Images(1).Image(), skin.Images(1).Mask(), s.Arrow.FrameWidth,
                           s.Arrow.FrameHeight, index);
}

}  // namespace

// ---- Entry fields

void CGSkDrawEntryField(CDC* dc, CGTextEdit* field, const SSkEntrySkin& skin, const CString& value) {
  const EntryColors c = ColorsOf(skin, Enabled(field));
  RECT r;
  field->GetRectInRoot(&r);
  const int frame = field->GetBorderWidth();
  CGFillRect3D(dc, r, frame, c.fill, c.border, c.border);
  CString text = value;
  // The mask replaces the text before anything is drawn, so the plain value of a masked field
  // never reaches the DC.
  if (field->GetState() & CG_STATE_MASKED_TEXT) {
    CString mask;
    CGMakePasswordMask(value, &mask);
    text = mask;
  }
  InflateRect(&r, -frame, -frame);
  CGDrawTextInRect(dc, r, 3, field->GetAlignment(), c.text, field->GetFont(), text, 1);
}

void CGSkFilePathText::Draw(CDC* dc) {
  CString path;
  GetEditText(&path);
  // The shortened path is used for drawing only; the field keeps its full text.
  CString shortened;
  CGShortenPathToFit(GetFont(), static_cast<int>(GetWidth()), path, &shortened);
  CGSkDrawEntryField(dc, this, CGSkText::GetSkin(), shortened);
}

// ---- Drop-down fields

void CGSkDrawComboField(CDC* dc, CGComboBox* field, const CGSkinState<SSkComboBoxSkin>& skin, int alignment) {
  const bool enabled = Enabled(field);
  const EntryColors c = ColorsOf(skin.Get(), enabled);
  RECT r;
  field->GetRectInRoot(&r);
  CGFillRect3D(dc, r, 1, c.fill, c.border, c.border);
  // The button column stays inside the frame: a field narrower than the column keeps its frame.
  RECT button = r;
  InflateRect(&button, -2, -2);
  // In a field 100 wide the inset rectangle is 2 to 98 and the button 82 to 98. In one 12 wide it
  // is 2 to 10, and max keeps the left edge at 2 instead of -6.
  button.left = std::max(button.left, button.right - kDropButtonWidth);
  DrawDropButton(dc, button, skin, enabled);
  CString text;
  field->GetEditText(&text);
  // An empty field is finished here, with its frame and drop button already drawn.
  if (text.IsEmpty()) return;
  RECT textRect = r;
  textRect.right -= kDropButtonWidth;
  CGDrawTextInRect(dc, textRect, 4, alignment, c.text, field->GetFont(), text, 1);
}

void CGSkComboBox::Draw(CDC* dc) { CGSkDrawComboField(dc, this, SkinState(), GetAlignment()); }
void CGSkComboBoxEx::Draw(CDC* dc) { CGSkDrawComboField(dc, this, SkinState(), GetAlignment()); }

// ---- The date field

void CGSkCalendar::Draw(CDC* dc) {
  const SSkComboBoxSkin& s = GetSkin();
  const bool enabled = Enabled(this);
  // The parts are elements with colours of their own, so the skin's colours are handed to them on
  // each Draw; that way a new skin or a change of the enabled state shows at the next paint. The
  // text colour has separate setters for the two states, the background only one.
  for (CGIntValue* field : {GetYearField(), GetMonthField(), GetDayField()}) {
    if (!field) continue;
    if (enabled) {
      field->SetForeColor(s.TextColor);
      field->SetBackColor(s.FillColor);
    } else {
      field->SetDisabledTextColor(s.DisabledTextColor);
      field->SetBackColor(s.DisabledFillColor);
    }
  }
  for (CGLabel* separator : {GetFirstSeparator(), GetSecondSeparator()})
    if (separator) separator->SetLabelTextColor(enabled ? s.TextColor : s.DisabledTextColor);
  RECT r;
  GetRectInRoot(&r);
  CGDrawFrameRect(dc, r, GetMargin(), 1, enabled ? s.BorderColor : s.DisabledBorderColor,
                  enabled ? s.FillColor : s.DisabledFillColor);
  DrawDropButton(dc, GetDropButtonRect());
  // Placing the parts during Draw picks up a changed height or font size setting without a
  // separate layout call.
  LayoutParts();
}

// The same column as in CGSkDrawComboField, held inside the frame in the same way, but with the
// width taken from GetButtonWidth.
RECT CGSkCalendar::GetDropButtonRect() const {
  RECT button;
  GetRectInRoot(&button);
  InflateRect(&button, -2, -2);
  button.left = std::max(button.left, button.right - GetButtonWidth());
  return button;
}

// The member hides the function of the same name above, so the call has to be qualified to reach
// that one.
void CGSkCalendar::DrawDropButton(CDC* dc, const RECT& button) {
  ::ost::DrawDropButton(dc, button, SkinState(), Enabled(this));
}

// With a margin of 1 and the normal font size, the year starts at 4, the separators at 39 and 66,
// the month at 47 and the day at 74, ending at 90. The large size doubles widths and gaps but not
// the margin. A missing part takes no room, so the ones after it move left.
void CGSkCalendar::LayoutParts() {
  const int scale = CGFontSizeType::IsLarge() ? 2 : 1;
  const int gap = 3 * scale;
  const int64_t frame = GetMargin();
  const int64_t h = GetHeight() - 2 * frame;
  int64_t x = frame + gap;
  const struct {
    CGPrimitive* part;
    int width;
  } parts[] = {{GetYearField(), 32 * scale},
               {GetFirstSeparator(), 5 * scale},
               {GetMonthField(), 16 * scale},
               {GetSecondSeparator(), 5 * scale},
               {GetDayField(), 16 * scale}};
  for (const auto& p : parts) {
    if (!p.part) continue;
    p.part->SetPosSize(x, frame, p.width, h);
    x += p.width + gap;
  }
}

// ---- Up/down fields

namespace {

// The plain buttons the base made go; skinned ones take their places (a button that cannot be
// made is reported and its place stays empty).
template <class Volume, class Replace>
void SkinTheButtons(Volume* volume, Replace replace) {
  // The base constructor must have run, as it makes the buttons deleted here.
  delete volume->GetDownButton();
  delete volume->GetUpButton();
  // Clears the stored pointers right after the deletes, so the volume does not refer to destroyed
  // buttons while the new ones are being made.
  replace(nullptr, nullptr);
  CGPrimitive* down = CGNew<CGSkVolumeDownButton>(volume, 0, CG_STATE_ACTIVE);
  CGCheckAlloc(down, u"");
  CGPrimitive* up = CGNew<CGSkVolumeUpButton>(volume, 0, CG_STATE_ACTIVE);
  CGCheckAlloc(up, u"");
  replace(down, up);
}

// R with its right at the up button's left (or R's right without one), minus 2.
RECT ValueRect(const CGPrimitive* volume, const CGPrimitive* up) {
  // The up button's rectangle is relative to the volume, so the volume's left is added: with
  // r.left = 100 and the button at 80, the value ends at 180 - 2 = 178.
  RECT r;
  volume->GetRectInRoot(&r);
  if (up) r.right = static_cast<int32_t>(r.left + up->Rect().left);
  r.right -= 2;
  return r;
}

}  // namespace

// The button skins are shared with CGSkDigitalVolume64, whose SetSkin writes the same two, so the
// later call decides how the buttons of both look.
void CGSkDigitalVolume::SetSkin(const SSkDigitalVolumeSkin& record) {
  SkinState().Set(record);
  CGSkVolumeUpButton::SetSkin(record.UpButton);
  CGSkVolumeDownButton::SetSkin(record.DownButton);
}

void CGSkDigitalVolume64::SetSkin(const SSkDigitalVolumeSkin& record) {
  SkinState().Set(record);
  CGSkVolumeUpButton::SetSkin(record.UpButton);
  CGSkVolumeDownButton::SetSkin(record.DownButton);
}

CGSkDigitalVolume::CGSkDigitalVolume(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGDigitalVolume(parent, id, state, x, y, width, height) {
  // The lambda lets the shared template reach this class's ReplaceButtons, which takes the down
  // button first.
  SkinTheButtons(this, [this](CGPrimitive* down, CGPrimitive* up) { ReplaceButtons(down, up); });
}

CGSkDigitalVolume64::CGSkDigitalVolume64(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGDigitalVolume64(parent, id, state, x, y, width, height) {
  SkinTheButtons(this, [this](CGPrimitive* down, CGPrimitive* up) { ReplaceButtons(down, up); });
}

CGSkDigitalVolume64::CGSkDigitalVolume64(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                         COLORREF textColor, COLORREF fillColor, COLORREF topLeftColor,
                                         COLORREF bottomRightColor)
    : CGDigitalVolume64(parent, id, state, x, y, width, height, textColor, fillColor, topLeftColor, bottomRightColor) {
  SkinTheButtons(this, [this](CGPrimitive* down, CGPrimitive* up) { ReplaceButtons(down, up); });
}

void CGSkDigitalVolume::Draw(CDC* dc) {
  const EntryColors c = ColorsOf(GetSkin(), Enabled(this));
  RECT r;
  GetRectInRoot(&r);
  CGDrawFrameRect(dc, r, 1, 1, c.border, c.fill);
  if (GetState() & CG_STATE_MASKED_TEXT) return;
  const CString text(FormatWide(u"%ld", GetDisplayedValue()));
  CGDrawTextInRect(dc, ValueRect(this, GetUpButton()), 2, CG_ALIGN_RIGHT, c.text, GetFont(), text, 0);
}

void CGSkDigitalVolume64::Draw(CDC* dc) {
  const EntryColors c = ColorsOf(GetSkin(), Enabled(this));
  RECT r;
  GetRectInRoot(&r);
  CGDrawFrameRect(dc, r, 1, 1, c.border, c.fill);
  if (GetState() & CG_STATE_MASKED_TEXT) return;
  // The digits come from GetEditText and not through %ld, which on Windows reads a 32-bit long and
  // could not carry a 64-bit value.
  CString text;
  GetEditText(&text);
  CGDrawTextInRect(dc, ValueRect(this, GetUpButton()), 2, CG_ALIGN_RIGHT, c.text, GetFont(), text, 0);
}

// ---- The read-only number

void CGSkIntDigital::Draw(CDC* dc) {
  const EntryColors c = ColorsOf(GetSkin(), Enabled(this));
  RECT r;
  GetRectInRoot(&r);
  CGDrawFrameRect(dc, r, 1, 1, c.border, c.fill);
  if (GetState() & CG_STATE_MASKED_TEXT) return;
  const CString text(FormatWide(u"%ld", GetDisplayedValue()));
  // There are no buttons to leave room for, so the number gets the whole rectangle and the field's
  // own alignment.
  CGDrawTextInRect(dc, r, 4, GetAlignment(), c.text, GetFont(), text, 0);
}

// An invalid file name is dropped without notice: the field keeps its earlier text, and the caller
// has to read it back to find out.
void CGSkFileNameText::SetEditText(const CString& text) {
  if (CGFileNameText::IsValidFileName(text)) CGSkText::SetEditText(text);
}

}  // namespace ost
