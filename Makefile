# The two commands that matter: `make run` and `make test`. Both install what they need.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
XVFB := xvfb-run -a -s "-screen 0 1024x768x24"
# Extra CMake settings for a fresh build folder, e.g. CMAKE_ARGS=-DQUILLORN_WERROR=ON (CI).
CMAKE_ARGS ?=

# The sanitizer build: its own folder, and the runtime settings every test run needs. Leaks
# inside system libraries are listed, each with its reason, in tests/sanitizers/lsan.supp.
SANITIZE_DIR ?= build-sanitize
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0
# What a packager builds: the Release type with Debian's hardening flags, installed under /usr,
# every source compiled on its own.
RELEASE_DIR ?= build-release
RELEASE_ENV := DEB_BUILD_MAINT_OPTIONS=hardening=+all CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)"
RELEASE_CMAKE := cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQUILLORN_UNITY_BUILD=OFF $(CMAKE_ARGS)

.PHONY: all deps deps-test deps-package deps-dev build build-all run test bench profile assets \
  monkey screenshots update-po sanitize release package check-package check-chroot-build check-install \
  check-reproducible check-source \
  clean

all: build

deps:
	bash scripts/install-deps.sh play
deps-test:
	bash scripts/install-deps.sh test
deps-package:
	bash scripts/install-deps.sh package
deps-dev:
	bash scripts/install-deps.sh dev

# A new build folder builds the game alone; the test targets turn the tests on in it.
$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORN_TESTS=OFF $(CMAKE_ARGS)

# The game alone.
build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target quillorn

run: build
	$(BUILD_DIR)/quillorn

# The game, every test tier and the benchmarks.
build-all: deps-test $(BUILD_DIR)/CMakeCache.txt
	cmake -S . -B $(BUILD_DIR) -DQUILLORN_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build-all
	cd $(BUILD_DIR) && ctest --output-on-failure -L 'unit|scene'
	cd $(BUILD_DIR) && $(XVFB) ctest --output-on-failure -L window

# The random player of the window tier, one seed as long as asked (the seed is printed).
ifndef SEED
SEED := $(shell date +%s)
endif
EVENTS ?= 5000
monkey: build-all
	@echo "monkey seed $(SEED), $(EVENTS) events"
	cd $(BUILD_DIR) && QUILLORN_MONKEY_SEED=$(SEED) QUILLORN_MONKEY_EVENTS=$(EVENTS) $(XVFB) \
	  tests/window_tests --gtest_filter='MakeMonkey.*'

# All three tiers built with the address and undefined-behaviour sanitizers.
sanitize: deps-test
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORN_SANITIZE=ON $(CMAKE_ARGS)
	$(SANITIZE_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest --output-on-failure -L 'unit|scene'
	# LeakSanitizer's own exit-time scan can crash (SIGSEGV in its tracer) while the software
	# renderer's threads wind down, after the test has passed: such a test is run again, up
	# to twice (on two busy cores it was seen to crash twice in a row), and once the tier is
	# over, the tests still failing up to three times more (one crashed three times in a row
	# on 15 CPUs, and passed every time when run again later).
	cd $(SANITIZE_DIR) && ($(SANITIZE_ENV) $(XVFB) ctest --output-on-failure -L window --repeat until-pass:3 || \
	  $(SANITIZE_ENV) $(XVFB) ctest --output-on-failure --rerun-failed --repeat until-pass:3)

# The packager's build, then the pure-logic tier on it.
release: deps-test
	$(RELEASE_ENV) $(RELEASE_CMAKE)
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	cd $(RELEASE_DIR) && ctest --output-on-failure -L unit

# The sources as the house keeps them: formatted by .clang-format, and game code that sees
# neither SDL nor tinygltf, and engine rooms that include only from the rooms below them.
check-source: deps-package
	bash scripts/check-format.sh
	bash scripts/check-game-headers.sh
	bash scripts/check-engine-rooms.sh

# The Debian package, built through debian/ with debhelper (dpkg-buildpackage -b) from a copy of
# the repository's files: build-package/quillorn_*.deb and its debug symbols. Built the same to
# the byte from any clone of one commit, at any time: every time it records is the last
# commit's (SOURCE_DATE_EPOCH, which the compiler, CMake and dpkg honour), file names and sort
# order do not depend on the locale or the time zone, and the compiler maps the source folder
# away.
PACKAGE_DIR ?= build-package
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || echo 0)
REPRODUCIBLE_ENV := SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) LC_ALL=C.UTF-8 TZ=UTC
# Files and folders made with the permissions a package has, whatever the caller's umask.
PACKAGE_UMASK := umask 022 &&
package: deps-package
	$(PACKAGE_UMASK) $(REPRODUCIBLE_ENV) bash scripts/build-package.sh $(PACKAGE_DIR)

