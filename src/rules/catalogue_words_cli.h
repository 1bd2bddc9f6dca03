#pragma once

// The texts of wwpass's text output.

#include <array>

#include "rules/catalogue_word_row.h"

namespace ww::catalogue {

// clang-format off
inline constexpr std::array<TWordTexts, 17> CliWords = {{
    {"cli.password", "パスワード", "Password"},
    // The letters as the game shows them with their reading beside them, where the language's
    // reader gets one (ShowsRomajiReading).
    {"cli.password_reading", "{display}（{romaji}）", "{display} ({romaji})"},
    {"cli.stored_bullets", "パスワードの弾丸", "Bullets in the password"},

    // repair and search
    {"cli.fits_as_is", "このパスワードはそのまま使えます（暗号化 {encryption}）",
     "This password works as it is (encryption {encryption})"},
    {"cli.candidate", "候補 {number}（コスト {cost}、暗号化 {encryption}）",
     "Candidate {number} (cost {cost}, encryption {encryption})"},
    {"cli.edit", "修正: {edit} コスト {cost}", "Edit: {edit}, cost {cost}"},
    {"cli.state", "状態: {summary}", "State: {summary}"},
    {"cli.limit_note", "（{cut}--limit で変えられます）", "({cut} --limit changes how many.)"},
    {"cli.unread_letters", "（読めない文字が {count} 個あります。wwpass search で探せます）",
     "(Unread letters: {count}. wwpass search can find them.)"},
    {"cli.nothing_found", "見つかりませんでした。", "Nothing found."},
    {"cli.searching", "検索中… 暗号化 {encryption}/{count}、{found} 件 (Ctrl-C で中止)",
     "Searching… encryption {encryption}/{count}, {found} found (Ctrl-C stops)"},

    // explain, in words
    {"cli.explain.encryption", "暗号化: {encryption}（基準パスワードと違うビットが 1 です）",
     "Encryption: {encryption} (a bit is 1 where it differs from the reference password)"},
    {"cli.explain.no_encryption",
     "暗号化: なし（文字が通らなかったので、各文字が運ぶものだけを示します）",
     "Encryption: none (the letters did not pass; what each letter carries is shown)"},
    {"cli.explain.letter", "{position}文字目「{letter}」", "Letter {position} {letter}"},
    {"cli.explain.no_letter", "なし", "missing"},
    {"cli.explain.carriers", "{name}を運ぶ文字: {positions}", "Letters carrying {name}: {positions}"},
    {"cli.explain.read_again",
     "読み直す文字: {positions}（チェックサムの写しが合いません。画面で読み直してください）",
     "Read again: letters {positions} (the checksum copies disagree in the bits they hold)"},
}};
// clang-format on

}  // namespace ww::catalogue
