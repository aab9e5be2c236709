// The window of the web build: the page's canvas "#canvas" with a WebGL 2 context (GL ES 3.0 to
// the renderer). Events come from the page itself, not from emscripten's GLFW, which folds
// every finger into one mouse pointer: each touch is a finger of its own, so the move stick,
// the camera stick and attack work together as on a phone. The mouse and the keys serve a
// desktop browser; the page being hidden is the host sending the game to the background.
// The page sizes the canvas (filling the window at the game's aspect, in device pixels); the
// drawable size is read from it on every poll.
#include <emscripten/html5.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/log/Log.h"
#include "engine/platform/Window.h"

// Whether the current context draws on the processor. A page is told "WebKit WebGL" for the
// renderer, so the renderer cannot see it as on the desktop; the debugging extension names it.
// clang-format off
EM_JS(int, arena_webgl_on_processor, (), {
  const info = GLctx.getExtension('WEBGL_debug_renderer_info');
  const name = info ? String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
  return /SwiftShader|llvmpipe|softpipe/i.test(name) ? 1 : 0;
});
// Leaves an extension out of those the context says it offers.
EM_JS(void, arena_webgl_withhold_extension, (const char* nameText), {
  const name = UTF8ToString(nameText);
  const offered = GLctx.getSupportedExtensions.bind(GLctx);
  GLctx.getSupportedExtensions = () => (offered() || []).filter((e) => e !== name);
});
// clang-format on

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kAnisotropic = "EXT_texture_filter_anisotropic";

// Keys by the DOM's `code`, which names the key's place whatever the keyboard's layout.
Key KeyFromCode(const char* code) {
  static const struct {
    const char* code;
    Key key;
  } kKeys[] = {{"KeyW", Key::W},     {"KeyA", Key::A},         {"KeyS", Key::S},         {"KeyD", Key::D},
               {"ArrowUp", Key::Up}, {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
               {"KeyJ", Key::J},     {"KeyK", Key::K},         {"KeyL", Key::L},         {"Space", Key::Space},
               {"KeyQ", Key::Q},     {"KeyE", Key::E},         {"Escape", Key::Escape}};
  for (const auto& k : kKeys)
    if (std::strcmp(code, k.code) == 0) return k.key;
  return Key::Count;
}

}  // namespace

struct Window::Impl {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  Callbacks callbacks;
  int width = 0, height = 0;
  bool focused = true;

  // CSS pixels of the canvas to its drawable pixels.
  void ToPixels(long x, long y, float& px, float& py) const {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    px = static_cast<float>(cssW > 0 ? x * width / cssW : x);
    py = static_cast<float>(cssH > 0 ? y * height / cssH : y);
  }

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto& impl = *static_cast<Impl*>(user);
    if (!impl.callbacks.touch) return EM_TRUE;
    const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Began
                             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                                                                  : TouchPhase::Ended;
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      float x = 0, y = 0;
      impl.ToPixels(t.targetX, t.targetY, x, y);
      // The screen's numbers for fingers can be large; the interface needs them apart, not small.
      impl.callbacks.touch(static_cast<int>(t.identifier & 0xffff), phase, x, y);
    }
    // Taken: the browser makes no mouse events, scrolling or zooming of its own from these.
    return EM_TRUE;
  }

  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto& impl = *static_cast<Impl*>(user);
    float x = 0, y = 0;
    impl.ToPixels(e->targetX, e->targetY, x, y);
    if (impl.callbacks.cursor) impl.callbacks.cursor(x, y);
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && impl.callbacks.mouseButton) {
      // The DOM numbers the right button 2 and the middle 1; the game counts them as GLFW does.
      const int button = e->button == 2 ? 1 : e->button == 1 ? 2 : 0;
      impl.callbacks.mouseButton(button, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
    }
    return EM_TRUE;
  }

  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto& impl = *static_cast<Impl*>(user);
    const Key k = KeyFromCode(e->code);
    if (k == Key::Count) return EM_FALSE;  // the browser's own keys keep working
    if (!e->repeat && impl.callbacks.key) impl.callbacks.key(k, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
  }

  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto& impl = *static_cast<Impl*>(user);
    const bool focused = !e->hidden;
    if (focused != impl.focused && impl.callbacks.focus) impl.callbacks.focus(focused);
    impl.focused = focused;
    return EM_FALSE;
  }
};

Window::Window(const WindowOptions&) : impl_(std::make_unique<Impl>()) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;
  // The browser may swap the frame away once shown (pictures of the page come from what it
  // shows): keeping it would cost a copy of every frame.
  attrs.preserveDrawingBuffer = EM_FALSE;
  // Turning on every extension the browser offers costs a good part of the context's start
  // (multi-draw alone a tenth of a second on a software rasteriser): the renderer uses one.
  attrs.enableExtensionsByDefault = EM_FALSE;
  impl_->context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (impl_->context <= 0)
    throw std::runtime_error("cannot draw in this page: the browser gives no WebGL 2 context (error " +
                             std::to_string(static_cast<long>(impl_->context)) + ")");
  emscripten_webgl_make_context_current(impl_->context);
  // Filtering along the slant costs a rasteriser on the processor more than the rest of the
  // frame, as on the desktop, where the renderer leaves it out by the driver's name.
  if (arena_webgl_on_processor())
    arena_webgl_withhold_extension(kAnisotropic);
  else
    emscripten_webgl_enable_extension(impl_->context, kAnisotropic);
  emscripten_get_canvas_element_size(kCanvas, &impl_->width, &impl_->height);

  void* user = impl_.get();
  emscripten_set_touchstart_callback(kCanvas, user, EM_TRUE, &Impl::OnTouch);
  emscripten_set_touchmove_callback(kCanvas, user, EM_TRUE, &Impl::OnTouch);
  emscripten_set_touchend_callback(kCanvas, user, EM_TRUE, &Impl::OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, user, EM_TRUE, &Impl::OnTouch);
  emscripten_set_mousedown_callback(kCanvas, user, EM_TRUE, &Impl::OnMouse);
  emscripten_set_mousemove_callback(kCanvas, user, EM_TRUE, &Impl::OnMouse);
  emscripten_set_mouseup_callback(kCanvas, user, EM_TRUE, &Impl::OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, &Impl::OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, &Impl::OnKey);
  emscripten_set_visibilitychange_callback(user, EM_TRUE, &Impl::OnVisibility);
}

Window::~Window() {
  emscripten_html5_remove_all_event_listeners();
  emscripten_webgl_destroy_context(impl_->context);
}

void Window::SetCallbacks(Callbacks callbacks) { impl_->callbacks = std::move(callbacks); }

// The events themselves arrive between frames, as the browser hands them over; a poll only
// notices the page having resized the canvas.
void Window::PollEvents() {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  if (w == impl_->width && h == impl_->height) return;
  impl_->width = w;
  impl_->height = h;
  if (impl_->callbacks.framebufferResized) impl_->callbacks.framebufferResized(w, h);
}

// A page is never closed from inside: the browser ends it.
bool Window::closeRequested() const { return false; }
// The browser shows the frame when the frame's callback returns.
void Window::SwapBuffers() {}
int Window::framebufferWidth() const { return impl_->width; }
int Window::framebufferHeight() const { return impl_->height; }

}  // namespace engine
