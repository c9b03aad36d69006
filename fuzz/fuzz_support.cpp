/*
 * Supports the fuzz targets' checks. Every Text allocation goes through one ledger, which is made
 * on first use (with the evaluation rule set just before it) and never destroyed. CurrentInput
 * keeps the run's input pointer and size in file-level globals for one run, so fail can print that
 * input in hex before aborting. Both ledger callbacks, a bad release and running out of memory,
 * end in fail. The long-text size is read from the environment once and then cached.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fpu/evaluation_rule.h"
#include "tests/support/allocation_ledger.h"

namespace kalvoro::fuzz {

namespace {

const std::uint8_t* g_data = nullptr;
std::size_t g_size = 0;

void bad_release(const void*) {
  fail(__FILE__, __LINE__, "the ledger holds the block",
       "release of a block that is not handed out");
}

void out_of_memory() { fail(__FILE__, __LINE__, "out of memory", "a text allocation failed"); }

// The ledger of every Text, made with the evaluation rule at the first
// input.
testing::AllocationLedger& ledger() {
  // The lambda runs only at the first ledger() call, so the rule is in force before the ledger
  // exists.
  static testing::AllocationLedger* const ledger = [] {
    fpu::set_evaluation_environment();
    // Never destroyed: its allocator stays installed until the process
    // ends.
    return new testing::AllocationLedger(&bad_release, &out_of_memory);
  }();
  return *ledger;
}

std::size_t read_long_text_bytes() {
  const char* setting = std::getenv("KALVORO_FUZZ_LONG_TEXT");
  // Unset or empty gives 1 MiB (1 << 20 = 1048576 bytes); a zero or unparsable value gives 1 byte,
  // because strtoull returns 0 for it.
  if (setting == nullptr || *setting == '\0') return std::size_t{1} << 20;
  const unsigned long long bytes = std::strtoull(setting, nullptr, 10);
  return bytes > 0 ? static_cast<std::size_t>(bytes) : 1;
}

}  // namespace

std::size_t long_text_bytes() {
  static const std::size_t bytes = read_long_text_bytes();
  return bytes;
}

void fail(const char* file, int line, const char* check, const std::string& detail) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n  %s\n  long texts: %zu bytes\n", file, line,
               check, detail.c_str(), long_text_bytes());
  if (g_data != nullptr) {
    // A 1000-byte input prints only its first 256 bytes, marked ", first 256".
    const std::size_t shown = g_size < 256 ? g_size : 256;
    std::fprintf(stderr, "  input (%zu bytes%s): %s\n", g_size, shown < g_size ? ", first 256" : "",
                 hex({reinterpret_cast<const char*>(g_data), shown}).c_str());
  }
  std::abort();
}

CurrentInput::CurrentInput(const std::uint8_t* data, std::size_t size) {
  // Calling ledger() here sets up the rule and the ledger before the target's first allocation.
  ledger();
  g_data = data;
  g_size = size;
}

CurrentInput::~CurrentInput() {
  g_data = nullptr;
  g_size = 0;
}

std::size_t live_texts() { return ledger().live(); }
std::size_t texts_handed_out() { return ledger().handed_out(); }
bool is_live_text(Text text) { return ledger().holds(text); }

std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!out.empty()) out += ' ';
    // High nibble first: byte 0xA1 becomes "a1".
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string bits_of(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char text[64];
  std::snprintf(text, sizeof text, "%016llx (%.17g)", static_cast<unsigned long long>(bits), value);
  return text;
}

std::string bits_of(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char text[64];
  std::snprintf(text, sizeof text, "%08x (%.9g)", bits, static_cast<double>(value));
  return text;
}

}  // namespace kalvoro::fuzz
