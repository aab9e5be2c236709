#pragma once
// The open/close slide of a panel: showing the panel drops it in from above, Close slides it
// back up and, once it is out of view, hides it and shows what comes next.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

class UIIOOCAnim : public engine::Component {
 public:
  float MoveSpeed = 20;
  engine::ObjectRef<engine::RectTransform> rectTrans;
  int targetState = 0;  // 1 sliding in, -1 sliding out, 0 at rest
  engine::ObjectRef<engine::Button> btnCurrentAc;
  engine::ObjectRef<engine::Image> imgBGShadow;
  engine::ObjectRef<engine::GameObject> afterAc;
  float miny = 0;
  float maxy = 750;
  float lerpoffvalue = 10;

  void Open();
  // Slides the panel out; `btn` (the pressed button) stays hidden meanwhile when the panel
  // has a current action button, and `afterAc` is shown once the panel is gone.
  void Close(engine::Button* btn, engine::GameObject* afterAc);

  void Awake() override;
  void OnEnable() override { Open(); }
  void FixedUpdate() override;
};

// The press effect of a button: a click pops its scale up, which then shrinks back frame by
// frame.
class ButtonClickScale : public engine::Component {
 public:
  float startX = 1;
  float startY = 1;
  engine::ObjectRef<engine::RectTransform> rectran;
  float scaleOff = 0.25f;
  float speed = 0.01f;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnClick();
  engine::ObjectRef<engine::Button> button_;
  std::uint64_t listener_ = 0;
};

}  // namespace game
