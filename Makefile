# Set-up, build, run and test on Debian 12. `make run` and `make test` install what is
# missing through apt-get (with sudo when not root) before they build.

BUILD_DIR ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# What the build, the program and the tests need.
PACKAGES := cmake make g++ pkg-config dpkg-dev qt6-base-dev qt6-translations-l10n libgtest-dev \
	libfontconfig-dev \
	fonts-wine xvfb xauth desktop-file-utils appstream binutils-mingw-w64-x86-64 \
	gcc-mingw-w64-x86-64 python3 python3-pyatspi at-spi2-core dbus-daemon dbus-bin xdotool

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build run test clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		echo "Installing:$$missing"; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/bin/ventarion

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
