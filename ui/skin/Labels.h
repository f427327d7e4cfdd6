// The skinned labels.
#pragma once

#include "ui/framework/Label.h"
#include "ui/skin/Skin.h"

namespace ost {

// A label in the skin's text colour, filled with the skin's BackColor when its fill mode is 1;
// disabled it is drawn engraved on its inherited background, as the plain label draws it.
class CGSkLabel : public CGLabel {
  CG_CLASS(CGSkLabel, CGLabel)
  CG_SKIN_RECORD(SSkLabelSkin)

 public:
  using CGLabel::CGLabel;
  void Draw(CDC* dc) override;
};

class CGSkTimeLabel : public CGTimeLabel {
  CG_CLASS(CGSkTimeLabel, CGTimeLabel)
  CG_SKIN_RECORD(SSkEntrySkin)

 public:
  using CGTimeLabel::CGTimeLabel;
};

}  // namespace ost
