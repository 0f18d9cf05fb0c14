# Kinroll: `make run` opens the charts program on the sample family, `make test` runs the
# tests, `make demo` plays the demonstration. The real work is CMake's; this file only
# installs what a fresh Debian machine lacks and names the everyday commands.

BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PACKAGES := g++ make cmake libncurses-dev libgtest-dev libbenchmark-dev tmux libcli11-dev \
	libcairo2-dev libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core scdoc man-db groff-base nlohmann-json3-dev libicu-dev
# The real clients the interchange tests prove the files with; `make test` skips a client's
# tests with a plain message where it is missing.
CLIENTS := libxml2-utils librsvg2-bin qpdf poppler-utils netpbm gramps chromium default-jre-headless clang libclang-rt-14-dev \
	bash-completion zsh fish $(DEB_PACKAGES) lintian
# What `make deb` builds the Debian package with.
DEB_PACKAGES := debhelper dpkg-dev
SCRATCH := $(BUILD)/sample
# Where `make install` puts the programs (PREFIX/bin) and their manual pages (PREFIX/share/man);
# DESTDIR, when given, is put in front of it, for staging a package.
PREFIX ?= /usr/local

.PHONY: all deps clients site-browser configure build run demo test bench install deb fuzz clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Kinroll needs these packages:$$missing"; \
	    echo "Install them with:  sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi

# Installs the test clients too (CI does): as root it installs what is missing.
clients: site-browser
	@$(MAKE) --no-print-directory deps PACKAGES="$(CLIENTS)"

# The site's browser test drives the installed Chromium with puppeteer-core from npm (it
# downloads no browser); `npm ci` installs it again whenever package-lock.json changed.
SITE_BROWSER := tests/site/browser
site-browser:
	@if ! command -v npm >/dev/null 2>&1 && [ "$$(id -u)" = 0 ]; then \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq nodejs npm; fi
	@if ! command -v npm >/dev/null 2>&1; then \
	  echo "npm is not installed: the site's browser tests are skipped"; \
	elif [ ! -e $(SITE_BROWSER)/node_modules/.package-lock.json ] || \
	     [ $(SITE_BROWSER)/package-lock.json -nt $(SITE_BROWSER)/node_modules/.package-lock.json ]; then \
	  npm ci --prefix $(SITE_BROWSER) --no-audit --no-fund --loglevel=error; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what is run is built (not the test suites): the program with KINROL-M and KINROL-R
# beside it, which QUIT hands over to, and the sample family copied (CMake's `sample` target),
# so the shipped files stay as they are. The copy is made afresh at every `make run`: what
# KINROL-M changed there lasts until the next one; a Diskette-File (KINROL.RPT) is kept.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target charts kinrol-m kinrol-r sample
	cd $(SCRATCH) && ../bin/charts

demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target demo
	$(BUILD)/bin/demo

test: build site-browser
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target bench
	$(BUILD)/bin/bench

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package, built by debhelper (debian/) from a copy of the sources in
# $(BUILD)/deb, where the .deb lands: kinroll_VERSION_ARCH.deb.
DEB_BUILD := $(BUILD)/deb
VERSION := $(shell grep -o 'Kinroll VERSION [0-9.]*' CMakeLists.txt | cut -d' ' -f3)
deb:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(DEB_PACKAGES)"
	@test "$$(dpkg-parsechangelog -S Version)" = "$(VERSION)" || \
	  { echo "debian/changelog names version $$(dpkg-parsechangelog -S Version), CMakeLists.txt $(VERSION)"; exit 1; }
	rm -rf $(DEB_BUILD) && mkdir -p $(DEB_BUILD)/kinroll-$(VERSION)
	tar -c --exclude='./build*' --exclude=./.git --exclude=node_modules . | tar -x -C $(DEB_BUILD)/kinroll-$(VERSION)
	cd $(DEB_BUILD)/kinroll-$(VERSION) && DEB_BUILD_OPTIONS="nocheck parallel=$(JOBS)" dpkg-buildpackage -b -us -uc
	@ls $(DEB_BUILD)/kinroll_*.deb

# Every fuzz target (fuzz/) for FUZZ_SECONDS each, built by clang with libFuzzer, ASan and
# UBSan in a build folder of its own.
FUZZ_SECONDS ?= 60
FUZZ_BUILD ?= build-fuzz
fuzz: deps
	@command -v clang++ >/dev/null 2>&1 || { echo "make fuzz needs clang: sudo apt-get install -y clang libclang-rt-14-dev"; exit 1; }
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DKINROLL_FUZZ=ON -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	fuzz/run_targets $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
