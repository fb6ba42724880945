# A finished character: three rising chimes.
. "$(dirname "$0")/../synth.sh"
work="$1.parts"
mkdir -p "$work"
clip "$work/a.wav" synth 0.18 pluck %15 fade 0 0.18 0.18 gain -6
clip "$work/b.wav" synth 0.18 pluck %19 fade 0 0.18 0.18 gain -6
clip "$work/c.wav" synth 0.5 pluck %22 fade 0 0.5 0.45 gain -6
"$SOX" -R -q "$work/a.wav" "$work/b.wav" "$work/c.wav" "$1" reverb 30
rm -rf "$work"
