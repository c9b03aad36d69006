// The program file's icon as the system reads it: the group icon's five
// images, each found by the system for its size, loaded from its own
// resource, decoded and drawn. The larger images are stored as PNG, the
// 32-pixel one, which the window uses, as a bitmap with its mask.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/resource.h"

namespace kalvoro {
namespace {

constexpr std::array<int, 5> kSizes{128, 96, 64, 48, 32};
constexpr COLORREF kKey = RGB(255, 0, 255);  // the background the icon is drawn on
// The resource types RT_ICON and RT_GROUP_ICON, as UTF-16 resource names.
const LPCWSTR kIconType = MAKEINTRESOURCEW(3);
const LPCWSTR kGroupIconType = MAKEINTRESOURCEW(14);

// One entry of an RT_GROUP_ICON resource (GRPICONDIRENTRY, packed).
struct GroupEntry {
  int width = 0, height = 0, bit_count = 0;
  std::uint32_t bytes = 0;
  int id = 0;
};

std::uint32_t little(const std::uint8_t* at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}
std::uint32_t big32(const std::uint8_t* at) {
  return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
         at[3];
}

class IconResources : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* exe = std::getenv("KALVORO_EXE");
    ASSERT_NE(exe, nullptr) << "KALVORO_EXE is not set";
    module_ =
        LoadLibraryExA(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << exe << ": error " << GetLastError();
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  // The bytes of resource `id` of `type`, or an empty span.
  std::pair<const std::uint8_t*, DWORD> resource(LPCWSTR id, LPCWSTR type) const {
    const HRSRC found = FindResourceW(module_, id, type);
    if (found == nullptr) return {nullptr, 0};
    const HGLOBAL loaded = LoadResource(module_, found);
    return {static_cast<const std::uint8_t*>(LockResource(loaded)), SizeofResource(module_, found)};
  }

  HMODULE module_ = nullptr;
};

TEST_F(IconResources, EveryImageLoadsWithItsSizeAndDepth) {
  const auto [group, group_bytes] = resource(MAKEINTRESOURCEW(KALVORO_ICON), kGroupIconType);
  ASSERT_NE(group, nullptr) << "no group icon " << KALVORO_ICON;
  ASSERT_GE(group_bytes, 6u);
  const std::uint32_t count = little(group + 4, 2);
  ASSERT_EQ(count, kSizes.size());
  ASSERT_EQ(group_bytes, 6 + 14 * count);

  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    const int size = kSizes[i];
    SCOPED_TRACE("image of " + std::to_string(size) + " pixels");
    const std::uint8_t* at = group + 6 + 14 * i;
    const GroupEntry entry{at[0], at[1], static_cast<int>(little(at + 6, 2)), little(at + 8, 4),
                           static_cast<int>(little(at + 12, 2))};
    EXPECT_EQ(entry.width, size);
    EXPECT_EQ(entry.height, size);
    EXPECT_EQ(entry.bit_count, 32);

    // The image the system picks for this size is this entry's.
    EXPECT_EQ(
        LookupIconIdFromDirectoryEx(const_cast<PBYTE>(group), TRUE, size, size, LR_DEFAULTCOLOR),
        entry.id);

    const auto [image, bytes] = resource(MAKEINTRESOURCEW(entry.id), kIconType);
    ASSERT_NE(image, nullptr) << "no icon image " << entry.id;
    EXPECT_EQ(bytes, entry.bytes);
    ASSERT_GE(bytes, 40u);

    // The stored form: PNG (8-bit RGBA) above 32 pixels, else a 32-bit
    // bitmap whose height counts the mask too.
    if (size > 32) {
      ASSERT_EQ(std::memcmp(image, "\x89PNG\r\n\x1A\n", 8), 0) << "not PNG";
      ASSERT_EQ(std::memcmp(image + 12, "IHDR", 4), 0);
      EXPECT_EQ(big32(image + 16), static_cast<std::uint32_t>(size));
      EXPECT_EQ(big32(image + 20), static_cast<std::uint32_t>(size));
      EXPECT_EQ(image[24], 8) << "bits per channel";
      EXPECT_EQ(image[25], 6) << "colour type (RGBA)";
    } else {
      BITMAPINFOHEADER header{};
      std::memcpy(&header, image, sizeof header);
      EXPECT_EQ(header.biSize, sizeof header);
      EXPECT_EQ(header.biWidth, size);
      EXPECT_EQ(header.biHeight, 2 * size);
      EXPECT_EQ(header.biBitCount, 32);
      EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    }

    // Decoded by the system at its own size.
    const HICON icon = CreateIconFromResourceEx(const_cast<PBYTE>(image), bytes, TRUE, 0x00030000,
                                                size, size, LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr) << "the system cannot decode it";
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    ASSERT_NE(info.hbmColor, nullptr);
    ASSERT_NE(GetObjectW(info.hbmColor, sizeof colour, &colour), 0);
    EXPECT_EQ(colour.bmWidth, size);
    EXPECT_EQ(colour.bmHeight, size);
    EXPECT_EQ(colour.bmBitsPixel, 32);

    // Drawn over the key colour: the corner above the projector's body lets
    // it through, the middle of the lens is blue glass.
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP target = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(target, nullptr);
    const HGDIOBJ previous = SelectObject(dc, target);
    const RECT all{0, 0, size, size};
    SetDCBrushColor(dc, kKey);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL));
    GdiFlush();
    const auto pixel = [&](int x, int y) {
      const std::uint32_t bgra = static_cast<const std::uint32_t*>(bits)[y * size + x];
      return RGB(bgra >> 16 & 0xFF, bgra >> 8 & 0xFF, bgra & 0xFF);
    };
    EXPECT_EQ(pixel(0, 0), kKey) << "top left corner";
    const COLORREF lens = pixel(size * 38 / 100, size * 56 / 100);
    EXPECT_NE(lens, kKey) << "lens";
    EXPECT_GT(GetBValue(lens), GetRValue(lens)) << "lens";
    SelectObject(dc, previous);
    DeleteObject(target);
    DeleteDC(dc);

    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

}  // namespace
}  // namespace kalvoro
