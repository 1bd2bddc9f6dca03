// `wwpass analyze` over 100,000 lines of standard input, as a whole process; target: under
// one second each for text and JSON output.
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "codec/fabrication.h"
#include "codec/letters.h"
#include "entry/sjis.h"

extern char** environ;

namespace {

constexpr int InputLines = 100000;

// Every tenth line is something the checks refuse; the rest are fabricated passwords of
// varied states, in display form.
std::string InputLine(int index, ww::TRandomGenerator& random) {
  switch (index % 10) {
    case 3:
      return "あいうえお かきく";  // too short
    case 6:
      return "\xff\xfe junk \x01";
    case 9:
      return "ツソアタイツアヤアタエツツソ";  // a reference code
    default:
      break;
  }
  ww::TPasswordData state;
  for (bool& flag : state.Flags) {
    flag = random.Next() % 2 == 1;
  }
  state.BULLET = random.Next() % 1024;
  state.ENCRYPTION = 1 + index % 4;
  const ww::TFabrication made = ww::FabricatePassword(state, random.Source());
  return ww::SjisToUtf8(ww::GroupPassword(made.PasswordText.View()));
}

std::string generatedInput;  // removed again at exit

const std::string& InputFile() {
  static const std::string path = [] {
    const std::string name = "/tmp/bench_wwpass_input_" + std::to_string(::getpid()) + ".txt";
    std::ofstream file(name, std::ios::binary);
    ww::TRandomGenerator random(12345);
    for (int i = 0; i < InputLines; ++i) {
      file << InputLine(i, random) << '\n';
    }
    generatedInput = name;
    return name;
  }();
  return path;
}

// Runs wwpass to its end and returns the processor time it used (user and system), seconds.
double RunWwpass(std::vector<std::string> arguments, const std::string& inputPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  arguments.insert(arguments.begin(), WWPASS_PATH);
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, WWPASS_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    throw std::runtime_error("cannot start " WWPASS_PATH);
  }
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0) {
  }
  // The input holds error lines, so a finished run exits with 1.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) {
    throw std::runtime_error("wwpass analyze did not finish as expected");
  }
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Wall time is what the target is about; the processor time of the child shows how much of
// it a busy machine added.
void RunAnalyze(benchmark::State& state, const std::vector<std::string>& arguments) {
  const std::string& input = InputFile();
  double processorSeconds = 0;
  for (auto _ : state) {
    processorSeconds += RunWwpass(arguments, input);
  }
  state.SetItemsProcessed(state.iterations() * InputLines);
  state.counters["child_cpu_ms"] =
      benchmark::Counter(processorSeconds * 1000, benchmark::Counter::kAvgIterations);
}

void BM_AnalyzeStdinText(benchmark::State& state) {
  RunAnalyze(state, {"analyze"});
}

void BM_AnalyzeStdinJson(benchmark::State& state) {
  RunAnalyze(state, {"analyze", "--json"});
}

BENCHMARK(BM_AnalyzeStdinText)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AnalyzeStdinJson)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!generatedInput.empty()) {
    std::remove(generatedInput.c_str());
  }
  return 0;
}
