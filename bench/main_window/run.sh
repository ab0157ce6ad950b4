#!/usr/bin/env bash
# Plays one 60 s 1280x720 30 fps recording under Xvfb in the player (from a
# card image, PLAY clicked through XTEST), in mpv and in ffplay, each in a
# 640x360 view (the player's start view), and prints for each: time from
# start to the first frame on screen, CPU time per second of playback (and
# its ratio to mpv's), peak RSS; for the player also the frames it presented
# while playing the whole recording against the frames expected (those of
# the recording after the first, which is shown on opening; counted by
# ffprobe), the drops it traced and the median time from a seek while
# paused (at the end) to the new frame.
#   bench/main_window/run.sh [SECONDS]
# Screen probes poll `xwd -root`; their resolution is one grab (printed).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${XH_BUILD_DIR:-$top/build}
seconds=${1:-60}
work=$build/bench-main-window
probe="python3 $here/probe.py"

missing=()
for tool in Xvfb:xvfb xdotool:xdotool xwd:x11-apps mpv:mpv ffplay:ffmpeg; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if ((${#missing[@]})); then
  apt-get update -qq && apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake -S "$top" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target xhplay >/dev/null

mkdir -p "$work"
rec=$work/recording-${seconds}s
if [ ! -s "$rec" ]; then
  "$top/tools/recorder-sim/recorder-sim" recording "$rec" --seconds "$seconds" --size 1280x720 --fps 30 \
    --start "2024-05-17 08:30:00" --group 1 --drive 25.037841,121.548657,40
fi
"$top/tools/recorder-sim/recorder-sim" card "$work/card.img" --sectors 4613734 --files 1 \
  --slot-file 0="$rec" --manifest "$work/card.json"
printf 'E 0 "%s"\n' "$work/card.img" >"$work/drives.txt"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 960x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
children=("$xvfb")
cleanup() { kill "${children[@]}" 2>/dev/null || true; }
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

now() { date +%s.%N; }
# utime + stime of a process in seconds.
cpu_of() { awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"; }
peak_rss_of() { awk '/VmHWM/ { print $2 }' "/proc/$1/status"; }
calc() { awk "BEGIN { printf \"%.3f\", $* }"; }

# Waits for the first frame, then measures CPU over the playback seconds.
# Sets first, cpu_per_s, rss.
measure() {
  local pid=$1 t0=$2 x=$3 y=$4
  first=$($probe wait-change "$x" "$y" 600 300 "$t0" 20 --colourful)
  [ "$first" != none ] || { echo "no frame appeared" >&2; exit 1; }
  sleep 1
  local c0 w0 c1 w1
  c0=$(cpu_of "$pid"); w0=$(now)
  sleep $((seconds - 4))
  c1=$(cpu_of "$pid"); w1=$(now)
  cpu_per_s=$(calc "($c1 - $c0) / ($w1 - $w0)")
  rss=$(peak_rss_of "$pid")
}

grab_s=$($probe grab-time)

# mpv
t0=$(now)
mpv --vo=x11 --ao=null --geometry=640x360+0+0 --autofit=640x360 --no-border --really-quiet "$rec" &
pid=$!; children+=("$pid")
measure "$pid" "$t0" 20 30
mpv_first=$first mpv_cpu=$cpu_per_s mpv_rss=$rss
kill "$pid"; wait "$pid" 2>/dev/null || true

# ffplay
t0=$(now)
SDL_AUDIODRIVER=dummy ffplay -v error -an -x 640 -y 360 -left 0 -top 0 -noborder -autoexit "$rec" &
pid=$!; children+=("$pid")
measure "$pid" "$t0" 20 30
ff_first=$first ff_cpu=$cpu_per_s ff_rss=$rss
kill "$pid"; wait "$pid" 2>/dev/null || true

# The player: its window at the screen's origin; the view's top left at
# (8, 38), PLAY at (410, 605), the seek slider's track along y 403.
state=$work/state
rm -rf "$state"; mkdir -p "$state/home"
t0=$(now)
HOME=$state/home XDG_STATE_HOME=$state XDG_CONFIG_HOME=$state/config XH_TRACE=1 XH_REPORT_FRAMES=1 \
  XH_DRIVE_TABLE=$work/drives.txt SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw \
  "$build/src/app/xhplay" >"$work/xhplay.out" 2>&1 &
pid=$!; children+=("$pid")
xh_first=$($probe wait-change 28 68 600 300 "$t0" 20 --colourful)
[ "$xh_first" != none ] || { echo "the player showed no frame" >&2; exit 1; }
played=$(now)
xdotool mousemove 410 605 click 1
measure "$pid" "$(now)" 28 68
xh_cpu=$cpu_per_s
# Plays to the end, where it stands paused on the first frame; each click
# on the slider then seeks to another place in the recording.
left=$(calc "$seconds + 3 - ($(now) - $played)")
case $left in -*) ;; *) sleep "$left" ;; esac
seeks=()
for x in 100 500 200 600 150 450 300 550 250; do
  seeks+=("$($probe wait-change 28 68 600 300 0 3 --then xdotool mousemove "$x" 403 click 1)")
  sleep 0.4
done
xh_rss=$(peak_rss_of "$pid")
# The window's close button (top right) ends the program, which then says
# how many frames it presented while playing.
xdotool mousemove 908 10 click 1
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
presented=$(sed -n 's/^xhplay: frames presented while playing: //p' "$work/xhplay.out")
frames=$(ffprobe -v error -select_streams v -show_entries stream=nb_frames -of csv=p=0 "$rec")
xh_seek=$(printf '%s\n' "${seeks[@]}" | { grep -v none || true; } | sort -n | awk '{ a[NR] = $1 } END { print NR ? a[int((NR + 1) / 2)] : "none" }')
seek_missed=$(printf '%s\n' "${seeks[@]}" | grep -c none || true)
dropped=$(grep -c "drop ==" "$state/xhplay/debug.txt" || true)

printf '\n%-8s %14s %12s %10s %12s\n' program "first frame s" "CPU s per s" "vs mpv" "peak RSS kB"
printf '%-8s %14s %12s %10s %12s\n' mpv "$mpv_first" "$mpv_cpu" 1.000 "$mpv_rss"
printf '%-8s %14s %12s %10s %12s\n' ffplay "$ff_first" "$ff_cpu" "$(calc "$ff_cpu / $mpv_cpu")" "$ff_rss"
printf '%-8s %14s %12s %10s %12s\n' xhplay "$xh_first" "$xh_cpu" "$(calc "$xh_cpu / $mpv_cpu")" "$xh_rss"
echo "xhplay: median seek while paused to new frame on screen: ${xh_seek} s (${#seeks[@]} seeks, ${seek_missed} showed no change in 3 s)"
echo "xhplay: frames presented while playing ${presented:-none} of $((frames - 1)) expected at 1x; drop events it traced: ${dropped}"
echo "one screen grab takes ${grab_s} s (the resolution of the times above)"
