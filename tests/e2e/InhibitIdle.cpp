// A Wayland client that holds an idle inhibitor, as a video player does: a small window
// (xdg-shell toplevel, one shared-memory buffer) on which zwp_idle_inhibit_manager_v1 puts an
// inhibitor. Compositors honour an inhibitor only while its surface is shown, so the window is
// mapped first. Prints "inhibiting" once the compositor has it all, then serves the compositor
// (pings) until it is ended.
// Usage: inhibit_idle (WAYLAND_DISPLAY names the compositor)
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

constexpr int kSide = 64;

struct Globals {
  wl_compositor* Compositor = nullptr;
  wl_shm* Shm = nullptr;
  xdg_wm_base* WmBase = nullptr;
  zwp_idle_inhibit_manager_v1* Inhibits = nullptr;
  bool Configured = false;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
  auto& g = *static_cast<Globals*>(data);
  auto bind = [&](const wl_interface& kind) { return wl_registry_bind(registry, name, &kind, 1); };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0)
    g.Compositor = static_cast<wl_compositor*>(bind(wl_compositor_interface));
  else if (std::strcmp(interface, wl_shm_interface.name) == 0)
    g.Shm = static_cast<wl_shm*>(bind(wl_shm_interface));
  else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
    g.WmBase = static_cast<xdg_wm_base*>(bind(xdg_wm_base_interface));
  else if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0)
    g.Inhibits =
        static_cast<zwp_idle_inhibit_manager_v1*>(bind(zwp_idle_inhibit_manager_v1_interface));
}
void OnGlobalRemoved(void*, wl_registry*, std::uint32_t) {}

void OnPing(void*, xdg_wm_base* base, std::uint32_t serial) {
  xdg_wm_base_pong(base, serial);
}

void OnConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  static_cast<Globals*>(data)->Configured = true;
}

// A grey square of kSide x kSide pixels in shared memory.
wl_buffer* GreySquare(wl_shm* shm) {
  const int stride = kSide * 4, size = stride * kSide;
  const int fd = memfd_create("inhibit-idle", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) < 0) return nullptr;
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return nullptr;
  std::memset(pixels, 0x80, size);
  munmap(pixels, size);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, kSide, kSide, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "inhibit_idle: no Wayland display\n");
    return 1;
  }
  Globals g;
  static constexpr wl_registry_listener kRegistry{&OnGlobal, &OnGlobalRemoved};
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, &g);
  wl_display_roundtrip(display);
  if (!g.Compositor || !g.Shm || !g.WmBase || !g.Inhibits) {
    std::fprintf(stderr, "inhibit_idle: the compositor lacks what an inhibitor needs\n");
    return 1;
  }
  static constexpr xdg_wm_base_listener kWmBase{&OnPing};
  xdg_wm_base_add_listener(g.WmBase, &kWmBase, nullptr);
  wl_surface* surface = wl_compositor_create_surface(g.Compositor);
  xdg_surface* shell = xdg_wm_base_get_xdg_surface(g.WmBase, surface);
  static constexpr xdg_surface_listener kShell{&OnConfigure};
  xdg_surface_add_listener(shell, &kShell, &g);
  xdg_toplevel_set_title(xdg_surface_get_toplevel(shell), "inhibit_idle");
  wl_surface_commit(surface);
  while (!g.Configured)
    if (wl_display_dispatch(display) < 0) return 1;
  wl_buffer* buffer = GreySquare(g.Shm);
  if (!buffer) return 1;
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_commit(surface);
  zwp_idle_inhibit_manager_v1_create_inhibitor(g.Inhibits, surface);
  wl_surface_commit(surface);
  if (wl_display_roundtrip(display) < 0) return 1;
  std::printf("inhibiting\n");
  std::fflush(stdout);
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}
