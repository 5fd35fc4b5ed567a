# Set-up, build, run and test on Debian 12 (bookworm) and Debian 13 (trixie). Each target
# installs what it needs and is missing through apt-get (with sudo when not root) before it
# builds.

BUILD_DIR ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Each package stands once, in the list of what needs it; a target installs the lists it uses.
# The build's own tools, and what the program is built with on Linux: `make run` and every
# target below.
BUILD_PACKAGES := cmake make g++ pkg-config
RUN_PACKAGES := $(BUILD_PACKAGES) qt6-base-dev qt6-translations-l10n libxcb1-dev fonts-wine
# What the Debian packages' build adds: dpkg-buildpackage, dh, git, which names the files of
# the source package, and build-essential, which dpkg-checkbuilddeps asks for whatever
# debian/control says. The rest of what it needs is debian/control's Build-Depends, which
# `make deb` installs with apt-get build-dep.
DEB_PACKAGES := dpkg-dev debhelper git build-essential
# An X server of its own, a session bus, a keyboard to drive the window with and xprop.
DISPLAY_PACKAGES := xvfb xauth dbus-daemon dbus-bin xdotool x11-utils
# A window manager, and ImageMagick for screenshots.
DESKTOP_PACKAGES := openbox
PICTURE_PACKAGES := imagemagick
# MinGW-w64's binutils and C compiler: the version-record test's windres, and the Windows build.
MINGW_PACKAGES := binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64
# What the test programs are written with, and the format check.
CHECK_PACKAGES := libgtest-dev clang-format python3
# What the tests add: `make test`.
TEST_PACKAGES := $(DEB_PACKAGES) $(DISPLAY_PACKAGES) $(DESKTOP_PACKAGES) $(PICTURE_PACKAGES) \
	$(MINGW_PACKAGES) $(CHECK_PACKAGES) locales desktop-file-utils appstream lintian man-db \
	weston qt6-wayland python3-pyatspi at-spi2-core xclip adwaita-qt6 qt6-gtk-platformtheme xwayland

# Where a package's name differs between the releases, it is chosen here and nowhere else.
# The sanitizers' runtime is named after clang's version (libclang-rt-14-dev on Debian 12,
# libclang-rt-19-dev on 13); libclang-rt-dev, which both have, follows the release's clang.
CLANG_RUNTIME_PACKAGE := libclang-rt-dev

# What `make bench`, `make verify`, `make screenshot` and `make run-headless` add. The bench
# generates German settings with localedef (locales).
BENCH_PACKAGES := $(DISPLAY_PACKAGES) locales libx11-dev libxdamage-dev libbenchmark-dev
VERIFY_PACKAGES := $(TEST_PACKAGES) clang $(CLANG_RUNTIME_PACKAGE)
SCREENSHOT_PACKAGES := $(DISPLAY_PACKAGES) $(DESKTOP_PACKAGES) $(PICTURE_PACKAGES)
HEADLESS_PACKAGES := $(DISPLAY_PACKAGES) $(PICTURE_PACKAGES)

# Where the fuzz preset builds.
FUZZ_DIR := build-fuzz
FUZZ_SECONDS ?= 60
BENCH_PAIRS ?= 15

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build run run-headless test bench verify deb screenshot clean windows \
	windows-build bench-windows bench-windows-memory

all: build

# Installs RUN_PACKAGES and EXTRA_PACKAGES, where any is missing.
deps:
	@missing=""; \
	for p in $(RUN_PACKAGES) $(EXTRA_PACKAGES); do \
		dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		echo "Installing:$$missing"; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

# The tests are built only where their packages are: TESTS=ON.
TESTS ?= OFF

configure: deps
	cmake -S . -B $(BUILD_DIR) -DBUILD_TESTING=$(TESTS) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/bin/ventarion

# The program on an X server of its own, for a machine without a desktop: a picture of the
# screen in SHOT once the window shows, then Ctrl+C ends it (RUN_SECONDS=N: after N s).
SHOT ?= $(BUILD_DIR)/headless.png
RUN_SECONDS ?=
run-headless:
	$(MAKE) build EXTRA_PACKAGES="$(HEADLESS_PACKAGES)"
	docs/run_headless.sh ./$(BUILD_DIR)/bin/ventarion $(SHOT) $(RUN_SECONDS)

test:
	$(MAKE) build TESTS=ON EXTRA_PACKAGES="$(TEST_PACKAGES)"
	ctest --test-dir $(BUILD_DIR) --output-on-failure --no-tests=error -j $(JOBS) -LE exhaustive

# Start-up against a bare Qt window and against a plain one with the same controls, a long
# paste against a plain line edit, in alternating pairs, and the core in ns per call, in
# German settings generated under the build tree, as the tests do.
PASTE_PAIRS ?= 5
bench:
	$(MAKE) build EXTRA_PACKAGES="$(BENCH_PACKAGES)" CMAKE_FLAGS="$(CMAKE_FLAGS) -DVENTARION_BUILD_BENCH=ON"
	mkdir -p $(BUILD_DIR)/bench/locale && localedef -i de_DE -f UTF-8 $(BUILD_DIR)/bench/locale/de_DE.UTF-8
	runtime=$$(mktemp -d) && trap 'rm -rf "$$runtime"' EXIT && chmod 700 "$$runtime" && \
	LOCPATH=$(abspath $(BUILD_DIR))/bench/locale LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 \
	QT_LINUX_ACCESSIBILITY_ALWAYS_ON= XDG_RUNTIME_DIR=$$runtime \
		dbus-run-session -- xvfb-run -a -s "-screen 0 1024x768x24 -noreset" sh -c ' \
		$(BUILD_DIR)/bench/startup_bench $(BENCH_PAIRS) $(BUILD_DIR)/bench/bare_window $(BUILD_DIR)/bin/ventarion && \
		echo && echo "against a plain Qt window with the same controls:" && \
		$(BUILD_DIR)/bench/startup_bench $(BENCH_PAIRS) $(BUILD_DIR)/bench/qt_window $(BUILD_DIR)/bin/ventarion && \
		echo && $(BUILD_DIR)/bench/paste_bench $(PASTE_PAIRS) $(BUILD_DIR)/bench/plain_box $(BUILD_DIR)/bin/ventarion'
	$(BUILD_DIR)/bench/core_bench

