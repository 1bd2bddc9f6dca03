#include "json/notebook_store_json.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "entry/notebook_text.h"

namespace ww {
namespace {

const std::string* StringField(const TJson& value, const char* name) {
  const auto found = value.find(name);
  return found != value.end() && found->is_string() ? found->get_ptr<const std::string*>()
                                                    : nullptr;
}

std::optional<TNotebookEntry> StoredEntry(const TJson& value) {
  if (!value.is_object()) {
    return std::nullopt;
  }
  const std::string* password = StringField(value, "password");
  const std::string* label = StringField(value, "label");
  const std::string* savedAt = StringField(value, "savedAt");
  if (password == nullptr || label == nullptr || savedAt == nullptr) {
    return std::nullopt;
  }
  return CheckStoredNotebookEntry(*password, *label, *savedAt);
}

bool SameAsStored(const TNotebookEntry& entry, const TJson& value) {
  return entry.Password == *StringField(value, "password") &&
         entry.Label == *StringField(value, "label") &&
         entry.SavedAt == *StringField(value, "savedAt");
}

}  // namespace

TJson StoredNotebookCheckToJson(std::string_view entriesJson) {
  const TJson stored = TJson::parse(entriesJson, nullptr, false);
  TJson setAside = TJson::array();
  TJson mended = TJson::array();
  TJson newIds = TJson::array();
  std::set<std::string> ids;
  const std::size_t count = stored.is_array() ? stored.size() : 0;
  for (std::size_t index = 0; index < count; ++index) {
    const TJson& value = stored[index];
    const std::optional<TNotebookEntry> entry = StoredEntry(value);
    if (!entry) {
      setAside.push_back(index);
      continue;
    }
    if (!SameAsStored(*entry, value)) {
      mended.push_back(TJsonObject(4)
                           .Add("index", index)
                           .Add("password", entry->Password)
                           .Add("label", entry->Label)
                           .Add("saved_at", entry->SavedAt)
                           .Take());
    }
    const std::string* id = StringField(value, "id");
    if (id == nullptr || id->empty() || !ids.insert(*id).second) {
      newIds.push_back(index);
    }
  }
  return TJsonObject(3)
      .Add("set_aside", std::move(setAside))
      .Add("mended", std::move(mended))
      .Add("new_ids", std::move(newIds))
      .Take();
}

}  // namespace ww
