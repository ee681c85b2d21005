#!/usr/bin/env python3
"""Reads one `make bench` run's results and prints every game figure beside the floor's.

The floor is bench/floor: SDL2 and OpenSceneGraph showing the title picture in the same
window, measured the same way in the same run. Each row gives the game's figure, the
floor's, the two against each other, the target and whether it is met. The table is also
written to table.md beside the results.

usage: bench-table.py RESULTS_DIR
"""
import json
import pathlib
import re
import subprocess
import sys

FRAME_60HZ_MS = 1000.0 / 60.0
# The frames of a game's start the benchmark times (bench/startup_harness.h).
FIRST_FRAMES = 120


def signed(x):
    """A difference with its sign, never "-0.0"."""
    return f"{round(x, 1) + 0.0:+.1f}"


def benchmarks(results, stem):
    """Every benchmark of the JSON files whose names start with `stem`, by name."""
    found = {}
    for path in sorted(results.glob(stem + "*.json")):
        for bench in json.loads(path.read_text())["benchmarks"]:
            if bench.get("error_occurred"):
                sys.exit(f"{path.name}: {bench['name']}: {bench.get('error_message')}")
            found[bench["name"]] = bench
    if not found:
        sys.exit(f"no results for {stem} in {results}")
    return found


def one(results, stem):
    return next(iter(benchmarks(results, stem).values()))


def ms(bench):
    """A benchmark's mean time per iteration, in milliseconds."""
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[bench["time_unit"]]
    return bench["real_time"] * scale


def callgrind_per_frame(path, frames):
    """Instructions per frame in a callgrind dump of `frames` frames, and of those the
    shader compiler's (LLVM, which compiles a program variant the first time a state meets
    it: once per process, whichever frame that falls in)."""
    annotated = subprocess.run(
        ["callgrind_annotate", "--inclusive=no", "--threshold=100", str(path)],
        check=True, capture_output=True, text=True).stdout
    compiler = 0
    for line in annotated.splitlines():
        match = re.match(r"^\s*([0-9,]+) \([ 0-9.]+%\)\s+\S.*\[(.*libLLVM.*)\]$", line)
        if match:
            compiler += int(match.group(1).replace(",", ""))
    for line in path.read_text().splitlines():
        if line.startswith("totals:"):
            return int(line.split()[1]) / frames, compiler / frames
    sys.exit(f"{path}: no totals")


def walk_label(name):
    """'BM_Walk/size:3/location:1/busy:0/...' as '63 x 63 underground'."""
    parts = dict(p.split(":") for p in name.split("/")[1:4])
    cells = (13, 23, 43, 63)[int(parts["size"])]
    return f"{cells} x {cells} " + ("underground" if parts["location"] == "1" else "above ground")


def chosen_scale(walk):
    """The 3D view's resolution the game chose during a walk: "scale 1" when it kept the
    window's own, else the median and the lowest."""
    low, median = walk.get("scale_min", 1.0), walk.get("scale_median", 1.0)
    if low >= 1.0:
        return "scale 1"
    return f"scale {median:.2f}, at least {low:.2f}"


def soak_plateau(path):
    match = re.search(r"^plateau: ([0-9.]+) MB", path.read_text(), re.MULTILINE)
    if not match:
        sys.exit(f"{path}: the soak printed no plateau")
    return float(match.group(1))


