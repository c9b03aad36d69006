// The skin's three colour schemes. Pressed faces run dark to light, the
// other states light to dark, so a press reads as the face sinking in.
#include "skin/skin_internal.h"

namespace kalvoro::skin::detail {

namespace {

// The disabled face has the same colour at top and bottom, so a disabled push button's gradient
// comes out flat. paint_push_button indexes face_top, face_bottom and border by the button's
// state, and draws its focus ring in focus and its caption in text or text_disabled.
constexpr Scheme kBlue{
    .face_top = {.normal = RGB(240, 246, 255),
                 .hot = RGB(250, 252, 255),
                 .pressed = RGB(150, 178, 228),
                 .disabled = RGB(228, 232, 240)},
    .face_bottom = {.normal = RGB(176, 200, 240),
                    .hot = RGB(196, 220, 255),
                    .pressed = RGB(214, 228, 250),
                    .disabled = RGB(228, 232, 240)},
    .border = {.normal = RGB(56, 92, 168),
               .hot = RGB(40, 112, 220),
               .pressed = RGB(32, 64, 140),
               .disabled = RGB(170, 180, 200)},
    .focus = RGB(255, 190, 60),
    .text = RGB(0, 24, 64),
    .text_disabled = RGB(150, 158, 176),
    .frame = RGB(127, 157, 185),
    .mark = RGB(33, 70, 160),
};

// The entries are laid out as in kBlue, and again the disabled face_top and face_bottom match,
// giving a flat disabled face.
constexpr Scheme kOliveGreen{
    .face_top = {.normal = RGB(246, 248, 236),
                 .hot = RGB(252, 253, 244),
                 .pressed = RGB(170, 186, 128),
                 .disabled = RGB(232, 234, 226)},
    .face_bottom = {.normal = RGB(196, 208, 160),
                    .hot = RGB(212, 224, 170),
                    .pressed = RGB(226, 232, 204),
                    .disabled = RGB(232, 234, 226)},
    .border = {.normal = RGB(110, 128, 72),
               .hot = RGB(140, 160, 70),
               .pressed = RGB(90, 104, 56),
               .disabled = RGB(180, 186, 170)},
    .focus = RGB(230, 170, 60),
    .text = RGB(40, 48, 20),
    .text_disabled = RGB(156, 160, 146),
    .frame = RGB(164, 185, 127),
    .mark = RGB(86, 110, 40),
};

// The window's scheme: silver faces, a light grey-violet edit frame.
constexpr Scheme kSilver{
    .face_top = {.normal = RGB(250, 250, 252),
                 .hot = RGB(255, 255, 255),
                 .pressed = RGB(184, 186, 200),
                 .disabled = RGB(236, 236, 238)},
    .face_bottom = {.normal = RGB(204, 206, 218),
                    .hot = RGB(220, 226, 242),
                    .pressed = RGB(230, 231, 238),
                    .disabled = RGB(236, 236, 238)},
    .border = {.normal = RGB(122, 124, 146),
               .hot = RGB(96, 112, 168),
               .pressed = RGB(88, 90, 116),
               .disabled = RGB(180, 180, 188)},
    .focus = RGB(120, 140, 210),
    .text = RGB(24, 24, 32),
    .text_disabled = RGB(150, 150, 158),
    .frame = RGB(166, 166, 196),
    .mark = RGB(48, 56, 96),
};

}  // namespace

// Returns a reference to a constant with static storage, so the scheme pointer that attach keeps
// in each record stays valid for as long as the window is skinned.
const Scheme& scheme_for(model::SkinStyle style) {
  switch (style) {
    case model::SkinStyle::blue:
      return kBlue;
    case model::SkinStyle::olive_green:
      return kOliveGreen;
    case model::SkinStyle::silver:
    // off falls through to silver as well, so every style still yields a usable scheme. A value
    // outside the enumerators leaves the switch without a match and also reaches the silver return
    // below.
    case model::SkinStyle::off:
      break;
  }
  return kSilver;
}

}  // namespace kalvoro::skin::detail
