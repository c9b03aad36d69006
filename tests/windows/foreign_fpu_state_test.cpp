// The running program with foreign code on its thread that leaves the
// floating-point units in another state before every message its main
// window gets (tests/windows/foreign_fpu_state.cpp, loaded into the test
// build): the worked examples and a sweep of inputs through each row's
// button give, byte for byte, what the rows compute under the evaluation
// rule here (the driver's own thread is under it), with no fault; the credit
// key still writes its text; and the foreign code finds the units as it left
// them after every message.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "calc/handlers.h"
#include "model/memory_boxes.h"
#include "tests/support/worked_examples.h"
#include "tests/windows/e2e_driver.h"

namespace kalvoro::e2e {
namespace {

using testing::BoxText;
using testing::WorkedExample;

// The component's figures (its Figure enum).
enum Figure : WPARAM {
  kX87Set,
  kMessages,
  kCommands,
  kMismatches,
  kFirstMismatch,
  kFoundX87,
  kFoundStatus,
  kFoundSse
};

constexpr int kCasesPerRow = 500;
constexpr UINT kSendLimitMs = 5000;

struct Case {
  const WorkedExample* row;
  std::vector<BoxText> inputs;
  std::vector<BoxText> results;  // as computed here, under the rule
};

// A small deterministic generator: the same sweep on every run.
class Numbers {
 public:
  std::uint32_t next(std::uint32_t below) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state_ >> 33) % below;
  }
  // A decimal text from `low` to `high` (whole part) with up to `decimals`
  // digits after the point.
  std::string decimal(std::uint32_t low, std::uint32_t high, std::uint32_t decimals) {
    std::string text = std::to_string(low + next(high - low + 1));
    const std::uint32_t digits = next(decimals + 1);
    if (digits > 0) text += '.';
    for (std::uint32_t i = 0; i < digits; ++i) text += static_cast<char>('0' + next(10));
    return text;
  }

 private:
  std::uint64_t state_ = 0x5EED;
};

// Inputs where a division by zero, an overflow or an invalid operation is
// near, and inputs that are not numbers; one in eight cases takes one.
const std::vector<std::string> kAwkward = {"0",
                                           "",
                                           "0.0",
                                           "-3",
                                           "abc",
                                           "1e5",
                                           "99999999999999999999999999999999999999",
                                           "0.00000000000000000000001",
                                           "\xA3\xB2\xA3\xB0" /* full-width 20 */,
                                           "3..5",
                                           "  7  "};

// The text for input `index` of a row, in the order of its inputs.
std::string input_text(const WorkedExample& row, std::size_t index, Numbers& n) {
  const std::string name = row.row;
  if (name == "screen sides") {
    if (index == 0) return n.decimal(10, 400, 1);
    return n.decimal(1, 32, 2);
  }
  // Rows 1 and 2: their inputs by box (calc/rows.h).
  const EditBox box = row.inputs[index].box;
  if (box == rows::kThrowDistance.chip || box == rows::kImageSize.chip) return n.decimal(0, 1, 3);
  if (box == rows::kThrowDistance.image) return n.decimal(20, 400, 1);
  if (box == rows::kImageSize.distance) return n.decimal(0, 30, 2);
  return n.decimal(4, 300, 1);  // a focal length
}

std::vector<BoxText> computed_here(const WorkedExample& row, const std::vector<BoxText>& inputs) {
  model::MemoryBoxes boxes;
  const model::ScopedBoxStore attached(boxes);
  for (const BoxText& input : inputs) boxes.type(input.box, input.text);
  row.click();
  std::vector<BoxText> results;
  for (const BoxText& result : row.results)
    results.push_back({result.box, boxes.shown(result.box)});
  return results;
}

// The worked examples, then kCasesPerRow cases of each row.
std::vector<Case> sweep() {
  std::vector<Case> cases;
  for (const WorkedExample& row : testing::worked_examples()) {
    cases.push_back({&row, row.inputs, row.results});
  }
  Numbers n;
  for (const WorkedExample& row : testing::worked_examples()) {
    for (int i = 0; i < kCasesPerRow; ++i) {
      std::vector<BoxText> inputs;
      for (std::size_t k = 0; k < row.inputs.size(); ++k) {
        inputs.push_back({row.inputs[k].box, input_text(row, k, n)});
      }
      if (n.next(8) == 0) {
        inputs[n.next(static_cast<std::uint32_t>(inputs.size()))].text =
            kAwkward[n.next(static_cast<std::uint32_t>(kAwkward.size()))];
      }
      cases.push_back({&row, inputs, computed_here(row, inputs)});
    }
  }
  return cases;
}

struct ForeignState {
  const wchar_t* name;  // KALVORO_FOREIGN_FPU_STATE
  LRESULT x87;          // the control word it sets
};

