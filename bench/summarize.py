#!/usr/bin/env python3
"""Medians, ratios and goals from one Google Benchmark JSON run of bench_sketchory.

Usage:
  build/bench/bench/bench_sketchory --benchmark_enable_random_interleaving=true \\
      --benchmark_repetitions=9 --benchmark_out=run.json --benchmark_out_format=json
  python3 bench/summarize.py run.json

Every ratio divides medians (wall time) of the same run: work and yardstick were
interleaved, never timed in each other's loop. The read-pass yardstick is the fastest of the
read passes the processor ran (their labels name the instruction set, chosen at run time as
the progress count's is). A goal whose rows are missing (no libpng, no OpenCV, no display
driver) is reported as not measured.
"""
import json
import sys

SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load(path):
    with open(path) as f:
        run = json.load(f)
    medians, cv, labels, counters = {}, {}, {}, {}
    for b in run["benchmarks"]:
        name = b["run_name"]
        for suffix in ("/real_time", "/manual_time"):
            name = name[: -len(suffix)] if name.endswith(suffix) else name
        if b.get("aggregate_name") == "median":
            medians[name] = b["real_time"] * SCALE[b["time_unit"]]
        elif b.get("aggregate_name") == "cv":
            cv[name] = b["real_time"]
        elif b.get("run_type") == "iteration" and not b.get("error_occurred"):
            labels[name] = b.get("label", "")
            for k in ("bytes", "regionPx", "characters", "tiles", "saveFrameMs", "worstPassMs", "endFrameMs"):
                if k in b:
                    counters.setdefault(name, {})[k] = b[k]
        if b.get("error_occurred"):
            labels[name] = "skipped: " + b.get("error_message", "")
    return run.get("context", {}), medians, cv, labels, counters


