// The skin: the record shapes, the record of every skinned widget class, the style record that
// holds one of each, and the class-wide skin state each skinned class draws from.
//
// The skin is class-wide: each skinned class keeps one static copy of its record and of the
// bitmaps resolved from its image and mask ids (borrowed from the framework's bitmap cache,
// CGGetBitmap, which owns them). A style is applied by handing every class its record; widgets
// read their class's copy when they draw, so a style change shows at the next repaint. Before the
// first style is applied every record is zero (no images, black everywhere).
//
// Everything here runs on the UI thread. The resolved bitmaps belong to the root master's cache:
// a test that deletes the root master resets the skin (CGResetWidgetSkins) before making another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/WinTypes.h"

namespace ost {

class CBitmap;
class CGBitmap;

// ---- Shared shapes

// A horizontal strip of frames, each FrameWidth x FrameHeight; frame n begins at n x FrameWidth.
// A 1-bit mask makes its black pixels transparent, a 24-bit mask blends; id 0 is none.
struct SSkinImage {
  int32_t ImageId = 0;
  int32_t MaskId = 0;
  int32_t FrameWidth = 0;
  int32_t FrameHeight = 0;
};

// A framed image drawn as a nine-patch cut at the four edges.
struct SSkinFrame {
  int32_t ImageId = 0;
  int32_t MaskId = 0;
  int32_t FrameWidth = 0;
  int32_t FrameHeight = 0;
  int32_t EdgeLeft = 0;
  int32_t EdgeTop = 0;
  int32_t EdgeRight = 0;
  int32_t EdgeBottom = 0;

