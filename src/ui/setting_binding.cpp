#include "ui/setting_binding.h"

#include <algorithm>
#include <cstdint>

#include <QWidget>

#include "services/settings_document.h"

namespace ww {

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

}  // namespace ww
