#include "game/platform/quickgame/UIPrivatePanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/boot/COSDataManager.h"
#include "game/platform/PlayerPrefsManager.h"
#include "game/platform/Sound.h"
#include "game/platform/quickgame/OVManager.h"

namespace game {

ARENA_COMPONENT(UIPrivatePanel) {
  type.Field("txtTitle1", &UIPrivatePanel::txtTitle1);
  type.Field("txtTitle2", &UIPrivatePanel::txtTitle2);
  type.Field("togQue", &UIPrivatePanel::togQue);
  type.Field("btnAgree", &UIPrivatePanel::btnAgree);
  type.Field("btnDisAgree", &UIPrivatePanel::btnDisAgree);
  type.Field("btnOpenPrivateText", &UIPrivatePanel::btnOpenPrivateText);
}
ARENA_COMPONENT(UIPrivateTextPanel) { type.Field("btnClosePrivateText", &UIPrivateTextPanel::btnClosePrivateText); }
ARENA_COMPONENT(UIbtnPrivate) {}

namespace {
// Binds a handler name of the templates to a member, with the click sound first.
template <typename C>
void Handle(C* self, const char* name, void (C::*handler)()) {
  self->RegisterHandler(name, [self, handler](const engine::EventArgs&) {
    IOToolSound::PlayEffect("IOClick");
    (self->*handler)();
  });
}
}  // namespace

UIPrivatePanel::UIPrivatePanel() {
  Handle(this, "OnAgreeClick", &UIPrivatePanel::OnAgreeClick);
  Handle(this, "OnDisAgreeClick", &UIPrivatePanel::OnDisAgreeClick);
  Handle(this, "OnOpenPrivateTextClick", &UIPrivatePanel::OnOpenPrivateTextClick);
}

void UIPrivatePanel::Awake() {
  const COSDataManager* cos = COSDataManager::Instance();
  const std::string n = cos ? cos->GetADIDData("Name").ToText() : std::string();
  if (txtTitle1) txtTitle1->text = "欢迎使用" + n + "！" + n + "非常重视您的隐私和个人信息保护。";
  if (txtTitle2) txtTitle2->text = "您同意并接受全部条款后方可使用" + n;
}

void UIPrivatePanel::OnAgreeClick() {
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance())
    prefs->SetData("isNoMorePrivateQue", togQue && togQue->isOn() ? 1 : 0);
  engine::Object::Destroy(gameObject());
}

void UIPrivatePanel::OnDisAgreeClick() { OVManager::ExitApplication(); }

void UIPrivatePanel::OnOpenPrivateTextClick() { OVManager::CreatePrivateTextPanel(); }

UIPrivateTextPanel::UIPrivateTextPanel() {
  Handle(this, "OnClosePrivateTextClick", &UIPrivateTextPanel::OnClosePrivateTextClick);
}

void UIPrivateTextPanel::OnClosePrivateTextClick() { engine::Object::Destroy(gameObject()); }

UIbtnPrivate::UIbtnPrivate() { Handle(this, "OnClick", &UIbtnPrivate::OnClick); }

void UIbtnPrivate::OnClick() { OVManager::CreatePirvatePanel(); }

}  // namespace game
