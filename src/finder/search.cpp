#include "finder/search.h"

#include "codec/layout.h"
#include "finder/content_boxes.h"
#include "finder/fitting_codes.h"

namespace ww {
namespace {

inline constexpr int EncryptionNumbers = 4;

// The state the query asks for, as content sets.
TLetterSets RequiredContent(const TSearchQuery& query) {
  TLetterSets content = AnyLetters;
  for (const TFlagRequirement& requirement : query.Flags) {
    content = Intersect(content, FlagBox(requirement.Flag, requirement.Set));
  }
  if (query.Bullet) {
    content = Intersect(content, BulletBox(*query.Bullet));
  }
  return content;
}

// The boxes to search under one encryption number, each as letters.
std::vector<TSearchBox> BoxesOf(const TSearchQuery& query, int encryption) {
  const TLetterSets required = RequiredContent(query);
  const std::vector<TLetterSets> contents =
      query.AllowErrors ? std::vector<TLetterSets>{AnyLetters} : ErrorFreeBoxes();
  const TPasswordCode& reference = ReferenceCode(encryption);
  std::vector<TSearchBox> boxes;
  for (const TLetterSets& content : contents) {
    TSearchBox box;
    box.Encryption = encryption;
    box.MembersKeepTheirWeapons = !query.AllowErrors;
    const TLetterSets wanted = Intersect(content, required);
    for (std::size_t p = 0; p < box.Letters.size(); ++p) {
      box.Letters[p] = query.Letters[p] & XorSet(wanted[p], reference[p]);
    }
    if (!IsEmpty(box.Letters)) {
      boxes.push_back(box);
    }
  }
  return boxes;
}

}  // namespace

std::uint64_t CountMatches(const TSearchQuery& query) {
  std::uint64_t count = 0;
  for (int e = 1; e <= EncryptionNumbers; ++e) {
    for (const TSearchBox& box : BoxesOf(query, e)) {
      count += TFittingCodes(box).Count();
    }
  }
  return count;
}

bool ForEachMatch(const TSearchQuery& query, const std::function<bool(const TSearchMatch&)>& visit,
                  const TSearchControl& control) {
  std::uint64_t found = 0;
  auto stopRequested = [&] { return control.ShouldStop && control.ShouldStop(); };
  for (int e = 1; e <= EncryptionNumbers; ++e) {
    for (const TSearchBox& box : BoxesOf(query, e)) {
      if (control.Progress) {
        control.Progress(e, found);
      }
      if (stopRequested()) {
        return false;
      }
      const bool finished = TFittingCodes(box).ForEach([&](const TPasswordCode& code) {
        ++found;
        if (control.Progress && found % 4096 == 0) {
          control.Progress(e, found);
        }
        return visit(TSearchMatch{code, e}) && !stopRequested();
      });
      if (!finished) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace ww