def main(path):
    context, med, cv, labels, counters = load(path)
    print(f"run: {context.get('date', '?')}, {context.get('num_cpus', '?')} CPUs, "
          f"load average {context.get('load_avg', '?')}")
    print("build: CMake Release (-O3), baseline x86-64 for our code; the progress count, the read passes, "
          "the PNG row estimate and the bucket blend pick AVX2 or AVX-512BW at run time (read-pass labels "
          "name the set each ran); glibc's memcpy and OpenCV dispatch on their own")
    print("\n| benchmark | median ms | cv | label |\n| --- | ---: | ---: | --- |")
    for name, t in med.items():
        print(f"| {name} | {t:.3f} | {100 * cv.get(name, 0):.0f}% | {labels.get(name, '')} |")

    reads = {n: t for n, t in med.items() if n.startswith("BM_Yardstick_ReadPass_")}
    read_name = min(reads, key=reads.get) if reads else None
    memcpy = "BM_Yardstick_Memcpy"
    cvfill = "BM_Yardstick_CvFloodFill32SC1"
    goals = []  # (figure, yardstick, numerator, denominator, goal, is_upper_bound)

    def ratio(figure, work, yard, goal, label=None):
        goals.append((figure, label or yard, work, yard, goal))

    ratio("progress count", "BM_ProgressCount", read_name, 2.0,
          f"fastest read pass ({labels.get(read_name, '?')})" if read_name else "read pass")
    ratio("paint bucket with gradient", "BM_PaintBucket_SampledGradient", memcpy, 10.0, "memcpy 4 MiB")
    # The save follows a stroke in the game; one stamp and a full-canvas fill bound it. After
    # the fill, the figure is the worst single frame of its reveal's passes and its save.
    for arg, case in ((1, "after a stroke"), (0, "after one stamp"),
                      (2, "after a full-canvas fill (worst frame of the reveal's 24 passes and the save)")):
        name = f"BM_SaveOnFrame/case:{arg}/iterations:150"
        got = counters.get(name, {})
        copied = f", {100 * got['tiles']:.0f}% of tiles copied on the save's frame" if "tiles" in got else ""
        if "saveFrameMs" in got:
            copied += f"; means: save frame {got['saveFrameMs']:.3f} ms, worst pass {got['worstPassMs']:.3f} ms"
        ratio(f"save, cost on the frame, {case}{copied}", name, memcpy, 4.0, "memcpy 4 MiB")
    marks = "BM_MarkBucketTiles"
    share = counters.get(marks, {}).get("tiles")
    ratio("bucket's marks on the tap's frame" + (f", {100 * share:.0f}% of tiles marked" if share is not None else ""),
          marks, memcpy, None, "memcpy 4 MiB")
    # The same reveal with the undo history: the passes' work for the save and the undo step,
    # and the end frame's step, save and progress count; ahead:0 leaves it all to the end frame.
    for arg, case in ((1, "work shared over the passes"), (0, "all on the end frame")):
        name = f"BM_RevealFrames/ahead:{arg}/iterations:60"
        got = counters.get(name, {})
        means = (f"; means: end frame {got['endFrameMs']:.3f} ms, worst pass {got['worstPassMs']:.3f} ms"
                 if "endFrameMs" in got else "")
        ratio(f"full-canvas fill's reveal with undo, worst frame, {case}{means}", name, memcpy, None, "memcpy 4 MiB")
    for fill in ("SpanThreshold", "SpanMaskExact", "SpanAreaCount"):
        ratio(f"region fill {fill}", f"BM_RegionFill_{fill}", cvfill, 0.8, "cv::floodFill CV_32SC1")
    for arg, renderer in enumerate(("opengl", "software")):
        ratio(f"SDL_UpdateTexture 1024² ({renderer})", f"BM_SdlUpdateTexture/renderer:{arg}", memcpy, None,
              "memcpy 4 MiB")
        ratio(f"painting frame 1280×720 ({renderer})", f"BM_SdlPaintingFrame/renderer:{arg}", memcpy,
              None, "memcpy 4 MiB")
    ratio("scaled copy 256→2048", "BM_ScaledCopy_Ours", "BM_Yardstick_CvResize1Thread", None, "cv::resize 1 thread")
    for arg, size in enumerate(("1280×720", "2340×1080")):
        for scene in ("Painting", "Selection"):
            ratio(f"headless {scene.lower()} frame {size}", f"BM_Headless{scene}Frame/size:{arg}", memcpy, None,
                  "memcpy 4 MiB")

    print("\n| figure | yardstick | ratio | goal | met |\n| --- | --- | ---: | ---: | --- |")
    for figure, yard_label, work, yard, goal in goals:
        if work not in med or yard not in med:
            print(f"| {figure} | {yard_label} | – | {'≤ %.1f×' % goal if goal else '–'} | not measured |")
            continue
        r = med[work] / med[yard]
        met = "–" if goal is None else ("met" if r <= goal else "MISSED")
        print(f"| {figure} | {yard_label} | {r:.2f}× | {'≤ %.1f×' % goal if goal else '–'} | {met} |")

    # PNG: every corpus file, time and size against libpng's default.
    for name in sorted(n for n in med if n.startswith("BM_PngEncode_Ours/")):
        arg = name.split("/")[1]
        theirs = f"BM_Yardstick_PngEncodeLibpng/{arg}"
        file = labels.get(name, arg)
        if theirs not in med:
            print(f"| PNG encode {file} | libpng default | – | ≥ 4× faster, ≤ 1.0 size | not measured |")
            continue
        speed = med[theirs] / med[name]
        size = counters.get(name, {}).get("bytes", 0) / max(1, counters.get(theirs, {}).get("bytes", 1))
        met = "met" if speed >= 4.0 and size <= 1.0 else "MISSED"
        print(f"| PNG encode {file} | libpng default | {speed:.2f}× faster, {size:.3f} size | "
              f"≥ 4× faster, ≤ 1.0 size | {met} |")

    # A headless frame drawn in software (--render-every-frame): at 1280×720 it must leave room
    # for the update and the draw list within the 8 ms of a p99 frame; at 2340×1080 it must
    # fit one 60 Hz frame.
    for arg, size, goal in ((0, "1280×720", 6.0), (1, "2340×1080", 16.7)):
        for scene in ("Painting", "Selection"):
            name = f"BM_Headless{scene}Frame/size:{arg}"
            if name in med:
                print(f"| headless {scene.lower()} frame {size}, drawn | absolute | {med[name]:.2f} ms | ≤ {goal} ms | "
                      f"{'met' if med[name] <= goal else 'MISSED'} |")
            else:
                print(f"| headless {scene.lower()} frame {size}, drawn | absolute | – | ≤ {goal} ms | not measured |")

    lc = "BM_ListCharacters50"
    if lc in med:
        print(f"| --list-characters, 50 characters | absolute | {med[lc]:.2f} ms | ≤ 30 ms | "
              f"{'met' if med[lc] <= 30 else 'MISSED'} |")

    # Undo on a 1024² canvas: each undo and redo within one frame (≤ 4 ms of work), the
    # history of 50 large steps within 16 MiB; making a step and the undo's whole frame shown.
    def versus_memcpy(name):
        return f"absolute; {med[name] / med[memcpy]:.1f}× memcpy 4 MiB" if memcpy in med else "absolute"

    for name, figure, goal in (
            ("BM_UndoFill/redo:0", "undo of a whole-part bucket fill", 4.0),
            ("BM_UndoFill/redo:1", "redo of a whole-part bucket fill", 4.0),
            ("BM_UndoStroke/redo:0", "undo of a long brush stroke", 4.0),
            ("BM_UndoStroke/redo:1", "redo of a long brush stroke", 4.0),
            ("BM_UndoOnFrame", "undo's frame: undo, upload, save on the frame", None),
            ("BM_UndoCapture/fill:0", "undo step made on the frame, long brush stroke", None),
            ("BM_UndoCapture/fill:1", "undo step made on one frame, whole-part bucket fill, nothing done ahead "
                                      "(the game's reveal does it ahead: BM_RevealFrames)", None)):
        if name not in med:
            print(f"| {figure} | absolute | – | {'≤ %.0f ms' % goal if goal else '–'} | not measured |")
            continue
        met = "–" if goal is None else ("met" if med[name] <= goal else "MISSED")
        print(f"| {figure} | {versus_memcpy(name)} | {med[name]:.2f} ms | {'≤ %.0f ms' % goal if goal else '–'} | {met} |")
    history = counters.get("BM_UndoHistory50Steps/iterations:1", {}).get("bytes")
    if history is None:
        print("| 50 undo steps (25 fills, 25 strokes) | absolute | – | ≤ 16 MiB | not measured |")
    else:
        print(f"| 50 undo steps (25 fills, 25 strokes) | absolute | {history / 2**20:.2f} MiB | ≤ 16 MiB | "
              f"{'met' if history <= 16 * 2**20 else 'MISSED'} |")


if __name__ == "__main__":
    main(sys.argv[1])
