#pragma once

// Every other text a person reads on the page or from wwpass, as data in both languages, keyed
// by a stable ASCII name. Each front end keeps its rows in a file of its own and they are
// joined here, so that a key is unique across all of them and a C++ caller's key is checked at
// compile time (TWordKey).

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "rules/catalogue_word_row.h"
#include "rules/catalogue_words_cli.h"
#include "rules/catalogue_words_page.h"
#include "rules/catalogue_words_typed.h"

namespace ww::catalogue {

// Texts every front end shows. A group's key is "group." and its box's name; its Japanese is the
// window's caption.
// clang-format off
inline constexpr std::array<TWordTexts, 75> SharedWords = {{
    {"group.Key", "鍵", "Keys"},
    {"group.Party", "仲間", "Party"},
    {"group.Weapon", "飛び道具", "Weapons"},
    {"group.Item", "アイテム", "Items"},
    {"group.BigViper", "ビッグバイパー", "Vic Viper"},
    {"group.TwinBee", "ツインビー", "TwinBee"},
    {"group.Unknown", "不明", "Unknown"},

    // The fields beside the boxes; the Japanese are the window's captions.
    {"field.bullets", "弾丸", "Bullets"},
    {"field.encryption", "暗号化", "Encryption"},
    {"field.checksum", "チェックサム", "Checksum"},
    {"encryption.random", "ランダム", "random"},

    // The state on one line: the ticked boxes of each group, then the bullets.
    {"state.group", "{group}[{boxes}]", "{group}: {boxes}"},
    {"state.box_separator", " ", ", "},
    {"state.group_separator", " ", "; "},
    {"state.bullets", "弾丸 {bullets}", "Bullets {bullets}"},
    {"state.short", "{key_group}{keys} {party_group}{party} 弾丸{bullets}",
     "{key_group} {keys}, {party_group} {party}, Bullets {bullets}"},
    // What a repair changes of the state the typed letters decode to.
    {"state.change.bullets", "弾丸 {from} → {to}", "Bullets {from} → {to}"},
    {"state.change.gained", "＋{group}[{box}]", "+{group}: {box}"},
    {"state.change.lost", "−{group}[{box}]", "−{group}: {box}"},

    // A repair's edits in words; letters are quoted as they stand in the password.
    {"repair.substitute", "{position}文字目「{from}」→「{to}」", "letter {position} {from} → {to}"},
    {"repair.swap", "{position}・{next}文字目の入れ替え「{from}」→「{to}」",
     "letters {position} and {next} swapped {from} → {to}"},
    {"repair.insert", "{position}文字目に「{to}」を補う（抜け）",
     "letter {position} {to} put back (it was dropped)"},
    {"repair.delete", "入力の{position}文字目「{from}」を除く（余分）",
     "letter {position} as typed {from} taken out (it was extra)"},
    {"repair.reason", "（{reason}）", " ({reason})"},
    {"repair.nothing_found", "{edits} 個以内の修正では、使えるパスワードが見つかりませんでした。",
     "No fitting password within {edits} edit(s)."},
    {"listing.cut", "全部で {total} 件のうち、先頭の {shown} 件です。",
     "{shown} of {total} shown."},

    // Why two letters are easily mixed up; the Japanese are the repair's own words.
    {"reason.dots_and_stroke_lean", "点と払いの向きが違うだけ",
     "only the lean of the dots and the stroke differs"},
    {"reason.dot_count", "点の数が違うだけ", "only the number of dots differs"},
    {"reason.two_strokes", "二本の線の形が似ている", "the two strokes look alike"},
    {"reason.dot", "点の有無だけ", "only a dot more or less"},
    {"reason.top_dot", "上の点の有無だけ", "only the dot on top"},
    {"reason.left_downstroke", "左の縦線の有無だけ", "only the downstroke on the left"},
    {"reason.right_stroke", "右の線の形が似ている", "the strokes on the right look alike"},
    {"reason.inner_dot", "中の点の有無だけ", "only the dot inside"},
    {"reason.lower_right_stroke", "右下の線の形が似ている",
     "the strokes at the lower right look alike"},
    {"reason.crossing_strokes", "交わる線の形が似ている", "the crossing strokes look alike"},
    {"reason.stroke_direction", "線の向きが似ている", "the strokes point the same way"},
    {"reason.level_and_upright", "横線と縦線の形が似ている",
     "the level and upright strokes look alike"},
    {"reason.top_stroke_differs", "上の線の形が違うだけ", "only the top stroke differs"},
    {"reason.top_bar_alike", "上の横線が似ている", "the bars on top look alike"},
    {"reason.top_bar", "上の横線の有無だけ", "only the bar on top"},
    {"reason.middle_bar", "中の横線の有無だけ", "only the bar in the middle"},
    {"reason.two_strokes_spread", "二本の線の開き方が似ている", "the two strokes spread alike"},
    {"reason.downstroke_differs", "縦線の形が違うだけ", "only the downstroke differs"},
    {"reason.left_stroke", "左の線の有無だけ", "only the stroke on the left"},
    {"reason.lower_left_dot", "左下の点が似ている", "the dots at the lower left look alike"},
    {"reason.lower_half", "下半分の形が似ている", "the lower halves look alike"},
    {"reason.strokes", "線の形が似ている", "the strokes look alike"},
    {"reason.both_o", "どちらも「お」と読む", "both are read \"o\""},
    {"reason.particle_ha", "助詞の「は」は「わ」と読む", "ha is read \"wa\" as a particle"},
    {"reason.particle_he", "助詞の「へ」は「え」と読む", "he is read \"e\" as a particle"},
    {"reason.voiced_zu", "濁ると「ズ」「ヅ」で同じ音", "voiced, both sound \"zu\""},
    {"reason.voiced_ji", "濁ると「ジ」「ヂ」で同じ音", "voiced, both sound \"ji\""},
    {"reason.accent_hi_shi", "「ひ」と「し」は訛りで入れ替わる",
     "hi and shi swap places in some accents"},
    {"reason.accent_i_e", "「い」と「え」は訛りで入れ替わる", "i and e swap places in some accents"},

    // Why a search cannot run, and how its pattern was read; the page and wwpass refuse alike.
    {"search.misplaced", "{position}文字目（{parity}数）に使える文字は「{range}」です（「{letter}」は使えません）。",
     "Letter {position} is in an {parity} place, which takes {range} (not {letter})."},
    {"search.pattern_length", "パターンは{length}文字にしてください（{typed}文字あります）。",
     "A pattern has {length} letters ({typed} typed)."},
    {"search.pattern_length_from_start", "パターンは1～{length}文字にしてください（{typed}文字あります）。",
     "A pattern has 1 to {length} letters ({typed} typed)."},
    {"search.from_start", "1文字目からの{typed}文字として読み、{next}文字目以降は「？」（どの文字でもよい）としました。",
     "Read as the first {typed} of {length} letters; the rest may be any letter (？)."},
    {"search.word_length", "語は1～{length}文字にしてください（{typed}文字あります）。",
     "A word has 1 to {length} letters ({typed} typed)."},
    {"search.word_nowhere", "この語はどの位置にも置けません（奇数文字目は「{odd_range}」、偶数文字目は「{even_range}」の文字です）。",
     "This word fits no position: odd places take {odd_range}, even places {even_range}."},
    {"search.bullet_range", "弾丸の数は0～{max}で指定してください（{bullet}は持てません）。",
     "Bullets go from 0 to {max} ({bullet} cannot be held)."},
    {"search.bullet_not_number", "弾丸は数字で指定してください。", "Give the bullets as a number."},
    {"search.unknown_key", "「{key}」という状態の項目はありません。", "No state item is called {key}."},

    // What a bit of a letter carries, as the page's anatomy of a password tells it.
    {"anatomy.carries.BULLET", "弾丸の数", "the number of bullets"},
    {"anatomy.carries.HELD_KEYS", "持っている鍵の数", "the keys still held"},
    {"anatomy.carries.CHECKSUM_A", "読み違いを見つける数（A）", "the misreading check (A)"},
    {"anatomy.carries.CHECKSUM_B", "読み違いを見つける数（B）", "the misreading check (B)"},
    {"anatomy.box", "{group}「{box}」", "{group}: {box}"},
    {"anatomy.bit", "{bit}つ目: {carries}", "Bit {bit}: {carries}"},
    {"anatomy.nothing", "何も運びません", "carries nothing"},
    {"anatomy.ticked", "（あり）", " (ticked)"},
    {"anatomy.unticked", "（なし）", " (not ticked)"},
    {"anatomy.part", "{name}の一部（2 の {index} 乗の位）", "part of {name} (the 2^{index} place)"},
    {"anatomy.value", " = {value}", " = {value}"},
}};
// clang-format on

namespace detail {

// The algorithms of std, not std::ranges: emscripten's libc++ has no constexpr range algorithms.
template <std::size_t... Sizes>
constexpr auto JoinRows(const std::array<TWordTexts, Sizes>&... parts) {
  std::array<TWordTexts, (Sizes + ...)> all{};
  auto out = all.begin();
  ((out = std::copy(parts.begin(), parts.end(), out)), ...);
  return all;
}

}  // namespace detail

// The words looked up by a key made at run time (a group's, a count's, a reason's, a fault's).
// wwpass's own words and the page's scripts' words stay out: the first are named when the
// program is compiled (TWordKey), the second only the page's catalogue record reads, so the
// core a player downloads carries neither.
inline constexpr auto Words = detail::JoinRows(SharedWords, PageWords, TypedWords);
// Every row: what TWordKey names and the checks below, which run when the program is compiled.
inline constexpr auto AllWords = detail::JoinRows(Words, CliWords, PageScriptWords);

constexpr const TWordTexts* FindWord(std::string_view key) {
  const auto* found = std::find_if(Words.begin(), Words.end(),
                                   [key](const TWordTexts& row) { return row.Key == key; });
  return found == Words.end() ? nullptr : found;
}

namespace detail {

// Sorted once and compared with the next, so that the check stays within what a compiler
// allows a constant expression to take however many rows there are.
constexpr bool KeysUnique() {
  std::array<std::string_view, AllWords.size()> keys{};
  std::transform(AllWords.begin(), AllWords.end(), keys.begin(),
                 [](const TWordTexts& row) { return row.Key; });
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}
static_assert(KeysUnique(), "two rows of the catalogue share a key");

constexpr bool EveryRowInBothLanguages() {
  return std::all_of(AllWords.begin(), AllWords.end(), [](const TWordTexts& row) {
    return !row.Japanese.empty() && !row.English.empty();
  });
}
static_assert(EveryRowInBothLanguages(), "a row of the catalogue lacks a language");

}  // namespace detail

}  // namespace ww::catalogue