  SSkinImage Image() const { return {ImageId, MaskId, FrameWidth, FrameHeight}; }
};

// A frame stretched over the button and an icon centred at its natural size, same frame index.
struct SSkinButton {
  SSkinFrame Frame;
  SSkinImage Icon;
};

struct SSkBarSkin {
  SSkinFrame Thumb;
  SSkinFrame Track;
};

struct SSkScrollBarSkin {
  SSkBarSkin Bar;
  SSkinButton FirstButton;
  SSkinButton SecondButton;
};

// The plain colours while the element is shown and enabled along its whole path, the Disabled
// ones otherwise.
struct SSkEntrySkin {
  COLORREF FillColor = 0;
  COLORREF DisabledFillColor = 0;
  COLORREF BorderColor = 0;
  COLORREF DisabledBorderColor = 0;
  COLORREF TextColor = 0;
  COLORREF DisabledTextColor = 0;
};

// ---- The widget records, in the order of the style record

struct SSkLabelSkin {
  COLORREF TextColor = 0;
  COLORREF BackColor = 0;
};

struct SSkEditSkin {
  COLORREF FrameLeftColor = 0;
  COLORREF FrameTopColor = 0;
  COLORREF FrameRightColor = 0;
  COLORREF FrameBottomColor = 0;
  COLORREF TextColor = 0;
  COLORREF BackColor = 0;
};

struct SSkComboSkin {
  SSkinFrame Button;
  SSkinImage Arrow;
  COLORREF BackColor = 0;
  COLORREF TextColor = 0;
  COLORREF OuterFrameColor = 0;
  COLORREF InnerFrameColor = 0;
};

struct SSkProgressBarSkin {
  SSkinFrame Frame;
  SSkinImage Bar;
};

struct SSkComboBoxSkin {
  SSkinFrame Button;
  SSkinImage Arrow;
  COLORREF FillColor = 0;
  COLORREF DisabledFillColor = 0;
  COLORREF BorderColor = 0;
  COLORREF DisabledBorderColor = 0;
  COLORREF TextColor = 0;
  COLORREF DisabledTextColor = 0;
};

struct SSkPushButtonSkin {
  SSkinFrame Face;
  int32_t PressedOffsetX = 0;
  int32_t PressedOffsetY = 0;
  int32_t ShadowOffsetX = 0;
  int32_t ShadowOffsetY = 0;
  COLORREF TextColor = 0;
  COLORREF DisabledTextColor = 0;
  COLORREF PressedTextColor = 0;
  COLORREF HoverTextColor = 0;
  COLORREF ShadowColor = 0;
};

struct SSkIconButtonSkin {
  SSkinFrame Face;
};

struct SSkRadioIconButtonSkin {
  SSkinImage Image;
  COLORREF TextColor = 0;
  COLORREF DisabledTextColor = 0;
};

struct SSkTogIconButtonSkin {
  SSkinImage Image;
  COLORREF TextColor = 0;
  COLORREF DisabledTextColor = 0;
};

struct SSkTabPageSkin {
  SSkinFrame Tab;
  SSkinFrame Frame;
  COLORREF TabTextColor = 0;
  COLORREF SelectedTabTextColor = 0;
  COLORREF DisabledTabTextColor = 0;
  COLORREF DisabledSelectedTabTextColor = 0;
  COLORREF PageColor = 0;
  COLORREF DisabledPageColor = 0;
  COLORREF ShadowColor = 0;
  int32_t ShadowOffsetX = 0;
  int32_t ShadowOffsetY = 0;
};

struct SSkSpreaderSkin {
  SSkinFrame Grip;
};

struct SSkSplitterSkin {
  SSkinFrame Grip;
};

struct SSkRootSkin {
  COLORREF BackColor = 0;
};

struct SSkButtonLabelSkin {
  SSkinImage Face;
  COLORREF BorderLeftColor = 0;
  COLORREF BorderTopColor = 0;
  COLORREF BorderRightColor = 0;
  COLORREF BorderBottomColor = 0;
  COLORREF DisabledBorderLeftColor = 0;
  COLORREF DisabledBorderTopColor = 0;
  COLORREF DisabledBorderRightColor = 0;
  COLORREF DisabledBorderBottomColor = 0;
  COLORREF TextColor = 0;
  COLORREF DisabledTextColor = 0;
};

struct SSkDigitalVolumeSkin {
  COLORREF FillColor = 0;
  COLORREF DisabledFillColor = 0;
  COLORREF BorderColor = 0;
  COLORREF DisabledBorderColor = 0;
  COLORREF TextColor = 0;
  COLORREF DisabledTextColor = 0;
  SSkinButton UpButton;
  SSkinButton DownButton;
};

struct SSkGroupBoxSkin {
  SSkinFrame Frame;
  COLORREF TextColor = 0;
  COLORREF DisabledTextColor = 0;
};

struct SSkRadioGroupBoxSkin {
  SSkinFrame Frame;
  SSkinImage Radio;
  COLORREF TextColor = 0;
  COLORREF DisabledTextColor = 0;
};

struct SSkTogGroupBoxSkin {
  SSkinFrame Frame;
  SSkinImage Check;
  COLORREF TextColor = 0;
  COLORREF DisabledTextColor = 0;
};

struct SSkPageControllerSkin {
  SSkinButton LeftButton;
  SSkinButton RightButton;
};

struct SSkPageFastControllerSkin {
  SSkinButton LeftButton;
  SSkinButton FastLeftButton;
  SSkinButton FastRightButton;
  SSkinButton RightButton;
};

struct SSkShowButtonSkin {
  SSkinImage Image;
};

struct SSkHideButtonSkin {
  SSkinImage Image;
};

struct SSkColorizeIconBtnSkin {
  SSkinFrame Face;
  COLORREF TintColor = 0;
};

// The widget records of one style, in this order. The sheet-gadget records and those of other
// subsystems are applied beside it (SkinStyles.h).
struct SSkinStyle {
  SSkLabelSkin Label;
  SSkEditSkin Edit;
  SSkComboSkin Combo;
  SSkProgressBarSkin ProgressBar;
  SSkEntrySkin Entry;
  SSkComboBoxSkin ComboBox;
  SSkPushButtonSkin PushButton;
  SSkIconButtonSkin IconButton;
  SSkRadioIconButtonSkin RadioIconButton;
  SSkTogIconButtonSkin TogIconButton;
  SSkTabPageSkin TabPage;
  SSkSpreaderSkin Spreader;
  SSkSplitterSkin HSplitter;
  SSkSplitterSkin VSplitter;
  SSkScrollBarSkin HThinScrollBar;
  SSkScrollBarSkin VThinScrollBar;
  SSkScrollBarSkin HScrollBar;
  SSkScrollBarSkin VScrollBar;
  SSkRootSkin Root;
  SSkButtonLabelSkin ButtonLabel;
  SSkDigitalVolumeSkin DigitalVolume;
  SSkGroupBoxSkin GroupBox;
  SSkRadioGroupBoxSkin RadioGroupBox;
  SSkTogGroupBoxSkin TogGroupBox;
  SSkPageControllerSkin PageController;
  SSkPageFastControllerSkin PageFastController;
  SSkComboBoxSkin Calendar;
  SSkShowButtonSkin ShowButton;
  SSkHideButtonSkin HideButton;
  SSkColorizeIconBtnSkin ColorizeIconBtn;

