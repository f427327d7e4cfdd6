// The two styles, Light and Dark, and applying one: every skinned widget class gets its record
// (SSkinStyle::ApplyWidgetSkins), then the skinned sheet gadgets and the list screens get
// theirs. The shell's style switch calls CGApplySkinStyle and then redraws its screens.
#pragma once

#include "ui/skin/Skin.h"

namespace ost {

enum class CGSkinStyleKind { light, dark };

// The constant style records.
const SSkinStyle& CGGetLightSkinStyle();
const SSkinStyle& CGGetDarkSkinStyle();
const SSkinStyle& CGGetSkinStyle(CGSkinStyleKind kind);

// Applies every skin record of the style: the widget records, then the sheet gadgets' and the
// list screens' records.
void CGApplySkinStyle(CGSkinStyleKind kind);
inline void CGApplyLightSkin() { CGApplySkinStyle(CGSkinStyleKind::light); }
inline void CGApplyDarkSkin() { CGApplySkinStyle(CGSkinStyleKind::dark); }

// Every skinned class's record back to zero and its bitmaps forgotten (before the bitmap cache
// they were borrowed from goes, as when a test deletes its root master).
void CGResetWidgetSkins();

}  // namespace ost
