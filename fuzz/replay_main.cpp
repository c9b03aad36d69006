// Replays a fuzz target's corpus without the fuzzer: every file under the
// directories (or the files) named on the command line goes through
// LLVMFuzzerTestOneInput once, in name order. A failed check aborts with the
// input in hex; a file that cannot be read whole, or an entry of a corpus
// folder that is no file, ends the replay with exit status 2 (nothing is
// replayed as a shorter or empty input, or skipped); otherwise the count of
// inputs is printed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

// The whole file into `bytes`; false when it cannot be opened or a read
// fails before its end.
bool read_whole(const std::filesystem::path& file, std::vector<char>& bytes) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return false;
  char block[65536];
  while (stream.read(block, sizeof block) || stream.gcount() > 0) {
    bytes.insert(bytes.end(), block, block + stream.gcount());
  }
  // The end of the file sets eofbit and failbit together; a failed read
  // sets badbit, or failbit without eofbit.
  return stream.eof() && !stream.bad();
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    const fs::path path(argv[i]);
    if (fs::is_directory(path)) {
      for (const auto& entry : fs::recursive_directory_iterator(path)) {
        if (entry.is_directory()) continue;
        // A link to nowhere, a device: never skipped in silence.
        if (!entry.is_regular_file()) {
          std::fprintf(stderr, "not a corpus file: %s\n", entry.path().string().c_str());
          return 2;
        }
        files.push_back(entry.path());
      }
    } else if (fs::is_regular_file(path)) {
      files.push_back(path);
    } else {
      std::fprintf(stderr, "no such corpus: %s\n", argv[i]);
      return 2;
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "empty corpus\n");
    return 2;
  }
  for (const fs::path& file : files) {
    std::vector<char> bytes;
    if (!read_whole(file, bytes)) {
      std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
      return 2;
    }
    // An exact-size copy, so that a read past the input's end is reported
    // (never a null pointer, also for an empty file, as under libFuzzer).
    const std::unique_ptr<std::uint8_t[]> input(new std::uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), input.get());
    LLVMFuzzerTestOneInput(input.get(), bytes.size());
  }
  std::printf("%zu inputs replayed, no failure\n", files.size());
  return 0;
}