  // Hands every skinned widget class its record (see SkinStyles.cpp for the order).
  void ApplyWidgetSkins() const;
};

// ---- Class-wide skin state

// One image or mask id resolved through the bitmap cache: the cache entry (null for id 0 or
// without a cache) and its bitmap (null also when the resource could not be loaded).
struct CGSkinBitmap {
  CGBitmap* entry = nullptr;
  const CBitmap* Get() const;
};

// An SSkinImage with its image and mask resolved.
struct CGSkinImageBitmaps {
  CGSkinBitmap image;
  CGSkinBitmap mask;
  const CBitmap* Image() const { return image.Get(); }
  const CBitmap* Mask() const { return mask.Get(); }
};

CGSkinBitmap CGResolveSkinBitmap(int32_t id);

// The images of each record shape, in field order: ForEachSkinImage calls f with each
// SSkinImage (the image part of each SSkinFrame).
template <class F>
void ForEachSkinImage(const SSkinImage& image, F&& f) {
  f(image);
}
template <class F>
void ForEachSkinImage(const SSkinFrame& frame, F&& f) {
  f(frame.Image());
}
template <class F>
void ForEachSkinImage(const SSkinButton& button, F&& f) {
  ForEachSkinImage(button.Frame, f);
  ForEachSkinImage(button.Icon, f);
}
template <class F>
void ForEachSkinImage(const SSkScrollBarSkin& bar, F&& f) {
  ForEachSkinImage(bar.Bar.Thumb, f);
  ForEachSkinImage(bar.Bar.Track, f);
  ForEachSkinImage(bar.FirstButton, f);
  ForEachSkinImage(bar.SecondButton, f);
}
template <class F>
void ForEachSkinImage(const SSkLabelSkin&, F&&) {}
template <class F>
void ForEachSkinImage(const SSkEditSkin&, F&&) {}
template <class F>
void ForEachSkinImage(const SSkEntrySkin&, F&&) {}
template <class F>
void ForEachSkinImage(const SSkRootSkin&, F&&) {}
template <class F>
void ForEachSkinImage(const SSkComboSkin& s, F&& f) {
  ForEachSkinImage(s.Button, f);
  ForEachSkinImage(s.Arrow, f);
}
template <class F>
void ForEachSkinImage(const SSkProgressBarSkin& s, F&& f) {
  ForEachSkinImage(s.Frame, f);
  ForEachSkinImage(s.Bar, f);
}
template <class F>
void ForEachSkinImage(const SSkComboBoxSkin& s, F&& f) {
  ForEachSkinImage(s.Button, f);
  ForEachSkinImage(s.Arrow, f);
}
template <class F>
void ForEachSkinImage(const SSkPushButtonSkin& s, F&& f) {
  ForEachSkinImage(s.Face, f);
}
template <class F>
void ForEachSkinImage(const SSkIconButtonSkin& s, F&& f) {
  ForEachSkinImage(s.Face, f);
}
template <class F>
void ForEachSkinImage(const SSkRadioIconButtonSkin& s, F&& f) {
  ForEachSkinImage(s.Image, f);
}
template <class F>
void ForEachSkinImage(const SSkTogIconButtonSkin& s, F&& f) {
  ForEachSkinImage(s.Image, f);
}
template <class F>
void ForEachSkinImage(const SSkTabPageSkin& s, F&& f) {
  ForEachSkinImage(s.Tab, f);
  ForEachSkinImage(s.Frame, f);
}
template <class F>
void ForEachSkinImage(const SSkSpreaderSkin& s, F&& f) {
  ForEachSkinImage(s.Grip, f);
}
template <class F>
void ForEachSkinImage(const SSkSplitterSkin& s, F&& f) {
  ForEachSkinImage(s.Grip, f);
}
template <class F>
void ForEachSkinImage(const SSkButtonLabelSkin& s, F&& f) {
  ForEachSkinImage(s.Face, f);
}
template <class F>
void ForEachSkinImage(const SSkDigitalVolumeSkin& s, F&& f) {
  ForEachSkinImage(s.UpButton, f);
  ForEachSkinImage(s.DownButton, f);
}
template <class F>
void ForEachSkinImage(const SSkGroupBoxSkin& s, F&& f) {
  ForEachSkinImage(s.Frame, f);
}
template <class F>
void ForEachSkinImage(const SSkRadioGroupBoxSkin& s, F&& f) {
  ForEachSkinImage(s.Frame, f);
  ForEachSkinImage(s.Radio, f);
}
template <class F>
void ForEachSkinImage(const SSkTogGroupBoxSkin& s, F&& f) {
  ForEachSkinImage(s.Frame, f);
  ForEachSkinImage(s.Check, f);
}
template <class F>
void ForEachSkinImage(const SSkPageControllerSkin& s, F&& f) {
  ForEachSkinImage(s.LeftButton, f);
  ForEachSkinImage(s.RightButton, f);
}
template <class F>
void ForEachSkinImage(const SSkPageFastControllerSkin& s, F&& f) {
  ForEachSkinImage(s.LeftButton, f);
  ForEachSkinImage(s.FastLeftButton, f);
  ForEachSkinImage(s.FastRightButton, f);
  ForEachSkinImage(s.RightButton, f);
}
template <class F>
void ForEachSkinImage(const SSkShowButtonSkin& s, F&& f) {
  ForEachSkinImage(s.Image, f);
}
template <class F>
void ForEachSkinImage(const SSkHideButtonSkin& s, F&& f) {
  ForEachSkinImage(s.Image, f);
}
template <class F>
void ForEachSkinImage(const SSkColorizeIconBtnSkin& s, F&& f) {
  ForEachSkinImage(s.Face, f);
}

// Every image of a style's widget records, record by record.
template <class F>
void ForEachSkinImage(const SSkinStyle& s, F&& f) {
  ForEachSkinImage(s.Combo, f);
  ForEachSkinImage(s.ProgressBar, f);
  ForEachSkinImage(s.ComboBox, f);
  ForEachSkinImage(s.PushButton, f);
  ForEachSkinImage(s.IconButton, f);
  ForEachSkinImage(s.RadioIconButton, f);
  ForEachSkinImage(s.TogIconButton, f);
  ForEachSkinImage(s.TabPage, f);
  ForEachSkinImage(s.Spreader, f);
  ForEachSkinImage(s.HSplitter, f);
  ForEachSkinImage(s.VSplitter, f);
  ForEachSkinImage(s.HThinScrollBar, f);
  ForEachSkinImage(s.VThinScrollBar, f);
  ForEachSkinImage(s.HScrollBar, f);
  ForEachSkinImage(s.VScrollBar, f);
  ForEachSkinImage(s.ButtonLabel, f);
  ForEachSkinImage(s.DigitalVolume, f);
  ForEachSkinImage(s.GroupBox, f);
  ForEachSkinImage(s.RadioGroupBox, f);
  ForEachSkinImage(s.TogGroupBox, f);
  ForEachSkinImage(s.PageController, f);
  ForEachSkinImage(s.PageFastController, f);
  ForEachSkinImage(s.Calendar, f);
  ForEachSkinImage(s.ShowButton, f);
  ForEachSkinImage(s.HideButton, f);
  ForEachSkinImage(s.ColorizeIconBtn, f);
}

// A class's copy of its record and the bitmaps of its images in field order (Images(0) is the
// first SSkinImage or SSkinFrame of the record, and so on).
template <class Record>
class CGSkinState {
 public:
  void Set(const Record& record) {
    record_ = record;
    images_.clear();
    ForEachSkinImage(record_, [this](const SSkinImage& image) {
      images_.push_back({CGResolveSkinBitmap(image.ImageId), CGResolveSkinBitmap(image.MaskId)});
    });
  }
  void Reset() {
    record_ = Record{};
    images_.clear();
  }
  const Record& Get() const { return record_; }
  // The resolved bitmaps of the record's n-th image; none (nulls) before a record was set.
  const CGSkinImageBitmaps& Images(size_t n) const {
    static const CGSkinImageBitmaps kNone{};
    return n < images_.size() ? images_[n] : kNone;
  }

 private:
  Record record_{};
  std::vector<CGSkinImageBitmaps> images_;
};

// Declares the class-wide skin of a skinned class inside its body: GetSkin and GetSkinState read
// it, ResetSkin empties it; CG_SKIN_RECORD adds the plain SetSkin (copy the record and resolve
// its images), classes that pass parts of their record on declare their own SetSkin with
// CG_SKIN_STATE. Each class has its own copy, also where a base class has one of the same shape.
#define CG_SKIN_STATE(Record)                                  \
 public:                                                       \
  using SkinRecord = Record;                                   \
  static const Record& GetSkin() { return SkinState().Get(); } \
  static void ResetSkin() { SkinState().Reset(); }             \
  static ::ost::CGSkinState<Record>& SkinState() {             \
    static ::ost::CGSkinState<Record> state;                   \
    return state;                                              \
  }

#define CG_SKIN_RECORD(Record) \
  CG_SKIN_STATE(Record)        \
  static void SetSkin(const Record& record) { SkinState().Set(record); }

}  // namespace ost
