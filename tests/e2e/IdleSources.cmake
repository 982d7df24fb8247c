# lvsaver's idle sources on real headless compositors, each run under with-xvfb (for its
# network namespace) and a session bus of its own: GNOME's mutter (its idle monitor, input
# through its remote desktop, a stand-in for gnome-session's inhibitors) and KDE's
# kwin_wayland (ext-idle-notify-v1, an inhibitor from a small Wayland client).
set(here ${CMAKE_CURRENT_LIST_DIR})
add_executable(idle_probe ${here}/IdleProbe.cpp)
target_link_libraries(idle_probe PRIVATE lvidlesources)
add_executable(inhibit_idle ${here}/InhibitIdle.cpp)
lumivane_wayland_protocol(inhibit_idle unstable/idle-inhibit/idle-inhibit-unstable-v1.xml)
lumivane_wayland_protocol(inhibit_idle stable/xdg-shell/xdg-shell.xml)
add_test(NAME e2e_idle_gnome
         COMMAND ${here}/with-xvfb dbus-run-session -- ${here}/gnome-idle
                 $<TARGET_FILE:idle_probe>)
add_test(NAME e2e_idle_kwin
         COMMAND ${here}/with-xvfb dbus-run-session -- ${here}/kwin-idle
                 $<TARGET_FILE:idle_probe> $<TARGET_FILE:inhibit_idle>)
