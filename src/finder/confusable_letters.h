#pragma once

#include <array>
#include <string_view>

namespace ww {

// What a misread costs when the repair ranks its candidates: the cheaper, the likelier.
inline constexpr int CostLooksAlike = 1;
inline constexpr int CostSoundsAlike = 2;
inline constexpr int CostSwap = 2;
inline constexpr int CostDroppedLetter = 2;
inline constexpr int CostExtraLetter = 2;
inline constexpr int CostOtherLetter = 3;  // any other letter, or one for "？"

enum class TConfusion : unsigned char { LooksAlike, SoundsAlike };

// Two letters that people mix up when they copy or read out a password; UTF-8.
struct TConfusablePair {
  std::string_view First;
  std::string_view Second;
  TConfusion Kind;
  std::string_view Reason;
};

inline constexpr std::array<TConfusablePair, 34> ConfusablePairs = {{
    {"ソ", "ン", TConfusion::LooksAlike, "点と払いの向きが違うだけ"},
    {"シ", "ツ", TConfusion::LooksAlike, "点と払いの向きが違うだけ"},
    {"ソ", "ツ", TConfusion::LooksAlike, "点の数が違うだけ"},
    {"シ", "ン", TConfusion::LooksAlike, "点の数が違うだけ"},
    {"ソ", "リ", TConfusion::LooksAlike, "二本の線の形が似ている"},
    {"ノ", "ソ", TConfusion::LooksAlike, "点の有無だけ"},
    {"ワ", "ウ", TConfusion::LooksAlike, "上の点の有無だけ"},
    {"ワ", "フ", TConfusion::LooksAlike, "左の縦線の有無だけ"},
    {"ク", "ケ", TConfusion::LooksAlike, "右の線の形が似ている"},
    {"ク", "タ", TConfusion::LooksAlike, "中の点の有無だけ"},
    {"ヌ", "ス", TConfusion::LooksAlike, "右下の線の形が似ている"},
    {"ヌ", "メ", TConfusion::LooksAlike, "交わる線の形が似ている"},
    {"ナ", "メ", TConfusion::LooksAlike, "交わる線の形が似ている"},
    {"ロ", "コ", TConfusion::LooksAlike, "左の縦線の有無だけ"},
    {"ユ", "コ", TConfusion::LooksAlike, "線の向きが似ている"},
    {"エ", "ユ", TConfusion::LooksAlike, "横線と縦線の形が似ている"},
    {"チ", "テ", TConfusion::LooksAlike, "上の線の形が違うだけ"},
    {"テ", "ラ", TConfusion::LooksAlike, "上の横線が似ている"},
    {"ラ", "フ", TConfusion::LooksAlike, "上の横線の有無だけ"},
    {"ヲ", "フ", TConfusion::LooksAlike, "中の横線の有無だけ"},
    {"ハ", "ヘ", TConfusion::LooksAlike, "二本の線の開き方が似ている"},
    {"マ", "ム", TConfusion::LooksAlike, "線の向きが似ている"},
    {"マ", "ア", TConfusion::LooksAlike, "縦線の形が違うだけ"},
    {"ル", "レ", TConfusion::LooksAlike, "左の線の有無だけ"},
    {"オ", "ホ", TConfusion::LooksAlike, "左下の点が似ている"},
    {"ネ", "ホ", TConfusion::LooksAlike, "下半分の形が似ている"},
    {"セ", "ヤ", TConfusion::LooksAlike, "線の形が似ている"},
    {"ヲ", "オ", TConfusion::SoundsAlike, "どちらも「お」と読む"},
    {"ハ", "ワ", TConfusion::SoundsAlike, "助詞の「は」は「わ」と読む"},
    {"ヘ", "エ", TConfusion::SoundsAlike, "助詞の「へ」は「え」と読む"},
    {"ス", "ツ", TConfusion::SoundsAlike, "濁ると「ズ」「ヅ」で同じ音"},
    {"シ", "チ", TConfusion::SoundsAlike, "濁ると「ジ」「ヂ」で同じ音"},
    {"シ", "ヒ", TConfusion::SoundsAlike, "「ひ」と「し」は訛りで入れ替わる"},
    {"イ", "エ", TConfusion::SoundsAlike, "「い」と「え」は訛りで入れ替わる"},
}};

struct TSubstitutionCost {
  int Cost = CostOtherLetter;
  std::string_view Reason;  // empty for an ordinary substitution
};

// The cost of reading `from` where the password has `to`; both Shift_JIS letters ("？" for a
// letter not read).
TSubstitutionCost SubstitutionCost(std::string_view from, std::string_view to);

}  // namespace ww
