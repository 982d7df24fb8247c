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
# The probe ends by itself once its compositor is gone, so the sanitizer build finds its leaks.
set_tests_properties(e2e_idle_gnome e2e_idle_kwin PROPERTIES LABELS sanitize)

# The watcher itself on the same compositors: installed with a wait of three seconds, its show
# on Xwayland, ended by input and by the session's shield, held back by idle inhibitors. The
# watcher and the shows it starts meet no others in with-xvfb's namespace; where the machine
# allows none, the lock keeps the tests that start shows apart.
add_test(NAME e2e_saver_gnome
         COMMAND ${here}/with-xvfb dbus-run-session -- ${here}/gnome-saver
                 $<TARGET_FILE:lvsaver> $<TARGET_FILE:lvbuild> $<TARGET_FILE:Lumivane.scr>)
add_test(NAME e2e_saver_kwin
         COMMAND ${here}/with-xvfb dbus-run-session -- ${here}/kwin-saver
                 $<TARGET_FILE:lvsaver> $<TARGET_FILE:lvbuild> $<TARGET_FILE:Lumivane.scr>
                 $<TARGET_FILE:inhibit_idle>)
# GNOME's X11 session: mutter as the window manager of with-xvfb's own X server.
add_test(NAME e2e_saver_gnome_x11
         COMMAND ${here}/with-xvfb 640x480 dbus-run-session -- ${here}/gnome-x11-saver
                 $<TARGET_FILE:lvsaver> $<TARGET_FILE:lvbuild> $<TARGET_FILE:Lumivane.scr>)
# sway 1.7 (wlroots, org_kde_kwin_idle), headless as another user than root.
add_test(NAME e2e_saver_sway
         COMMAND ${here}/with-xvfb ${here}/sway-saver
                 $<TARGET_FILE:lvsaver> $<TARGET_FILE:lvbuild> $<TARGET_FILE:Lumivane.scr>
                 $<TARGET_FILE:inhibit_idle>)
set_tests_properties(e2e_saver_gnome e2e_saver_kwin e2e_saver_gnome_x11 e2e_saver_sway
                     PROPERTIES RESOURCE_LOCK LumivaneSS)
