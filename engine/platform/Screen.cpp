#include "engine/platform/Screen.h"

#include "engine/ui/EventSystem.h"

namespace engine {

int Screen::width() { return EventSystem::Current().screenWidth(); }
int Screen::height() { return EventSystem::Current().screenHeight(); }

}  // namespace engine
