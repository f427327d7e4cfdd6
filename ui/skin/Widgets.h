// The skinned widget classes whose own drawing is still the plain class's: each keeps its
// class-wide skin (Skin.h) so that a style reaches it, and otherwise behaves and draws as the
// plain class it derives from. The classes that pass parts of their record on (scroll bars,
// digital volumes, page controllers) hand them to their buttons' classes here.
#pragma once

#include "ui/framework/Button.h"
#include "ui/framework/Calendar.h"
#include "ui/framework/ComboBox.h"
#include "ui/framework/Digital.h"
#include "ui/framework/GroupBox.h"
#include "ui/framework/Label.h"
#include "ui/framework/PageController.h"
#include "ui/framework/Scroll.h"
#include "ui/framework/Spreader.h"
#include "ui/framework/TextEntry.h"
#include "ui/skin/ArrowButtons.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ListButtons.h"
#include "ui/skin/ListSkins.h"
#include "ui/skin/Root.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/Skin.h"
#include "ui/skin/Splitters.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {}  // namespace ost
