#include "engine/platform/Window.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <stdexcept>
#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {

std::string LastGlfwError() {
  const char* text = nullptr;
  int code = glfwGetError(&text);
  if (code == GLFW_NO_ERROR) return "no reason given";
  return text ? std::string(text) : "error " + std::to_string(code);
}

Key KeyFromGlfw(int key) {
  switch (key) {
    case GLFW_KEY_W:
      return Key::W;
    case GLFW_KEY_A:
      return Key::A;
    case GLFW_KEY_S:
      return Key::S;
    case GLFW_KEY_D:
      return Key::D;
    case GLFW_KEY_UP:
      return Key::Up;
    case GLFW_KEY_DOWN:
      return Key::Down;
    case GLFW_KEY_LEFT:
      return Key::Left;
    case GLFW_KEY_RIGHT:
      return Key::Right;
    case GLFW_KEY_J:
      return Key::J;
    case GLFW_KEY_K:
      return Key::K;
    case GLFW_KEY_L:
      return Key::L;
    case GLFW_KEY_SPACE:
      return Key::Space;
    case GLFW_KEY_Q:
      return Key::Q;
    case GLFW_KEY_E:
      return Key::E;
    case GLFW_KEY_ESCAPE:
      return Key::Escape;
    default:
      return Key::Count;
  }
}

}  // namespace

struct Window::Impl {
  GLFWwindow* window = nullptr;
  Callbacks callbacks;

  static Impl& Of(GLFWwindow* w) { return *static_cast<Impl*>(glfwGetWindowUserPointer(w)); }

  // Cursor positions come in window units; the game works in drawable pixels.
  void ToPixels(double& x, double& y) const {
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(window, &ww, &wh);
    glfwGetFramebufferSize(window, &fw, &fh);
    if (ww > 0 && wh > 0) {
      x *= static_cast<double>(fw) / ww;
      y *= static_cast<double>(fh) / wh;
    }
  }
};

Window::Window(const WindowOptions& options) : impl_(std::make_unique<Impl>()) {
  if (!glfwInit())
    throw std::runtime_error("cannot open a window: " + LastGlfwError() +
                             " (no display? run with --headless, or under xvfb-run)");
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  // The system's own way to make the context (GLX under X, EGL on Wayland). Under X both
  // GLX and EGL give Mesa's GL ES 3; GLX hands finished frames to the X server at a good
  // part less cost with the software rasteriser, which servers and tests run on.
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
  glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  // Nothing draws with a stencil; without one the software rasteriser tests and writes
  // depth without keeping stencil bits beside it.
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
  impl_->window = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
  if (!impl_->window) {
    std::string why = LastGlfwError();
    glfwTerminate();
    throw std::runtime_error("cannot open an OpenGL ES 3.0 window: " + why);
  }
  glfwMakeContextCurrent(impl_->window);
  glfwSwapInterval(options.vsync ? 1 : 0);
  glfwSetWindowUserPointer(impl_->window, impl_.get());

  glfwSetKeyCallback(impl_->window, [](GLFWwindow* w, int key, int, int action, int) {
    Impl& impl = Impl::Of(w);
    // Key repeat is not a new press.
    if (action == GLFW_REPEAT || !impl.callbacks.key) return;
    Key k = KeyFromGlfw(key);
    if (k != Key::Count) impl.callbacks.key(k, action == GLFW_PRESS);
  });
  glfwSetCursorPosCallback(impl_->window, [](GLFWwindow* w, double x, double y) {
    Impl& impl = Impl::Of(w);
    if (!impl.callbacks.cursor) return;
    impl.ToPixels(x, y);
    impl.callbacks.cursor(static_cast<float>(x), static_cast<float>(y));
  });
  glfwSetMouseButtonCallback(impl_->window, [](GLFWwindow* w, int button, int action, int) {
    Impl& impl = Impl::Of(w);
    if (impl.callbacks.mouseButton) impl.callbacks.mouseButton(button, action == GLFW_PRESS);
  });
  glfwSetWindowFocusCallback(impl_->window, [](GLFWwindow* w, int focused) {
    Impl& impl = Impl::Of(w);
    if (impl.callbacks.focus) impl.callbacks.focus(focused == GLFW_TRUE);
  });
  glfwSetFramebufferSizeCallback(impl_->window, [](GLFWwindow* w, int width, int height) {
    Impl& impl = Impl::Of(w);
    if (impl.callbacks.framebufferResized) impl.callbacks.framebufferResized(width, height);
  });
}

Window::~Window() {
  glfwDestroyWindow(impl_->window);
  glfwTerminate();
}

void Window::SetCallbacks(Callbacks callbacks) { impl_->callbacks = std::move(callbacks); }
void Window::PollEvents() { glfwPollEvents(); }
bool Window::closeRequested() const { return glfwWindowShouldClose(impl_->window) == GLFW_TRUE; }
void Window::SwapBuffers() { glfwSwapBuffers(impl_->window); }

int Window::framebufferWidth() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(impl_->window, &w, &h);
  return w;
}

int Window::framebufferHeight() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(impl_->window, &w, &h);
  return h;
}

}  // namespace engine
