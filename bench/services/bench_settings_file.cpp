// Loading and saving the program's own settings file: the four sections and 42 keys, in a
// temporary folder beside a stand-in executable. Saving includes the flush to disk that keeps
// the file whole.
#include <array>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "codec/password_data.h"
#include "services/executable_path.h"
#include "services/settings_file.h"

namespace {

// The reads of a start, in the program's order.
int ReadAll(const ww::TSettingsDocument& document) {
  int sum = document.ReadInteger("VERSION", "LAST", 0);
  sum += document.ReadInteger("POSITION", "FORM_X", 306);
  sum += document.ReadInteger("POSITION", "FORM_Y", 265);
  sum += document.ReadBool("OPTION", "RT_FABRICATION", true);
  for (const ww::TFlagInfo& flag : ww::FlagTable) {
    const std::string_view key = flag.Key;
    sum += document.ReadBool("ANALYSIS", key, key.starts_with("PARTY_KONAMI"));
  }
  sum += static_cast<int>(document.ReadString("ANALYSIS", "BULLET", "0").size());
  return sum + document.ReadInteger("ANALYSIS", "ENCRYPTION", 0);
}

// The writes of an exit, in the program's order.
void WriteAll(ww::TSettingsDocument& document, int round) {
  document.WriteInteger("VERSION", "LAST", 4);
  document.WriteInteger("POSITION", "FORM_X", 306 + round % 2);
  document.WriteInteger("POSITION", "FORM_Y", 265);
  document.WriteBool("OPTION", "RT_FABRICATION", true);
  for (std::size_t i = 0; i < ww::FlagTable.size(); ++i) {
    document.WriteBool("ANALYSIS", ww::FlagTable[i].Key, (i + round) % 3 == 0);
  }
  document.WriteString("ANALYSIS", "BULLET", "123");
  document.WriteInteger("ANALYSIS", "ENCRYPTION", round % 5);
}

class TSettingsFolder {
 public:
  explicit TSettingsFolder(std::string_view root = "/tmp") {
    std::string pattern = std::string(root) + "/wwbench-XXXXXX";
    folder_ = mkdtemp(pattern.data());
    ww::OverrideExecutablePath(folder_ + "/wwanalyzer");
    auto document = ww::OpenSettingsFile();
    WriteAll(*document, 0);
    ww::CommitSettingsFile(std::move(document));
  }
  ~TSettingsFolder() {
    ww::OverrideExecutablePath(std::nullopt);
    std::filesystem::remove_all(folder_);
  }

 private:
  std::string folder_;
};

void BM_LoadSettings(benchmark::State& state) {
  TSettingsFolder folder;
  for (auto _ : state) {
    const auto document = ww::OpenSettingsFile();
    benchmark::DoNotOptimize(ReadAll(*document));
  }
}
BENCHMARK(BM_LoadSettings)->UseRealTime();

void BM_SaveSettings(benchmark::State& state, std::string_view root) {
  TSettingsFolder folder(root);
  int round = 0;
  for (auto _ : state) {
    auto document = ww::OpenSettingsFile();
    WriteAll(*document, ++round);
    if (!ww::CommitSettingsFile(std::move(document)))
      state.SkipWithError("save failed");
  }
}
// On a disk the two flushes (file and folder) dominate; on tmpfs they cost next to nothing, which
// shows the rest of the save.
BENCHMARK_CAPTURE(BM_SaveSettings, disk, "/tmp")->UseRealTime();
BENCHMARK_CAPTURE(BM_SaveSettings, tmpfs, "/dev/shm")->UseRealTime();

// The save without touching the disk: load, 42 writes and the text of the file.
void BM_SaveSettingsInMemory(benchmark::State& state) {
  TSettingsFolder folder;
  int round = 0;
  for (auto _ : state) {
    auto document = ww::OpenSettingsFile();
    WriteAll(*document, ++round);
    benchmark::DoNotOptimize(document->Text());
  }
}
BENCHMARK(BM_SaveSettingsInMemory)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
