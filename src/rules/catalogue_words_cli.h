#pragma once

// The texts of wwpass's text output.

#include <array>

#include "rules/catalogue_word_row.h"

namespace ww::catalogue {

// clang-format off
inline constexpr std::array<TWordTexts, 34> CliWords = {{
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

    // read: a picture of the password screen
    {"cli.read.image", "画像: {image}", "Picture: {image}"},
    {"cli.read.standard_input", "標準入力", "standard input"},
    {"cli.read.letters", "読めた文字: {letters}", "Letters read: {letters}"},
    {"cli.read.candidate", "候補 {number}（確からしさ {confidence}、暗号化 {encryption}）",
     "Candidate {number} (confidence {confidence}, encryption {encryption})"},
    {"cli.read.sure_candidate", "候補 {number}（確実、確からしさ {confidence}、暗号化 {encryption}）",
     "Candidate {number} (sure, confidence {confidence}, encryption {encryption})"},
    {"cli.read.sure", "パスワードを確実に読めました。", "The password was read with certainty."},
    {"cli.read.unsure", "確実には読めませんでした。画面と見比べて候補を選んでください。",
     "The password was not read with certainty: compare the candidates with the screen."},
    {"cli.read.not_found", "パスワードが見つかりませんでした。", "No password found."},
    {"cli.read.unreadable", "「{image}」を読めません: {reason}", "'{image}' cannot be read: {reason}"},
    {"cli.read.empty", "「{image}」は空のファイルです。", "'{image}' is empty."},
    {"cli.read.not_an_image", "「{image}」は PNG でも JPEG でもありません。",
     "'{image}' is neither a PNG nor a JPEG file."},
    {"cli.read.truncated", "「{image}」は途中で切れています（絵が終わる前にファイルが終わります）。",
     "'{image}' is truncated: the file ends before its picture does."},
    {"cli.read.corrupt", "「{image}」は壊れています（{detail}）。", "'{image}' is damaged ({detail})."},
    {"cli.read.too_large", "「{image}」は大きすぎます: {pixels} ピクセル（上限 {limit} ピクセル）。",
     "'{image}' is too large: {pixels} pixels, limit {limit}."},
    {"cli.read.file_too_large", "「{image}」は大きすぎます: {limit} バイトを超えています。",
     "'{image}' is too large: more than {limit} bytes."},
    {"cli.read.too_much_memory", "「{image}」は読むのにメモリを使いすぎます（{pixels} ピクセル）。",
     "'{image}' needs too much memory to decode ({pixels} pixels)."},
    {"cli.read.unsupported", "「{image}」は読めない種類の画像です（{detail}）。",
     "'{image}' is a kind of picture wwpass cannot read ({detail})."},
}};
// clang-format on

}  // namespace ww::catalogue
