// Every skinned widget class, for code that applies or resets the skin of all of them and for
// screens that use many.
#pragma once

#include "ui/skin/ArrowButtons.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ListButtons.h"
#include "ui/skin/ListSkins.h"
#include "ui/skin/Root.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SelectScreen.h"
#include "ui/skin/Skin.h"
#include "ui/skin/SkinStyles.h"
#include "ui/skin/Splitters.h"
#include "ui/skin/ToggleButtons.h"
