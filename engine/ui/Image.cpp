#include "engine/ui/Image.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/EnumNames.h"

namespace engine {

namespace {
const ui_detail::EnumNames<Image::Type> kTypes = {
    {Image::Type::Simple, "Simple"}, {Image::Type::Sliced, "Sliced"}, {Image::Type::Filled, "Filled"}};
const ui_detail::EnumNames<Image::FillMethod> kFillMethods = {{Image::FillMethod::Horizontal, "Horizontal"},
                                                              {Image::FillMethod::Vertical, "Vertical"},
                                                              {Image::FillMethod::Radial360, "Radial360"}};
}  // namespace

// "imageType", since "type" names the component in scene files.
ARENA_COMPONENT(Image) {
  type.Base<Graphic>();
  type.Field("sprite", &Image::sprite);
  type.Property<std::string>(
      "imageType", [](const Image& i) { return ui_detail::EnumToName(kTypes, i.type); },
      [](Image& i, std::string v) { i.type = ui_detail::EnumFromName(kTypes, v); });
  type.Property<std::string>(
      "fillMethod", [](const Image& i) { return ui_detail::EnumToName(kFillMethods, i.fillMethod); },
      [](Image& i, std::string v) { i.fillMethod = ui_detail::EnumFromName(kFillMethods, v); });
  type.Field("fillOrigin", &Image::fillOrigin);
  type.Field("fillClockwise", &Image::fillClockwise);
  type.Field("sliceBorder", &Image::sliceBorder);
  type.Field("sliceScale", &Image::sliceScale);
  type.Property<float>(
      "fillAmount", [](const Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); });
}

void Image::SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

Rect Image::GetFilledScreenRect() const {
  Rect r = GetScreenRect();
  if (type != Type::Filled) return r;
  if (fillMethod == FillMethod::Horizontal) {
    float w = r.width * fillAmount_;
    return {fillOrigin == Right ? r.xMax() - w : r.x, r.y, w, r.height};
  }
  if (fillMethod == FillMethod::Vertical) {
    float h = r.height * fillAmount_;
    return {r.x, fillOrigin == Top ? r.yMax() - h : r.y, r.width, h};
  }
  return r;
}

}  // namespace engine
