/*
 * Keeps two constant colour sets in function-local statics, so the references handed out stay
 * valid until the program ends.
 */
#include "platform/frame/FrameLook.h"

namespace ost {

const SFrameLook& LightFrameLook() {
  // The values are positional and follow the field order of SFrameLook; a field moved there has to
  // be moved in both sets.
  static const SFrameLook look = {RGB(240, 240, 240), RGB(0, 0, 0),       RGB(160, 160, 160), RGB(255, 255, 255),
                                  RGB(200, 214, 232), RGB(153, 180, 209), RGB(0, 0, 0),       RGB(120, 144, 176),
                                  RGB(171, 171, 171), RGB(180, 180, 180), RGB(204, 232, 255), RGB(0, 0, 0),
                                  RGB(252, 252, 252)};
  return look;
}

const SFrameLook& DarkFrameLook() {
  static const SFrameLook look = {RGB(45, 45, 48), RGB(230, 230, 230), RGB(110, 110, 110), RGB(51, 51, 51),
                                  RGB(63, 63, 70), RGB(0, 122, 204),   RGB(240, 240, 240), RGB(110, 130, 160),
                                  RGB(30, 30, 30), RGB(90, 90, 90),    RGB(62, 62, 64),    RGB(255, 255, 255),
                                  RGB(27, 27, 28)};
  return look;
}

}  // namespace ost
