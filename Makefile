# make run: set up, build and start brondel in the program directory build/stage.
# make test: set up, build and run every test.
# make install [PREFIX=/usr/local] [DESTDIR=]: brondel, brondel-setup and brondel-kredity on the PATH.
# make deb: the Debian package, build/brondel_VERSION_ARCH.deb.
# make web: the browser edition in build/web; make web-serve serves it on 127.0.0.1.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
# An up-to-date build says nothing: no "Built target" line for every target.
QUIET_BUILD = -DCMAKE_TARGET_MESSAGES=OFF
MAKEFLAGS += --no-print-directory

.PHONY: all deps clang configure build programs run install deb check-deb test test-sanitize bench fuzz web web-serve clean

all: build

deps:
	@sh scripts/install-deps.sh test

# clang, for the fuzz targets and CI's clang build; installed when missing.
clang:
	@command -v clang++ >/dev/null 2>&1 || { \
	  if [ "$$(id -u)" -eq 0 ]; then s=""; else s="sudo"; fi; \
	  $$s apt-get update -qq && $$s apt-get install -y -qq clang libclang-rt-14-dev; }

configure: deps
	cmake -S . -B $(BUILD) -DBRONDEL_TESTS=ON $(QUIET_BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the programs need: a first configuration leaves the test frameworks and the benchmarks
# out (make test adds them later), and only the programs, their data and the commands are built.
programs:
	@sh scripts/install-deps.sh run
	@test -f $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -DBRONDEL_TESTS=OFF -DBRONDEL_BENCH=OFF $(QUIET_BUILD) $(CMAKE_FLAGS)
	@cmake --build $(BUILD) --target programs -j $(JOBS)

run: programs
	@$(BUILD)/stage/BRONDEL.BAT $(ROLE)

# The man pages name the folders of the prefix, so the build learns it first.
install: programs
	@cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) > /dev/null
	@cmake --build $(BUILD) --target programs -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# Built apart, as Debian builds: its hardening flags, no tests, the games layout under /usr.
DEB_BUILD ?= build-deb
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags
deb:
	@sh scripts/install-deps.sh deb
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DBRONDEL_GAMES_LAYOUT=ON \
	  -DBRONDEL_TESTS=OFF -DBRONDEL_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON $(QUIET_BUILD) \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) --get CXXFLAGS) $$($(DEB_FLAGS) --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) --get LDFLAGS)" > /dev/null
	cmake --build $(DEB_BUILD) --target programs -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB > /dev/null
	@mkdir -p $(BUILD) && rm -f $(BUILD)/brondel_*.deb && cp $(DEB_BUILD)/brondel_*.deb $(BUILD)/
	@ls $(BUILD)/brondel_*.deb

# The package's contents, its Depends, lintian, and a first start of what it installs (CI runs it).
check-deb: deb
	@sh scripts/install-deps.sh lint
	sh packaging/check-deb.sh $(BUILD)/brondel_*.deb

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The browser edition: Debian's emscripten builds it in $(WEB_BUILD) from the native program directory's
# data set, and build/web/ is a folder of static files that any web server can serve.
WEB_BUILD ?= $(BUILD)-web
WEB_PORT ?= 8000
web: build
	@sh scripts/install-deps.sh web
	JOBS=$(JOBS) sh web/build.sh $(BUILD) $(WEB_BUILD)

web-serve: web
	@echo "BRONDEL in the browser: http://127.0.0.1:$(WEB_PORT)/"
	cd $(BUILD)/web && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# Every benchmark with its figure against its budget.
bench: CMAKE_FLAGS += -DBRONDEL_BENCH=ON
bench: build
	sh bench/run.sh $(BUILD)

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE_BUILD ?= build-sanitize
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBRONDEL_BENCH=OFF \
	  -DBRONDEL_SANITIZE=address,undefined $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (clang's libFuzzer with AddressSanitizer and UBSan); what a run
# finds lands in tests/fuzz/findings/ and belongs, once mended, in the target's corpus folder.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps clang
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBRONDEL_FUZZ=ON -DBRONDEL_TESTS=OFF -DBRONDEL_BENCH=OFF -DBRONDEL_WERROR=OFF \
	  -DBRONDEL_CHECK_DATA=OFF -DBRONDEL_SANITIZE=address,undefined -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@mkdir -p tests/fuzz/findings
	@for t in $(FUZZ_BUILD)/tests/fuzz/*_fuzz; do \
	  n=$$(basename $$t); mkdir -p $(FUZZ_BUILD)/corpus/$$n; \
	  echo "== $$n for $(FUZZ_SECONDS) s"; \
	  $$t -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=tests/fuzz/findings/$$n- \
	    $(FUZZ_BUILD)/corpus/$$n tests/fuzz/corpus/$$n || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(DEB_BUILD) $(WEB_BUILD)
