#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/EnumNames.h"

namespace engine {

namespace {
const ui_detail::EnumNames<TextAnchor> kAnchors = {
    {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
    {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
    {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
    {TextAnchor::LowerRight, "LowerRight"},
};
}  // namespace

ARENA_COMPONENT(Text) {
  type.Base<Graphic>();
  type.Field("text", &Text::text);
  type.Field("fontSize", &Text::fontSize);
  type.Property<std::string>(
      "alignment", [](const Text& t) { return ui_detail::EnumToName(kAnchors, t.alignment); },
      [](Text& t, std::string v) { t.alignment = ui_detail::EnumFromName(kAnchors, v); });
  type.Field("font", &Text::font);
}

}  // namespace engine
