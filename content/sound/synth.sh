# Shared by the sound scripts (sourced, not run): sox in repeatable mode writing the
# game's clip format, and a small sequencer for the music loops. Every script writes
# exactly the file named by its first argument and leaves nothing else behind.
# Leans on sox only (SOX names the program; CMake passes the one it found).
: "${SOX:=sox}"
set -eu
# POSIX sh has no local variables: each function's names carry its own prefix.

# clip <output.wav> <sox effects and synth arguments...>: a new clip from nothing.
clip() {
    clip_out=$1
    shift
    "$SOX" -R -q -n -r 22050 -c 1 -b 16 "$clip_out" "$@"
}

# Music -----------------------------------------------------------------------------
# A note is "pitch:beats", pitch in semitones from A4 (so -9 is C4) or "r" for a rest.
# track <output.wav> <seconds per beat> <instrument> <notes...>
#   instruments: pluck (marimba-like), soft (sine with a gentle fade), bass (low sine)
track() {
    track_out=$1 track_beat=$2 track_instrument=$3
    shift 3
    track_work="$track_out.notes"
    rm -rf "$track_work"
    mkdir -p "$track_work"
    track_i=0
    for track_note in "$@"; do
        track_pitch=${track_note%%:*}
        track_beats=${track_note#*:}
        track_length=$(awk "BEGIN { printf \"%.4f\", $track_beats * $track_beat }")
        track_file=$(printf '%s/%04d.wav' "$track_work" "$track_i")
        if [ "$track_pitch" = r ]; then
            clip "$track_file" trim 0 "$track_length"
        else
            case $track_instrument in
                pluck) clip "$track_file" synth "$track_length" pluck "%$track_pitch" fade 0.005 "$track_length" "$track_length" gain -4 ;;
                soft) clip "$track_file" synth "$track_length" sine "%$track_pitch" sine "%$((track_pitch + 12))" remix - \
                          fade 0.04 "$track_length" 0.12 gain -10 ;;
                bass) clip "$track_file" synth "$track_length" sine "%$((track_pitch - 24))" fade 0.01 "$track_length" 0.08 gain -6 ;;
                *) echo "$track_out: unknown instrument $track_instrument" >&2; exit 1 ;;
            esac
        fi
        track_i=$((track_i + 1))
    done
    "$SOX" -R -q "$track_work"/*.wav "$track_out"
    rm -rf "$track_work"
}

# song <output.ogg> <track.wav>...: mixes the tracks, adds a little room, and brings the
# loudest peak to -5 dBFS; stored as Ogg Vorbis (quality 2); the tracks are removed.
song() {
    song_out=$1
    shift
    "$SOX" -R -q -m "$@" -r 22050 -c 1 -C 2 "$song_out" reverb 25 50 60 gain -n -5
    rm -f "$@"
}
