#!/usr/bin/env python3
"""Medians and ratios from a Google Benchmark JSON file of bench_gfx.

Usage: bench_gfx --benchmark_repetitions=5 --benchmark_out=run.json --benchmark_out_format=json
       python3 bench/summarize.py run.json
Ratios are between medians of the same run; a missing yardstick row is skipped.
"""
import json
import sys

RATIOS = [  # (label, numerator, denominator)
    ("libpng encode / our encode (time)", "BM_PngEncode_LibpngDefault", "BM_PngEncode_Ours"),
    ("libpng decode / our decode, libpng file", "BM_PngDecode_Libpng_LibpngFile", "BM_PngDecode_Ours_LibpngFile"),
    ("libpng decode / our decode, our file", "BM_PngDecode_Libpng_OurFile", "BM_PngDecode_Ours_OurFile"),
    ("our scaled copy / cv::resize 1 thread", "BM_ScaledCopy_Ours", "BM_ScaledCopy_OpenCvResize1Thread"),
    ("plain kernel / SSE2 kernel", "BM_ScaledCopy_OursPlain", "BM_ScaledCopy_Ours"),
    ("LoadRawTextureData+Apply / memcpy", "BM_TextureUpload_LoadRawApply", "BM_TextureUpload_Memcpy"),
]


def main(path):
    with open(path) as f:
        run = json.load(f)
    medians, spread, counters = {}, {}, {}
    for b in run["benchmarks"]:
        name = b["run_name"].split("/")[0]
        if b.get("aggregate_name") == "median":
            medians[name] = (b["real_time"], b["time_unit"])
        elif b.get("aggregate_name") == "cv":
            spread[name] = b["real_time"]
        elif b.get("run_type") == "iteration":
            for k in ("KiB", "maxDiff"):
                if k in b:
                    counters.setdefault(name, {})[k] = b[k]
    print("| benchmark | median | cv | counters |\n| --- | ---: | ---: | --- |")
    for name, (t, unit) in medians.items():
        extra = ", ".join(f"{k} {v:.1f}" for k, v in counters.get(name, {}).items())
        print(f"| {name} | {t:.3f} {unit} | {100 * spread.get(name, 0):.0f}% | {extra} |")
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    print("\n| ratio | value |\n| --- | ---: |")
    for label, a, b in RATIOS:
        if a in medians and b in medians:
            ta = medians[a][0] * scale[medians[a][1]]
            tb = medians[b][0] * scale[medians[b][1]]
            print(f"| {label} | {ta / tb:.2f}x |")
    ours = counters.get("BM_PngEncode_Ours", {}).get("KiB")
    theirs = counters.get("BM_PngEncode_LibpngDefault", {}).get("KiB")
    if ours and theirs:
        print(f"| our PNG size / libpng size | {ours / theirs:.3f} |")


if __name__ == "__main__":
    main(sys.argv[1])