# The package built a second time, from a second clone in another folder and at another time,
# must be the same file.
check-reproducible: package
	bash scripts/check-reproducible.sh $(PACKAGE_DIR)

# The source package built again in a clean, minimal Debian 12 (mmdebstrap; root and Debian's
# mirror needed) with only its declared build dependencies: build-package/chroot/.
check-chroot-build: package
	$(REPRODUCIBLE_ENV) bash scripts/check-chroot-build.sh $(PACKAGE_DIR)

# The package installed into a bare Debian 12 (mmdebstrap; root and Debian's mirror needed),
# played there from the PATH and its desktop entry, then purged.
check-install: package
	bash scripts/check-install.sh $(PACKAGE_DIR)/quillorn_*.deb

# The package checked as a distribution would, then played from its files under Xvfb.
check-package: package
	bash scripts/check-package.sh $(PACKAGE_DIR)/quillorn_*.deb

# Every figure beside the floor's (bench/floor: SDL2 and OpenSceneGraph showing the title in
# the same window), from one run, the two interleaved; the table at the end is written to
# $(BENCH_RESULTS)/table.md. Each frame benchmark, each walk and the still title's CPU sample
# run in a process of their own: see bench/bench_frames.cpp. The game runs with a sound server
# of its own, as on a player's machine.
BENCH_RESULTS := $(BUILD_DIR)/bench/results
GAME_BENCH = scripts/with-sound-server.sh $(XVFB) $(BUILD_DIR)/bench/quillorn_bench \
  --benchmark_out_format=json
FLOOR_BENCH = $(XVFB) $(BUILD_DIR)/bench/quillorn_floor_bench --benchmark_out_format=json
# The same fullscreen on a display of 1920 x 1080, for the game and the floor alike.
XVFB_HD := xvfb-run -a -s "-screen 0 1920x1080x24"
HD := env QUILLORN_BENCH_WINDOW=1920x1080 QUILLORN_BENCH_FULLSCREEN=1
GAME_BENCH_HD = scripts/with-sound-server.sh $(XVFB_HD) $(HD) $(BUILD_DIR)/bench/quillorn_bench \
  --benchmark_out_format=json
FLOOR_BENCH_HD = $(XVFB_HD) $(HD) $(BUILD_DIR)/bench/quillorn_floor_bench --benchmark_out_format=json
bench: deps-dev build-all
	rm -rf $(BENCH_RESULTS) && mkdir -p $(BENCH_RESULTS)
	$(FLOOR_BENCH) --benchmark_filter=BM_FloorStartup --benchmark_out=$(BENCH_RESULTS)/floor_startup.json
	$(GAME_BENCH) --benchmark_filter=BM_StartupToFirstFrame --benchmark_out=$(BENCH_RESULTS)/game_startup.json
	$(GAME_BENCH) --benchmark_filter=BM_GameStart --benchmark_out=$(BENCH_RESULTS)/game_start.json
	$(FLOOR_BENCH) --benchmark_filter=BM_FloorFrame --benchmark_out=$(BENCH_RESULTS)/floor_frame.json
	$(GAME_BENCH) --benchmark_filter='BM_(Generate|Build)' --benchmark_out=$(BENCH_RESULTS)/game_build.json
	$(GAME_BENCH) --benchmark_filter=BM_StillTitleCpu --benchmark_out=$(BENCH_RESULTS)/game_idle.json | grep BM_
	for view in 0 1 2 3 4; do for maze in 1 2 3; do \
	  name=game_frames_$${view}_$${maze}; [ $$view = 3 ] && name=game_sky_$$maze; \
	  $(GAME_BENCH) --benchmark_filter="BM_FrameTime63/view:$$view/maze:$$maze/" \
	    --benchmark_out=$(BENCH_RESULTS)/$$name.json | grep BM_FrameTime || exit 1; \
	done; done
	for size in 0 1 2 3; do for location in 0 1; do for busy in 0 1; do \
	  $(GAME_BENCH) --benchmark_filter="BM_Walk/size:$$size/location:$$location/busy:$$busy/" \
	    --benchmark_out=$(BENCH_RESULTS)/game_walk_$$size$$location$$busy.json | grep BM_Walk || exit 1; \
	done; done; done
	$(GAME_BENCH) --benchmark_filter=BM_ReturnToTitle --benchmark_out=$(BENCH_RESULTS)/game_return.json | grep BM_
	$(FLOOR_BENCH_HD) --benchmark_filter=BM_FloorStartup --benchmark_out=$(BENCH_RESULTS)/hd_floor_startup.json
	$(GAME_BENCH_HD) --benchmark_filter=BM_StartupToFirstFrame --benchmark_out=$(BENCH_RESULTS)/hd_game_startup.json
	$(FLOOR_BENCH_HD) --benchmark_filter=BM_FloorFrame --benchmark_out=$(BENCH_RESULTS)/hd_floor_frame.json
	for busy in 0 1; do \
	  $(GAME_BENCH_HD) --benchmark_filter="BM_Walk/size:0/location:1/busy:$$busy/" \
	    --benchmark_out=$(BENCH_RESULTS)/hd_game_walk_$$busy.json | grep BM_Walk || exit 1; \
	done
	$(FLOOR_BENCH) --benchmark_filter=BM_FloorKeyToPicture --benchmark_out=$(BENCH_RESULTS)/floor_keys.json
	$(GAME_BENCH) --benchmark_filter=BM_KeyToPicture --benchmark_out=$(BENCH_RESULTS)/game_keys.json
	scripts/with-sound-server.sh $(XVFB) $(BUILD_DIR)/tests/window_tests --gtest_filter=WindowSoak.* \
	  > $(BENCH_RESULTS)/game_soak.txt
	grep plateau $(BENCH_RESULTS)/game_soak.txt
	$(CALLGRIND) --callgrind-out-file=$(CURDIR)/$(BENCH_RESULTS)/callgrind.floor \
	  $(BUILD_DIR)/bench/quillorn_floor_bench --benchmark_filter=BM_FloorFrame 2>&1 | grep -E 'BM_|Collected'
	for location in 0 1; do \
	  $(CALLGRIND) --callgrind-out-file=$(CURDIR)/$(BENCH_RESULTS)/callgrind.game$$location \
	    $(BUILD_DIR)/bench/quillorn_bench --benchmark_filter="BM_Walk/size:0/location:$$location/busy:0/" \
	    2>&1 | grep -E 'BM_|Collected' || exit 1; \
	done
	python3 scripts/bench-table.py $(BENCH_RESULTS) $(PROFILE_FRAMES)

