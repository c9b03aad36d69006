// The control-skinning service as the window sees it: one operation, given a
// style number. The Windows shell attaches the real service at start-up;
// tests attach a fake that records what it was asked.
#pragma once

#include <cstdint>

#include "model/skin_style.h"

namespace kalvoro::model {

// Given a style number (model/skin_style.h); the result is 1 when skinning
// is on after.
using SkinService = int (*)(std::int32_t style);

// The window's scheme.
inline constexpr SkinStyle kWindowSkin = SkinStyle::silver;

// Attaches the service that window_created calls (nullptr detaches) and
// returns the one it replaces.
SkinService attach_skin_service(SkinService service) noexcept;

// The handler of MainWindow's created event: switches the skin on in the
// silver scheme, before the window is first shown. Does nothing while no
// service is attached.
void window_created();

}  // namespace kalvoro::model