class ForeignFpuStateTest : public ::testing::TestWithParam<ForeignState> {
 protected:
  void SetUp() override {
    const std::wstring program = program_from_environment("KALVORO_TESTHOOKS_EXE");
    component_ = program_from_environment("KALVORO_FPU_COMPONENT");
    if (program.empty() || component_.empty()) GTEST_SKIP() << "built without KALVORO_TEST_HOOKS";
    reset_keyboard();
    SetEnvironmentVariableW(L"KALVORO_TEST_COMPONENT", component_.c_str());
    SetEnvironmentVariableW(L"KALVORO_FOREIGN_FPU_STATE", GetParam().name);
    app_ = std::make_unique<App>(program);
    SetEnvironmentVariableW(L"KALVORO_TEST_COMPONENT", nullptr);
    SetEnvironmentVariableW(L"KALVORO_FOREIGN_FPU_STATE", nullptr);
    ASSERT_NE(app_->wait_main_window(), nullptr);
    query_ = RegisterWindowMessageW(L"Kalvoro.ForeignFpuState");
    ASSERT_EQ(figure(kX87Set), GetParam().x87) << "the component is not on the program's thread";
  }

  LRESULT figure(Figure which) const {
    DWORD_PTR value = 0;
    if (!SendMessageTimeoutW(app_->main_window(), query_, which, 0, SMTO_ABORTIFHUNG, kSendLimitMs,
                             &value)) {
      return -1;
    }
    return static_cast<LRESULT>(value);
  }

  std::wstring component_;
  std::unique_ptr<App> app_;
  UINT query_ = 0;
};

// GBK as UTF-8, for the messages.
std::string readable(const std::string& gbk) {
  const std::wstring wide = from_gbk(gbk);
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n,
                      nullptr, nullptr);
  return text;
}

std::string describe(const Case& c) {
  std::string text = c.row->row;
  for (const BoxText& input : c.inputs) text += " [" + readable(input.text) + "]";
  return text;
}

void PrintTo(const ForeignState& state, std::ostream* out) {
  *out << "x87 control word 0x" << std::hex << state.x87;
}

TEST_P(ForeignFpuStateTest, EveryResultIsTheRulesAndTheForeignStateComesBack) {
  const std::vector<Case> cases = sweep();
  int results = 0, wrong = 0, wrong_cases = 0;
  std::string examples;
  for (const Case& c : cases) {
    const int wrong_before = wrong;
    for (const BoxText& input : c.inputs) set_text(app_->control(input.box), from_gbk(input.text));
    // A mark in each result box: a handler that stops part-way leaves it.
    for (const BoxText& result : c.results) set_text(app_->control(result.box), L"?");
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(app_->control(c.row->button), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG,
                        kSendLimitMs, &ignored);
    for (const BoxText& result : c.results) {
      ++results;
      const std::string shown = to_gbk(text_of(app_->control(result.box)));
      if (shown == result.text) continue;
      if (++wrong <= 5) {
        examples += "\n  " + describe(c) + ": \"" + readable(shown) + "\", not \"" +
                    readable(result.text) + "\"";
      }
    }
    if (wrong > wrong_before) ++wrong_cases;
  }
  EXPECT_EQ(wrong, 0) << wrong_cases << " of " << cases.size() << " clicks gave a wrong result ("
                      << wrong << " of " << results << " results), e.g." << examples;
  EXPECT_EQ(app_->wait_exit(0), static_cast<DWORD>(STILL_ACTIVE)) << "the program has ended";

  // The credit key: the key-down handler runs in the message loop, between
  // the window's messages, under whatever state the last one left.
  model::MemoryBoxes boxes;
  {
    const model::ScopedBoxStore attached(boxes);
    credit_key_down(kEndKey, 0);
  }
  const std::wstring credit = from_gbk(boxes.shown(rows::kImageSize.result));
  set_text(app_->control(rows::kImageSize.result), L"");
  ASSERT_TRUE(bring_to_front(app_->main_window()));
  // The clicks left the focus on a button.
  const HWND first = app_->control(EditBox::编辑框1);
  click(centre_of(first));
  ASSERT_TRUE(wait_until([&] { return app_->focus() == first; }));
  press(VK_END);
  EXPECT_TRUE(
      wait_until([&] { return text_of(app_->control(rows::kImageSize.result)) == credit; }));

  // What the component saw: every click, and its state back each time.
  EXPECT_GE(figure(kCommands), static_cast<LRESULT>(cases.size()));
  EXPECT_GT(figure(kMessages), figure(kCommands));
  EXPECT_EQ(figure(kMismatches), 0)
      << std::hex << "first at message 0x" << figure(kFirstMismatch) << ": x87 control word 0x"
      << figure(kFoundX87) << ", status word 0x" << figure(kFoundStatus) << ", MXCSR 0x"
      << figure(kFoundSse);
}

INSTANTIATE_TEST_SUITE_P(States, ForeignFpuStateTest,
                         ::testing::Values(ForeignState{L"rounding", 0x0C7F},
                                           ForeignState{L"unmasked", 0x1372}),
                         [](const ::testing::TestParamInfo<ForeignState>& info) {
                           return info.param.name[0] == L'r' ? std::string("Rounding")
                                                             : std::string("Unmasked");
                         });

}  // namespace
}  // namespace kalvoro::e2e
