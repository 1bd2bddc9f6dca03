/*
 * Builds the anatomy of a password: what each bit of each letter carries, and how it compares with
 * the reference code of the encryption that was decoded. ExplainToJson gathers the whole record
 * from an analysis, calling LetterToJson once per position. WriteStrip writes a small part of it
 * as text and shares the encryption and read_again helpers, so both forms agree. The carriers of
 * the fields come from the layout tables alone and need no password.
 */
#include "json/explain_json.h"

#include <cstddef>
#include <string>
#include <utility>

#include "codec/bit_layout.h"
#include "codec/layout.h"
#include "codec/letter_roles.h"
#include "json/bit_words.h"
#include "json/findings_json.h"
#include "json/marks_json.h"
#include "json/password_text.h"
#include "json/state_json.h"
#include "json/typed_text_json.h"

namespace ww {
namespace {

// Positions count from 1 and come out in ascending order: a set holding 10 and 3 gives [3, 10].
TJson PositionsToJson(TPositionSet positions) {
  TJson list = TJson::array();
  for (int p = 1; p <= PasswordLength; ++p) {
    if (Holds(positions, p)) {
      list.push_back(p);
    }
  }
  return list;
}

TJson NameOrNull(TBitSlot slot) {
  const std::string_view name = CarriedName(slot);
  return name.empty() ? TJson() : TJson(std::string(name));
}

// `code` and `reference` are null when the letters did not pass: nothing is decoded then.
TJson LetterToJson(const TPasswordAnalysis& analysis, const TPasswordCode* reference, int p,
                   TLanguage language) {
  // Positions start at 1, the code and layout arrays at 0.
  const auto index = static_cast<std::size_t>(p - 1);
  // The code is filled only when the letters passed or could not all be split.
  const bool known = (analysis.Ok || analysis.SeparationFailed) && analysis.Code[index] != NoLetter;
  TJson bits = TJson::array();
  for (int bit = 0; bit < LetterBits; ++bit) {
    const TBitSlot slot = BitLayout[index][static_cast<std::size_t>(bit)];
    // Only a bit of a shared count needs an index to tell its place; a flag is known by its name,
    // and an empty slot has nothing to place.
    const bool multiBit = slot.Role != TBitRole::Flag && slot.Role != TBitRole::Nothing;
    TJson set;
    if (reference != nullptr) {
      // A bit is set where the letter differs from the reference, not where the letter's own bit
      // is 1. With a letter value of 22 (10110) and a reference of 18 (10010), the XOR is 4
      // (00100), so only bit 2 is set.
      set = (((analysis.Code[index] ^ (*reference)[index]) >> bit) & 1u) != 0;
    }
    TJson record = TJsonObject(5)
                       .Add("bit", bit)
                       .Add("carries", NameOrNull(slot))
                       .Add("index", multiBit ? TJson(slot.Index) : TJson())
                       .Add("set", std::move(set))
                       .Take();
    // BitWords reads the bit, carries, index and set members, so the record must be complete
    // before this call.
    record["words"] = BitWords(record, language);
    bits.push_back(std::move(record));
  }
  return TJsonObject(4)
      .Add("position", p)
      .Add("letter", PasswordText(UnitOf(analysis.Password, p)))
      .Add("value", known ? TJson(analysis.Code[index]) : TJson())
      .Add("bits", std::move(bits))
      .Take();
}

TJson EncryptionOrNull(const TPasswordAnalysis& analysis) {
  return analysis.Decoded ? TJson(analysis.Decoded->Result.Encryption) : TJson();
}

// Without a decoding this is still a list and not null, unlike the encryption.
TJson ReadAgainToJson(const TPasswordAnalysis& analysis) {
  return PositionsToJson(analysis.Decoded ? PositionsToReadAgain(analysis.Decoded->Result)
                                          : TPositionSet{0});
}

}  // namespace

TJson CarriersToJson() {
  TJsonObject fields(FlagCount + 4);
  for (const TFlagInfo& info : FlagTable) {
    fields.Add(info.Key, PositionsToJson(PositionsCarrying(info.Flag)));
  }
  for (const TBitRole role :
       {TBitRole::Bullet, TBitRole::HeldKey, TBitRole::CheckSumA, TBitRole::CheckSumB}) {
    // The bits of one of these counts share a single name, so index 0 is enough to look it up,
    // while the positions are gathered for the role as a whole.
    fields.Add(CarriedName({role, 0}), PositionsToJson(PositionsCarrying(role)));
  }
  return fields.Take();
}

TJson ExplainToJson(std::string_view input, const TPasswordAnalysis& analysis, std::size_t line,
                    TLanguage language) {
  const TDecodedPassword* decoded = analysis.Decoded ? &*analysis.Decoded : nullptr;
  // Stays null when nothing was decoded, which leaves every bit's set member null: without an
  // encryption there is no reference to choose.
  const TPasswordCode* reference = decoded ? &ReferenceCode(decoded->Result.Encryption) : nullptr;
  TJson letters = TJson::array();
  for (int p = 1; p <= PasswordLength; ++p) {
    letters.push_back(LetterToJson(analysis, reference, p, language));
  }
  return TJsonObject(16)
      .Add("input", std::string(input))
      .Add("password", PasswordText(AnalysedLetters(analysis.Password)))
      .Add("ok", analysis.Ok)
      .Add("score", decoded ? TJson(decoded->Result.Score) : TJson())
      .Add("encryption", EncryptionOrNull(analysis))
      .Add("letters", std::move(letters))
      .Add("fields", CarriersToJson())
      .Add("read_again", ReadAgainToJson(analysis))
      .Add("state", decoded ? StateToJson(decoded->State) : TJson())
      .Add("lines", LinesToJson(analysis.Report, language))
      .Add("findings", FindingsToJson(analysis.Report.Findings))
      .Add("has_error", analysis.Report.HasError)
      .Add("fits", !analysis.Report.HasError)
      .Add("marks", MarksToJson(analysis.Report.Marks))
      .Add("line", line > 0 ? TJson(line) : TJson())
      .Take();
}

void WriteStrip(TJsonText& json, const TPasswordAnalysis& analysis) {
  json.BeginObject();
  json.Key("encryption").Tree(EncryptionOrNull(analysis));
  json.Key("letters").BeginArray();
  // Runs over every position whatever the password's length, so the strip has as many entries as
  // the letters of the full anatomy.
  for (int p = 1; p <= PasswordLength; ++p) {
    json.BeginObject()
        .Key("position")
        .Number(p)
        .Key("letter")
        .String(PasswordText(UnitOf(analysis.Password, p)))
        .EndObject();
  }
  json.EndArray();
  json.Key("read_again").Tree(ReadAgainToJson(analysis));
  json.EndObject();
}

TJson ExplainOfTextToJson(std::string_view input, TLanguage language) {
  return ExplainToJson(input, AnalyzePassword(FoldFieldText(input)), 0, language);
}

}  // namespace ww
