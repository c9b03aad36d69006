/*
 * Holds one attached skinning service in a file-level pointer; window_created calls it with the
 * window's style number.
 */
#include "model/skin_switch.h"

#include <utility>

namespace kalvoro::model {

namespace {
SkinService g_service = nullptr;
}  // namespace

SkinService attach_skin_service(SkinService service) noexcept {
  return std::exchange(g_service, service);
}

void window_created() {
  if (g_service != nullptr) g_service(style_number(kWindowSkin));
}

}  // namespace kalvoro::model
