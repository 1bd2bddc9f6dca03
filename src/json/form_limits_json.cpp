/*
 * Gathers the limits and defaults that forms need into one record, taken from the constants and
 * functions the core itself uses, so that a page need not keep its own copies.
 */
#include "json/form_limits_json.h"

#include <string>

#include "codec/letters.h"
#include "codec/password_data.h"
#include "codec/window_order.h"
#include "entry/password_field.h"
#include "finder/search.h"
#include "finder/search_filter.h"
#include "rules/bullet_text.h"
#include "rules/default_state.h"

namespace ww {
namespace {

// The bound is inclusive, so there are EncryptionCount + 1 items: value 0, then one for each
// encryption from 1 up.
TJson EncryptionItemsToJson() {
  TJson items = TJson::array();
  for (int item = 0; item <= EncryptionCount; ++item) {
    items.push_back(
        TJsonObject(2).Add("value", item).Add("caption", EncryptionItemCaption(item)).Take());
  }
  return items;
}

}  // namespace

// The bullet field's default is given as text, while the filter's bounds are numbers. The filter's
// length is the digit count of its largest value, so 1023 gives 4.
TJson FormLimitsToJson() {
  return TJsonObject(6)
      .Add("encryption_items", EncryptionItemsToJson())
      .Add("bullet_field", TJsonObject(2)
                               .Add("max_length", BulletFieldCharacters)
                               .Add("default", std::to_string(DefaultState().BULLET))
                               .Take())
      .Add("bullet_filter", TJsonObject(3)
                                .Add("min", 0)
                                .Add("max", StoredBulletMax)
                                .Add("max_length", std::to_string(StoredBulletMax).size())
                                .Take())
      .Add("real_time_fabrication", DefaultRealTimeFabrication)
      .Add("search_page_size", SearchPageSize)
      .Add("password", TJsonObject(2)
                           .Add("letters", PasswordLength)
                           .Add("field_bytes", PasswordFieldBytes)
                           .Take())
      .Take();
}

}  // namespace ww
