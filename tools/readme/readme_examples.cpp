// Prints the rows' worked examples (tests/support/worked_examples.h) for
// the portable zip's read-me: one line per box, "<row>.<box>", a tab and the
// box's text (GBK), e.g. "throw_distance.chip\t0.7". The read-me names each
// value by these keys (tools/release-package.sh fills them in), so the
// read-me shows exactly the texts that the tests type and check.
// Exits with status 1 when an example has a box this table does not name.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "calc/rows.h"
#include "tests/support/worked_examples.h"

namespace {

using kalvoro::EditBox;

struct Field {
  const char* name;
  EditBox box;
};

struct Row {
  std::string_view example;  // WorkedExample::row
  const char* key;
  std::vector<Field> fields;
};

// Each row's boxes by the names calc/rows.h gives them.
#define KALVORO_FIELD(row, field) \
  Field { #field, kalvoro::rows::row.field }
const std::vector<Row>& rows_by_name() {
  static const std::vector<Row> rows = {
      {"throw distance",
       "throw_distance",
       {KALVORO_FIELD(kThrowDistance, first_focal), KALVORO_FIELD(kThrowDistance, second_focal),
        KALVORO_FIELD(kThrowDistance, chip), KALVORO_FIELD(kThrowDistance, image),
        KALVORO_FIELD(kThrowDistance, result)}},
      {"image size",
       "image_size",
       {KALVORO_FIELD(kImageSize, first_focal), KALVORO_FIELD(kImageSize, second_focal),
        KALVORO_FIELD(kImageSize, chip), KALVORO_FIELD(kImageSize, distance),
        KALVORO_FIELD(kImageSize, result)}},
      {"screen sides",
       "screen_sides",
       {KALVORO_FIELD(kScreenSides, diagonal), KALVORO_FIELD(kScreenSides, width_part),
        KALVORO_FIELD(kScreenSides, height_part), KALVORO_FIELD(kScreenSides, length),
        KALVORO_FIELD(kScreenSides, height)}},
  };
  return rows;
}
#undef KALVORO_FIELD

const Row* row_named(std::string_view example) {
  for (const Row& row : rows_by_name()) {
    if (row.example == example) return &row;
  }
  return nullptr;
}

const char* field_of(const Row& row, EditBox box) {
  for (const Field& field : row.fields) {
    if (field.box == box) return field.name;
  }
  return nullptr;
}

}  // namespace

int main() {
  for (const kalvoro::testing::WorkedExample& example : kalvoro::testing::worked_examples()) {
    const Row* row = row_named(example.row);
    if (row == nullptr) {
      std::fprintf(stderr, "readme_examples: no keys for the row \"%s\"\n", example.row);
      return 1;
    }
    for (const auto* texts : {&example.inputs, &example.results}) {
      for (const kalvoro::testing::BoxText& text : *texts) {
        const char* field = field_of(*row, text.box);
        if (field == nullptr) {
          std::fprintf(stderr, "readme_examples: the row \"%s\" has no key for box %d\n",
                       example.row, static_cast<int>(text.box));
          return 1;
        }
        std::printf("%s.%s\t%s\n", row->key, field, text.text.c_str());
      }
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
