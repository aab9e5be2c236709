/*
 * Slides a panel between maxy, where it is closed, and miny, where it is open, and gives buttons a
 * short pulse when clicked. Open and Close choose the direction through targetState; FixedUpdate
 * does the moving and sets the state back to 0 on arrival. Close can name a next object, which
 * appears only after this panel is hidden. ButtonClickScale works on its own from the resting
 * scale recorded in Start.
 */
#include "game/ui/common/UIIOOCAnim.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "game/platform/Sound.h"

namespace game {

ARENA_COMPONENT(UIIOOCAnim) {
  type.Field("MoveSpeed", &UIIOOCAnim::MoveSpeed);
  type.Field("btnCurrentAc", &UIIOOCAnim::btnCurrentAc);
  type.Field("miny", &UIIOOCAnim::miny);
  type.Field("maxy", &UIIOOCAnim::maxy);
  type.Field("lerpoffvalue", &UIIOOCAnim::lerpoffvalue);
}

ARENA_COMPONENT(ButtonClickScale) {
  type.Field("scaleOff", &ButtonClickScale::scaleOff);
  type.Field("speed", &ButtonClickScale::speed);
}

void UIIOOCAnim::Awake() {
  rectTrans = GetComponent<engine::RectTransform>();
  if (engine::Transform* shadow = transform()->Find("imgBGShadow"))
    imgBGShadow = shadow->gameObject()->GetComponent<engine::Image>();
}

void UIIOOCAnim::Open() {
  IOToolSound::PlayEffect("IOPanelMove");
  if (imgBGShadow) imgBGShadow->transform()->SetLocalScale({10, 10, 10});
  engine::Vector3 p = transform()->localPosition();
  // Every opening starts from the closed height, even if the panel was left elsewhere.
  transform()->SetLocalPosition({p.x, maxy, 0});
  targetState = 1;
}

void UIIOOCAnim::Close(engine::Button* btn, engine::GameObject* next) {
  if (btnCurrentAc) {
    btnCurrentAc = btn;
    if (btn) btn->gameObject()->SetActive(false);
  }
  afterAc = next;
  targetState = -1;
}

void UIIOOCAnim::FixedUpdate() {
  engine::Transform* t = transform();
  engine::Vector3 p = t->localPosition();
  float blend = engine::Time::fixedDeltaTime() * MoveSpeed;
  if (targetState == 1) {
    if (p.y < miny) {
      targetState = 0;
      t->SetLocalPosition({p.x, miny, 0});
    } else {
      // Lerp covers a fraction of the remaining distance and would only creep up to its target, so
      // the target lies lerpoffvalue beyond miny. With miny 0, offset 10 and blend 0.1, a panel at
      // 50 moves to 44 and later passes 0, where the branch above snaps it into place. The offset
      // must be positive for this.
      engine::Vector2 to = engine::Vector2::Lerp({p.x, p.y}, {p.x, miny - lerpoffvalue}, blend);
      t->SetLocalPosition({to.x, to.y, 0});
    }
  } else if (targetState == -1) {
    if (p.y > maxy) {
      targetState = 0;
      t->SetLocalPosition({p.x, maxy, 0});
      // The button hidden by Close is restored here, so it is visible when the panel opens again.
      if (btnCurrentAc) btnCurrentAc->gameObject()->SetActive(true);
      gameObject()->SetActive(false);
      if (engine::GameObject* next = afterAc.get()) {
        // The reference is cleared before the activation, so this object is not shown again by a
        // later close.
        afterAc.Reset();
        next->SetActive(true);
      }
    } else {
      engine::Vector2 to = engine::Vector2::Lerp({p.x, p.y}, {p.x, maxy + lerpoffvalue}, blend);
      t->SetLocalPosition({to.x, to.y, 0});
    }
  }
}

void ButtonClickScale::Start() {
  speed = 0.005f;
  rectran = GetComponent<engine::RectTransform>();
  engine::Vector3 s = transform()->localScale();
  // Start must see the button at its resting size, because both the pulse and the return are
  // measured from these values.
  startX = s.x;
  startY = s.y;
  button_ = GetComponent<engine::Button>();
  if (button_) listener_ = button_->onClick.AddListener([this] { OnClick(); });
}

void ButtonClickScale::OnClick() {
  engine::Vector3 s = transform()->localScale();
  // The enlarged size is computed from the resting scale, not the current one, so rapid clicks do
  // not make the button grow further.
  transform()->SetLocalScale({startX + scaleOff, startY + scaleOff, s.z});
}

void ButtonClickScale::Update() {
  engine::Vector3 s = transform()->localScale();
  // The shrink is per frame, not per second: a scaleOff of 0.1 at speed 0.005 takes about 20
  // frames. Only x is tested, and y follows by the same amount.
  if (s.x > startX) transform()->SetLocalScale({s.x - speed, s.y - speed, s.z});
}

void ButtonClickScale::OnDestroy() {
  // The listener captures this, so it must be removed before the component goes away, or a later
  // click would call into a destroyed object.
  if (button_) button_->onClick.RemoveListener(listener_);
}

}  // namespace game
