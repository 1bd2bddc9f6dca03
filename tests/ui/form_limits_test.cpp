// The window offers what the core gives every front end (the record the web page builds its
// forms from): the encryption list and the bullet field's length. The first start's defaults
// are held against the same record in settings_test.cpp.
#include <cstddef>
#include <string>

#include "form_fixture.h"
#include "json/form_limits_json.h"

namespace ww {
namespace {

class CoreLimitsTest : public FormFixture {
 protected:
  const TJson limits_ = FormLimitsToJson();
};

TEST_F(CoreLimitsTest, TheEncryptionListHoldsTheCoresItemsInOrder) {
  const TJson& items = limits_["encryption_items"];
  ASSERT_EQ(Encryption().count(), static_cast<int>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]["value"], i);
    EXPECT_EQ(Encryption().itemText(static_cast<int>(i)),
              Utf8(items[i]["caption"].get<std::string>()));
  }
}

TEST_F(CoreLimitsTest, TheBulletFieldTakesAsManyTypedCharactersAsTheCoreSays) {
  const auto length = limits_["bullet_field"]["max_length"].get<std::size_t>();
  Enter(BulletField());
  BulletField().selectAll();
  TypeText(BulletField(), QString(static_cast<qsizetype>(length + 2), QChar('9')));
  EXPECT_EQ(BulletField().text(), QString(static_cast<qsizetype>(length), QChar('9')));
}

}  // namespace
}  // namespace ww