# Instructions callgrind counts over the first PROFILE_FRAMES frames of one walk (WALK as in
# the benchmark's name), with the software renderer drawing on the main thread so that all
# its work is counted: a figure that, unlike frame times, does not move with the machine's load.
# Each thread is counted apart (the main thread's dump is <file>.1-01): the sound's thread
# mixes as long as the run lasts, which moves with valgrind's speed, not with drawing. Under
# valgrind every frame runs late: the view is kept at the window's resolution.
WALK ?= size:0/location:1/busy:0
PROFILE_FRAMES ?= 40
CALLGRIND = $(XVFB) env LP_NUM_THREADS=0 QUILLORN_PROFILE_FRAMES=$(PROFILE_FRAMES) \
  QUILLORN_FIXED_RESOLUTION=1 \
  valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes
profile: deps-dev build-all
	rm -f $(BUILD_DIR)/callgrind.walk*
	$(CALLGRIND) --callgrind-out-file=$(CURDIR)/$(BUILD_DIR)/callgrind.walk \
	  $(BUILD_DIR)/bench/quillorn_bench --benchmark_filter='BM_Walk/$(WALK)/' 2>&1 | grep -E 'BM_Walk|Collected'
	callgrind_annotate $(BUILD_DIR)/callgrind.walk.1-01 | sed -n '/PROGRAM TOTALS/,+20p'

# The gallery in docs/screenshots/ (in Japanese) and docs/screenshots/en/ (in English), played
# in a real window under Xvfb and a window manager through fixed mazes.
screenshots: build-all
	tests/support/with_window_manager.sh 1920x1080 env QUILLORN_GALLERY_DIR=$(CURDIR)/docs/screenshots \
	  SDL_AUDIODRIVER=dummy LANGUAGE= LC_ALL= LC_MESSAGES= LANG=C.UTF-8 $(BUILD_DIR)/tests/gallery
	tests/support/with_window_manager.sh 1920x1080 env QUILLORN_GALLERY_DIR=$(CURDIR)/docs/screenshots/en \
	  SDL_AUDIODRIVER=dummy LANGUAGE= LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8 $(BUILD_DIR)/tests/gallery

# The translators' template made anew from the sources, and every translation brought up to
# date with it: new messages wait there untranslated (a test says which), gone ones are dropped.
update-po: build
	cmake --build $(BUILD_DIR) --target catalogues
	cp $(BUILD_DIR)/po/quillorn.pot po/quillorn.pot
	for po in po/*.po; do msgmerge --quiet --update --no-fuzzy-matching --backup=none --sort-by-file $$po po/quillorn.pot; \
	  msgattrib --no-obsolete --output-file=$$po $$po; done

assets: deps-dev
	/usr/bin/python3 tools/assetgen/make_all.py assets dist/icons

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(RELEASE_DIR) $(PACKAGE_DIR)
