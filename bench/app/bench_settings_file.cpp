// Loading and saving the program's own settings file: the four sections and 42 keys, in a
// temporary folder beside a stand-in executable. Saving includes the flush to disk that keeps
// the file whole.
#include <array>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "app/executable_path.h"
#include "app/settings_file.h"

namespace {

constexpr std::array<std::string_view, 36> kStateKeys = {
    "KEY_GOEMON",       "KEY_SIMON",        "KEY_FUMA",
    "KEY_MIKEY",        "KEY_MOAI",         "KEY_KONG",
    "KEY_DELETEOBJECT", "KEY_UNKNOWN",      "PARTY_KONAMIMAN",
    "PARTY_KONAMILADY", "PARTY_GOEMON",     "PARTY_SIMON",
    "PARTY_FUMA",       "PARTY_MIKEY",      "PARTY_MOAI",
    "PARTY_KONG",       "WEAPON_KONAMIMAN", "WEAPON_KONAMILADY",
    "WEAPON_GOEMON",    "WEAPON_SIMON",     "WEAPON_FUMA",
    "WEAPON_MIKEY",     "WEAPON_MOAI",      "WEAPON_KONG",
    "RICE_BALL",        "MANTLE",           "ARMOR",
    "CAPSULE",          "HOMING_MISSILE",   "LASER",
    "ROCKET_PUNCH",     "RIPPLE_LASER",     "UNKNOWN",
    "UNKNOWN_1",        "UNKNOWN_2",        "UNKNOWN_3"};

// The reads of a start, in the program's order.
int ReadAll(const ww::TSettingsDocument& document) {
  int sum = document.ReadInteger("VERSION", "LAST", 0);
  sum += document.ReadInteger("POSITION", "FORM_X", 306);
  sum += document.ReadInteger("POSITION", "FORM_Y", 265);
  sum += document.ReadBool("OPTION", "RT_FABRICATION", true);
  for (const std::string_view key : kStateKeys) {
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
  for (std::size_t i = 0; i < kStateKeys.size(); ++i) {
    document.WriteBool("ANALYSIS", kStateKeys[i], (i + round) % 3 == 0);
  }
  document.WriteString("ANALYSIS", "BULLET", "123");
  document.WriteInteger("ANALYSIS", "ENCRYPTION", round % 5);
}

class SettingsFolder {
 public:
  explicit SettingsFolder(std::string_view root = "/tmp") {
    std::string pattern = std::string(root) + "/wwbench-XXXXXX";
    folder_ = mkdtemp(pattern.data());
    ww::OverrideExecutablePath(folder_ + "/wwanalyzer");
    auto document = ww::OpenSettingsFile();
    WriteAll(*document, 0);
    ww::CommitSettingsFile(std::move(document));
  }
  ~SettingsFolder() {
    ww::OverrideExecutablePath(std::nullopt);
    std::filesystem::remove_all(folder_);
  }

 private:
  std::string folder_;
};

void BM_LoadSettings(benchmark::State& state) {
  SettingsFolder folder;
  for (auto _ : state) {
    const auto document = ww::OpenSettingsFile();
    benchmark::DoNotOptimize(ReadAll(*document));
  }
}
BENCHMARK(BM_LoadSettings)->UseRealTime();

void BM_SaveSettings(benchmark::State& state, std::string_view root) {
  SettingsFolder folder(root);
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
  SettingsFolder folder;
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
