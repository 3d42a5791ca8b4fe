# Package sets shared by ./run and ./test.
BUILD_PACKAGES=(cmake g++ make ccache mold pkg-config qt6-base-dev libgl-dev libjpeg62-turbo-dev
                libicu-dev
                # The X protocol's event types: a main window destroyed from outside.
                libxcb1-dev)
# The drawing asks for "Arial" (Liberation Sans is metric-compatible), "Impact"
# (mapped to Roboto Condensed bold) and "MS Sans Serif" (the look-alike from fonts-wine, a
# bitmap face; on scaled screens DejaVu Sans Condensed from fonts-dejavu-extra stands in).
FONT_PACKAGES=(fontconfig fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
               fonts-roboto-unhinted fonts-wine)
# Qt's own Russian texts for its file, colour and message dialogs (qtbase_ru).
LANGUAGE_PACKAGES=(qt6-translations-l10n)
TEST_PACKAGES=(clang-format libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth x11-apps
               imagemagick libjpeg-turbo-progs openbox xdotool x11-utils
               # The program under Wayland: Weston and Qt's Wayland platform.
               weston qt6-wayland
               # The fuzzers: clang with libFuzzer.
               clang libclang-rt-14-dev
               # Outside readers of what the program writes: iCalendar files (also ical.js,
               # which npm fetches under node) and PDF pages.
               python3 python3-icalendar nodejs poppler-utils
               # The calendar programs those files are imported into: khal, calcurse, KDE's
               # KCalendarCore (a reader is built against it) and libical through GObject.
               khal calcurse libkf5calendarcore-dev gir1.2-ical-3.0 python3-gi
               # A spreadsheet that reads the CSV listings.
               libreoffice-calc
               # A screen reader's view (AT-SPI) and the window manager's close request.
               at-spi2-core python3-pyatspi dbus wmctrl
               # Journeys wait for the program through a ping it answers from its event loop.
               python3-xlib
               # The desktop's validators and the Debian package's tools.
               desktop-file-utils appstream shared-mime-info man-db dpkg-dev lintian
               # The shell's completion loader, which finds the installed completion.
               bash-completion
               # GNOME's Qt theme (light and dark Adwaita come with GTK 3 itself).
               qt6-gtk-platformtheme
               # Two keyboard layouts, Russian and US, for the keys' journeys (setxkbmap).
               x11-xkb-utils
               # The stacks of a program that a journey finds still running when it should end.
               gdb
               # A real screen reader: Orca, speaking through speech-dispatcher and espeak-ng
               # into libao's null driver, on a session bus of the journey's own.
               orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng dbus-x11
               util-linux)
# Debian's nodejs comes without npm, which is a package of its own; a nodejs from elsewhere
# that brings npm along conflicts with that package.
if ! command -v npm >/dev/null 2>&1; then
    TEST_PACKAGES+=(npm)
fi
# packaging/build-deb: Debian's build flags and the package's library dependencies
# (dpkg-buildflags and dpkg-shlibdeps, run by CPack on the files that file(1) finds to be ELF).
PACKAGE_PACKAGES=(dpkg-dev file)
# bench/run: Google Benchmark, the locale sources for sort(1) in ru_RU.UTF-8, cjpeg, and GNU
# time for a program's own peak memory.
BENCH_PACKAGES=(libbenchmark-dev locales libjpeg-turbo-progs time
                # The calculators the start-up is measured against, and the screen they show on
                # (Xvfb with openbox; xwd for a look at what was timed).
                galculator kcalc gnome-calculator xvfb openbox x11-apps)