def main():
    results = pathlib.Path(sys.argv[1])
    frames = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    rows = []

    def row(figure, game, floor, against, target, met):
        rows.append((figure, game, floor, against, target, "yes" if met else "**no**"))

    def startup(stem, cold):
        """The start-up benchmark of `stem`, warm (cold=0) or on an empty shader cache."""
        found = benchmarks(results, stem)
        return next(b for n, b in found.items() if f"/cold:{cold}/" in n)

    caches = ((0, "warm shader cache", 1.1), (1, "empty shader cache", 1.25))
    for cold, cache, picture_target in caches:
        game = startup("game_startup", cold)
        floor = startup("floor_startup", cold)
        # The floor's first picture is its whole first frame.
        ratio = game["picture_median_ms"] / floor["median_ms"]
        row(f"start-up to the title's picture, {cache} (median of 10)",
            f"{game['picture_median_ms']:.0f} ms (at most {game['picture_max_ms']:.0f})",
            f"{floor['median_ms']:.0f} ms ({floor['min_ms']:.0f}-{floor['max_ms']:.0f})",
            f"{ratio:.2f} x", f"at most {picture_target} x", ratio <= picture_target)
        ratio = game["median_ms"] / floor["median_ms"]
        row(f"start-up to the title's first whole frame, {cache} (median of 10)",
            f"{game['median_ms']:.0f} ms ({game['min_ms']:.0f}-{game['max_ms']:.0f})",
            f"{floor['median_ms']:.0f} ms ({floor['min_ms']:.0f}-{floor['max_ms']:.0f})",
            f"{ratio:.2f} x", "at most 1.25 x", ratio <= 1.25)
        # Between the two the window shows the picture while the rest is readied behind it,
        # handling input: its longest frame is the longest the player waits on a press.
        longest = game["readying_frame_median_ms"]
        row(f"the title's longest frame while it is readied, {cache} (median of 10)",
            f"{longest:.1f} ms (at most {game['readying_frame_max_ms']:.1f})",
            "none (its first picture is its whole frame)", "-", "under 16.7 ms", longest < 16.7)

    # A game started from the menu: the creating-map screen stands half a second, then while
    # the maze is readied behind it; the maze's first frames after must not wait on anything.
    for cold, cache, _ in caches:
        start = next(b for n, b in benchmarks(results, "game_start").items()
                     if n.startswith(f"BM_GameStart/cold:{cold}/"))
        longest = start["longest_frame_median_ms"]
        row(f"a game's first {FIRST_FRAMES} frames from the menu, longest, {cache} (median of 5)",
            f"{longest:.1f} ms (at most {start['longest_frame_max_ms']:.1f}; the maze "
            f"{start['to_maze_median_ms']:.0f} ms after Enter)",
            "none (one screen only)", "-", f"under {FRAME_60HZ_MS:.1f} ms", longest < FRAME_60HZ_MS)

    startup_warm = startup("game_startup", 0)
    floor_startup = startup("floor_startup", 0)
    floor_peak = floor_startup["peak_MB"]
    title_peak = startup_warm["peak_MB"]
    row("title, peak memory", f"{title_peak:.1f} MB", f"{floor_peak:.1f} MB",
        f"{signed(title_peak - floor_peak)} MB", "at most +30 MB", title_peak - floor_peak <= 30)

    walks = benchmarks(results, "game_walk")
    largest = max(walks.values(), key=lambda w: w["peak_MB"])
    walk_peak = largest["peak_MB"]
    row(f"largest walk, peak memory ({walk_label(largest['name'])})",
        f"{walk_peak:.1f} MB", f"{floor_peak:.1f} MB", f"{signed(walk_peak - floor_peak)} MB",
        "at most +60 MB", walk_peak - floor_peak <= 60)

    plateau = soak_plateau(results / "game_soak.txt")
    row("50-game soak, resident plateau", f"{plateau:.1f} MB", f"{floor_peak:.1f} MB",
        f"{signed(plateau - floor_peak)} MB", "at most +70 MB", plateau - floor_peak <= 70)

    # The pictures the title gives up for a game are decoded again while the ranking stands.
    back = one(results, "game_return")
    row("return to the title after a game, its frame (median of 10)",
        f"{back['median_ms']:.1f} ms (at most {back['max_ms']:.1f})",
        "none (one screen only)", "-", f"under {FRAME_60HZ_MS:.1f} ms",
        back["median_ms"] < FRAME_60HZ_MS)

    skies = [ms(b) for b in benchmarks(results, "game_sky").values()]
    sky = sum(skies) / len(skies)
    floor_frame = one(results, "floor_frame")
    floor_ms = ms(floor_frame)
    row("empty-sky frame (mean of 3 mazes)", f"{sky:.2f} ms", f"{floor_ms:.2f} ms",
        f"{sky / floor_ms:.2f} x", "at most 1.3 x", sky / floor_ms <= 1.3)

    # The main thread alone, where the renderer draws; the shader compiler's share is left
    # out and said.
    floor_ir, _ = callgrind_per_frame(results / "callgrind.floor.1-01", frames)
    for location, place, target in ((1, "underground", 110e6), (0, "above ground", 70e6)):
        game_ir, compiler = callgrind_per_frame(results / f"callgrind.game{location}.1-01", frames)
        drawing = game_ir - compiler
        compiled = f", {compiler / 1e6:.0f} M more compiling" if compiler >= 0.5e6 else ""
        row(f"walk frame, instructions (13 x 13 {place}, {frames} frames)",
            f"{drawing / 1e6:.0f} M{compiled}", f"{floor_ir / 1e6:.1f} M",
            f"{drawing / floor_ir:.1f} x", f"at most {target / 1e6:.0f} M", drawing <= target)

    for busy, label in ((0, "quiet"), (1, "one core busy")):
        mine = {n: w for n, w in walks.items() if n.split("/")[3] == f"busy:{busy}"}
        worst = max(mine.values(), key=lambda w: w["p90_ms"])
        row(f"walks, worst 90th percentile frame, {label}",
            f"{worst['p90_ms']:.1f} ms ({walk_label(worst['name'])}, {chosen_scale(worst)})",
            f"{floor_frame['p90_ms']:.2f} ms",
            f"{signed(worst['p90_ms'] - floor_frame['p90_ms'])} ms",
            f"under {FRAME_60HZ_MS:.1f} ms", worst["p90_ms"] < FRAME_60HZ_MS)

    # At 1920 x 1080, the game and the floor both fullscreen on a display of that size.
    hd_startup = startup("hd_game_startup", 0)
    hd_floor_startup = startup("hd_floor_startup", 0)
    hd_ratio = hd_startup["median_ms"] / hd_floor_startup["median_ms"]
    row("start-up to the first frame at 1920 x 1080 (median of 10)",
        f"{hd_startup['median_ms']:.0f} ms", f"{hd_floor_startup['median_ms']:.0f} ms",
        f"{hd_ratio:.2f} x", "at most 1.25 x", hd_ratio <= 1.25)
    hd_floor_frame = one(results, "hd_floor_frame")
    for busy, label in ((0, "quiet"), (1, "one core busy")):
        hd_walk = one(results, f"hd_game_walk_{busy}")
        row(f"walk at 1920 x 1080, 90th percentile frame ({walk_label(hd_walk['name'])}, {label})",
            f"{hd_walk['p90_ms']:.1f} ms ({chosen_scale(hd_walk)})",
            f"{hd_floor_frame['p90_ms']:.2f} ms",
            f"{signed(hd_walk['p90_ms'] - hd_floor_frame['p90_ms'])} ms",
            f"under {FRAME_60HZ_MS:.1f} ms", hd_walk["p90_ms"] < FRAME_60HZ_MS)

    keys = one(results, "game_keys")
    floor_keys = one(results, "floor_keys")
    for stat, label in (("median_ms", "median"), ("p99_ms", "99th percentile")):
        row(f"key press to the frame showing it, {label}", f"{keys[stat]:.1f} ms",
            f"{floor_keys[stat]:.1f} ms", f"{signed(keys[stat] - floor_keys[stat])} ms",
            f"at most {FRAME_60HZ_MS:.1f} ms", keys[stat] <= FRAME_60HZ_MS)

    head = ("figure", "game", "floor", "game against floor", "target", "met")
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    table = "\n".join(lines) + "\n"
    (results / "table.md").write_text(table)
    print(table, end="")


if __name__ == "__main__":
    main()
