// Folding the password field: the field holds at most 64 bytes, folded on every exit.
#include <string>

#include <benchmark/benchmark.h>

#include "entry/normalize_password.h"
#include "entry/password_field.h"
#include "entry/sjis.h"

namespace {

// 32 full-width hiragana and katakana with group spaces: 64 bytes.
std::string FullWidthInput() {
  std::string text;
  const std::string kana[] = {"\x82\xA0", "\x82\xAA", "\x83\x94", "\x83\x41",
                              "\x81\x40", "\x82\xF1", "\x83\x93", "\x82\xC1"};
  while (text.size() < 64) {
    text += kana[(text.size() / 2) % 8];
  }
  return text;
}

// Half-width katakana with voicing marks, ASCII and a kanji: 64 bytes of mixed widths.
std::string MixedInput() {
  std::string text;
  while (text.size() < 64) {
    text +=
        "\xB6\xDE\xAF\xC2 \xCE\xDF"
        "a1\x88\x9F";
  }
  text.resize(64);
  return text;
}

void BM_NormalizePassword_FullWidth64(benchmark::State& state) {
  const std::string input = FullWidthInput();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ww::NormalizePassword(input));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_NormalizePassword_FullWidth64);

void BM_NormalizePassword_Mixed64(benchmark::State& state) {
  const std::string input = MixedInput();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ww::NormalizePassword(input));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_NormalizePassword_Mixed64);

void BM_Utf8ToSjis_Password(benchmark::State& state) {
  const std::string input = "あいうえお　かきくけこ　さしすせ";
  for (auto _ : state) {
    benchmark::DoNotOptimize(ww::Utf8ToSjis(input));
  }
}
BENCHMARK(BM_Utf8ToSjis_Password);

// What the page's field and wwpass read of a typed text: a password typed in romaji, and a text
// of two million letters (a long share link or stored entry), of which the field holds 64 bytes.
void BM_ReadTypedText(benchmark::State& state) {
  std::string input;
  while (input.size() < static_cast<std::size_t>(state.range(0))) {
    input += "chiromiwochiwonochiinhochitero";
  }
  input.resize(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ww::ReadTypedText(input));
  }
}
BENCHMARK(BM_ReadTypedText)->Arg(30)->Arg(2000000);

}  // namespace

BENCHMARK_MAIN();
