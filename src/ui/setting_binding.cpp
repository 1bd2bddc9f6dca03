#include "ui/setting_binding.h"

#include <algorithm>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "entry/sjis.h"
#include "services/settings_document.h"

namespace ww {

TSettingBinding BindWrittenOnly(std::string_view section, std::string_view key,
                                std::int32_t written) {
  return {section, key,
          [=](const TSettingsDocument& document) { document.ReadInteger(section, key, 0); },
          [=](TSettingsDocument& document) { document.WriteInteger(section, key, written); }};
}

namespace {

// No screen lies this far out, and a window placed within it keeps its far edge and its frame
// within what an integer holds; a stored edge beyond it is placed here instead, as far off
// every screen, and not stored again (the window starts in reach).
constexpr std::int32_t FarthestEdge = 1 << 30;

int PlaceableEdge(std::int32_t edge) {
  return std::clamp(edge, -FarthestEdge, FarthestEdge);
}

}  // namespace

TSettingBinding BindLeftEdge(std::string_view section, std::string_view key, QWidget& window) {
  return {section, key,
          [=, &window](const TSettingsDocument& document) {
            window.move(PlaceableEdge(document.ReadInteger(section, key, window.x())), window.y());
          },
          [=, &window](TSettingsDocument& document) {
            document.WriteInteger(section, key, window.x());
          }};
}

TSettingBinding BindTopEdge(std::string_view section, std::string_view key, QWidget& window) {
  return {section, key,
          [=, &window](const TSettingsDocument& document) {
            window.move(window.x(), PlaceableEdge(document.ReadInteger(section, key, window.y())));
          },
          [=, &window](TSettingsDocument& document) {
            document.WriteInteger(section, key, window.y());
          }};
}

TSettingBinding BindTick(std::string_view section, std::string_view key, QCheckBox& box,
                         bool byDefault) {
  return {section, key,
          [=, &box](const TSettingsDocument& document) {
            box.setChecked(document.ReadBool(section, key, byDefault));
          },
          [=, &box](TSettingsDocument& document) {
            document.WriteBool(section, key, box.isChecked());
          }};
}

TSettingBinding BindText(std::string_view section, std::string_view key, QLineEdit& field,
                         std::string_view byDefault, std::function<void()> loaded) {
  return {section, key,
          [=, &field, byDefault = std::string(byDefault),
           loaded = std::move(loaded)](const TSettingsDocument& document) {
            const std::string sjis = document.ReadString(section, key, byDefault);
            field.setText(QString::fromStdString(SjisToUtf8(sjis)));
            loaded();
          },
          [=, &field](TSettingsDocument& document) {
            document.WriteString(section, key, Utf8ToSjis(field.text().toStdString()));
          }};
}

TSettingBinding BindItem(std::string_view section, std::string_view key, QComboBox& list,
                         int byDefault) {
  return {section, key,
          [=, &list](const TSettingsDocument& document) {
            const int item = document.ReadInteger(section, key, byDefault);
            list.setCurrentIndex(item >= 0 && item < list.count() ? item : -1);
          },
          [=, &list](TSettingsDocument& document) {
            document.WriteInteger(section, key, list.currentIndex());
          }};
}

void LoadSettingBindings(std::span<const TSettingBinding> bindings,
                         const TSettingsDocument& document) {
  for (const TSettingBinding& binding : bindings) {
    binding.Load(document);
  }
}

void SaveSettingBindings(std::span<const TSettingBinding> bindings, TSettingsDocument& document) {
  for (const TSettingBinding& binding : bindings) {
    binding.Save(document);
  }
}

}  // namespace ww
