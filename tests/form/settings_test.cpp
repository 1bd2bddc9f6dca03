// The form's rows of the settings file: what a start restores into the form's values and what
// an exit writes back, in the file's order.
#include <string>

#include <gtest/gtest.h>

#include "form/form_settings.h"
#include "recording_view.h"
#include "services/settings_document.h"

namespace ww::test {
namespace {

TEST(FormSettings, StoredValuesReachTheFormAndComeBack) {
  struct TCase {
    const char* Name;
    const char* Stored;  // the entries of [ANALYSIS]
    const char* Bullet;
    // The item expected while the settings are loaded, not after the creation: a 5 or a -1 in the
    // file must both give -1, no item chosen.
    int Encryption;
  };
  const TCase cases[] = {
      {"nothing stored", "", "0", 0},
      {"leading zeros", "BULLET=0012\r\nENCRYPTION=3\r\n", "12", 3},
      {"longer than typed", "BULLET=123456\r\nENCRYPTION=4\r\n", "123456", 4},
      {"unreadable count, item outside the list", "BULLET=abc\r\nENCRYPTION=5\r\n", "0", -1},
      {"beyond 32 bits, no item", "BULLET=99999999999\r\nENCRYPTION=-1\r\n", "0", -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh view and form for each case, so the fabrication count starts at 0 and no box keeps a
    // tick from the case before.
    TRecordingView shown;
    TFormModel restored(shown, [] { return 0; });
    TSettingsDocument document;
    // [ANALYSIS] has to come last, since the case's entries are appended to it.
    document.SetText(std::string("[OPTION]\r\nRT_FABRICATION=0\r\n[ANALYSIS]\r\nARMOR=1\r\n") +
                     c.Stored);
    bool encryptionBeforeTheFabrication = false;
    restored.FormCreate([&] {
      LoadSettingBindings(FormSettingBindings(restored), document);
      // Compared inside the callback because the fabrication that follows replaces item 0 with the
      // number drawn.
      encryptionBeforeTheFabrication = restored.EncryptionItem() == c.Encryption;
    });
    EXPECT_TRUE(encryptionBeforeTheFabrication);
    EXPECT_EQ(shown.Fabrications, 1);
    EXPECT_FALSE(restored.RealTimeTicked());
    EXPECT_TRUE(restored.Ticked(TFlag::ARMOR));
    EXPECT_TRUE(restored.Ticked(TFlag::PARTY_KONAMIMAN)) << "the core's default";
    EXPECT_FALSE(restored.Ticked(TFlag::PARTY_GOEMON));
    EXPECT_EQ(restored.Text(TFormText::Bullet), c.Bullet);

    TSettingsDocument saved;
    SaveSettingBindings(FormSettingBindings(restored), saved);
    const std::string text = saved.Text();
    EXPECT_EQ(text.find("[OPTION]\r\nRT_FABRICATION=0\r\n"), 0u);
    EXPECT_NE(text.find("\r\nARMOR=1\r\n"), std::string::npos);
    // The normalized count is written back, so a stored 0012 returns as 12; the line breaks on
    // both sides make the whole line match.
    EXPECT_NE(text.find("\r\nBULLET=" + std::string(c.Bullet) + "\r\n"), std::string::npos);
    // Expects the form's present item rather than the case's, which the fabrication may have
    // changed.
    EXPECT_NE(text.find("\r\nENCRYPTION=" + std::to_string(restored.EncryptionItem()) + "\r\n"),
              std::string::npos);
    // A missing PARTY_KONAMIMAN fails here too, as npos is larger than every position.
    EXPECT_LT(text.find("PARTY_KONAMIMAN="), text.find("BULLET="));
    EXPECT_LT(text.find("BULLET="), text.find("ENCRYPTION="));
  }
}

}  // namespace
}  // namespace ww::test
