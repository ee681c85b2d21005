# The two commands that matter: `make run` and `make test`. Both install what they need.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
XVFB := xvfb-run -a -s "-screen 0 1024x768x24"

.PHONY: all deps build run test test-unit test-scene test-window bench assets clean

all: build

deps:
	bash scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/quillorn

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -L 'unit|scene'
	cd $(BUILD_DIR) && $(XVFB) ctest --output-on-failure -L window

# Each frame benchmark in a process of its own: see bench/bench_frames.cpp.
bench: build
	$(XVFB) $(BUILD_DIR)/bench/quillorn_bench --benchmark_filter=-BM_FrameTime
	for view in 0 1 2 3 4; do for maze in 1 2 3; do \
	  $(XVFB) $(BUILD_DIR)/bench/quillorn_bench --benchmark_filter="BM_FrameTime63/view:$$view/maze:$$maze/" \
	    | grep BM_FrameTime || exit 1; \
	done; done

assets: deps
	/usr/bin/python3 tools/assetgen/make_all.py assets

clean:
	rm -rf $(BUILD_DIR)
