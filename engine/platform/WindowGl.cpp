// What the window's GL context says it is, the same on every backend that makes one.
#include <GLES3/gl3.h>

#include <string>

#include "engine/platform/Window.h"

namespace engine {

std::string Window::glDescription() const {
  auto text = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

}  // namespace engine