# Every typable entry, the test suite under address and undefined-behaviour sanitizers,
# and a short fuzzing run.
verify:
	$(MAKE) build TESTS=ON EXTRA_PACKAGES="$(VERIFY_PACKAGES)"
	ctest --test-dir $(BUILD_DIR) --output-on-failure --no-tests=error -L exhaustive -V
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan --no-tests=error -j $(JOBS) -LE exhaustive
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	rm -rf $(FUZZ_DIR)/corpus && mkdir -p $(FUZZ_DIR)/corpus
	i=0; while IFS= read -r line; do i=$$((i+1)); printf '%s' "$$line" > $(FUZZ_DIR)/corpus/seed$$i; done < tests/fuzz/seeds.txt
	cd $(FUZZ_DIR) && { ./bin/conversion_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=64 \
		-print_final_stats=1 corpus > fuzz.log 2>&1; status=$$?; \
		grep -E "^(Done|stat::|SUMMARY|violated)|ERROR|runtime error" fuzz.log; exit $$status; }

# The source package, the .deb with its -dbgsym and the .buildinfo in build-deb/, from
# dpkg-buildpackage with the package's checks (DEB_BUILD_OPTIONS=nocheck leaves them out).
deb:
	$(MAKE) deps EXTRA_PACKAGES="$(DEB_PACKAGES)"
	dpkg-checkbuilddeps 2>/dev/null || { $(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get build-dep -y -qq --no-install-recommends ./; }
	cmake -DBUILD=build-deb -DJOBS=$(JOBS) -P packaging/build_deb.cmake

# docs/ventarion.png, the README's picture, from the real program under Xvfb.
screenshot:
	$(MAKE) build EXTRA_PACKAGES="$(SCREENSHOT_PACKAGES)"
	docs/screenshot.sh $(BUILD_DIR)/bin/ventarion docs/ventarion.png

clean:
	rm -rf $(BUILD_DIR) build-asan $(FUZZ_DIR) build-deb $(WINDOWS_DIR)

# Windows: the native program cross-built with MinGW-w64 into build-windows/, its tests under
# Wine and the packages (NSIS installer, ZIP and MSI). It needs no Qt.
WINDOWS_DIR ?= build-windows
# The cross compilers, Wine and NSIS, wixl and msibuild for the MSI (faketime dates it),
# osslsigncode for the signatures, and what the Windows tests use to read the program file
# and its window (pefile, an X server, xdotool, OCR), to make a certificate (openssl) and to
# build Googletest from source.
WINDOWS_PACKAGES := $(BUILD_PACKAGES) $(MINGW_PACKAGES) $(CHECK_PACKAGES) $(DISPLAY_PACKAGES) \
	$(PICTURE_PACKAGES) ninja-build g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
	wine64 wine nsis wixl msitools faketime osslsigncode openssl python3-pefile tesseract-ocr \
	tesseract-ocr-eng

windows: windows-build
	ctest --test-dir $(WINDOWS_DIR) --output-on-failure --no-tests=error -j $(JOBS) -LE exhaustive
	cd $(WINDOWS_DIR) && cpack
	@ls -l $(WINDOWS_DIR)/bin/ventarion.exe $(WINDOWS_DIR)/ventarion_*_win64.*

windows-build:
	$(MAKE) deps RUN_PACKAGES= EXTRA_PACKAGES="$(WINDOWS_PACKAGES)"
	cmake -S . -B $(WINDOWS_DIR) -G Ninja \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/packaging/windows/toolchain-mingw64.cmake $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_DIR) -j $(JOBS)

# The Windows program's memory and the Wine server's under real keys, round by round, and the
# same keys into the plain Win32 window with the program's manifest.
WINDOWS_MEMORY_WORK := $(WINDOWS_DIR)/bench/wine_memory
bench-windows-memory:
	$(MAKE) windows-build CMAKE_FLAGS="$(CMAKE_FLAGS) -DVENTARION_BUILD_BENCH=ON"
	python3 bench/wine_memory.py $(WINDOWS_DIR)/bin/ventarion.exe tests/windows/wine-prefix.sh \
		$(WINDOWS_MEMORY_WORK)/program
	python3 bench/wine_memory.py $(WINDOWS_DIR)/bench/win32_window_v6.exe \
		tests/windows/wine-prefix.sh $(WINDOWS_MEMORY_WORK)/plain

# The Windows program's start-up under Wine against a plain Win32 window with the same
# controls, in alternating pairs, and the size of the program file as shipped.
BENCH_WINDOWS_PAIRS ?= 12
bench-windows:
	$(MAKE) build EXTRA_PACKAGES="$(BENCH_PACKAGES)" CMAKE_FLAGS="$(CMAKE_FLAGS) -DVENTARION_BUILD_BENCH=ON"
	$(MAKE) windows-build CMAKE_FLAGS="$(CMAKE_FLAGS) -DVENTARION_BUILD_BENCH=ON"
	xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
		sh bench/windows_bench.sh $(WINDOWS_DIR) $(BUILD_DIR)/bench/startup_bench $(BENCH_WINDOWS_PAIRS) \
		$(BUILD_DIR)/bench/paste_bench
