#!/usr/bin/env bash
# Opens the game window under a virtual X display, saves a frame and checks
# that it shows a picture; then checks that the game refuses cleanly, in one
# line, when there is no display at all, and that a wrong argument is a usage
# error.
# Arguments: the build folder and the source folder.
set -uo pipefail

build=${1:?usage: window_smoke.sh BUILD_DIR SOURCE_DIR}
game="$build/tapfall"

if [ ! -x "$game" ]; then
  echo "window_smoke: skipped: $game was not built (configure with -DTAPFALL_SDL=ON)"
  exit 0
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "window_smoke: skipped: xvfb-run is not installed (scripts/setup.sh installs it)"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "window_smoke: FAIL: $*"
  failures=$((failures + 1))
}

# Prints "WIDTH HEIGHT DISTINCT_COLOURS" of a PNG file (8-bit RGB or RGBA).
png_stats() {
  perl -MCompress::Zlib -e '
    open(my $f, "<:raw", $ARGV[0]) or die "cannot open $ARGV[0]\n";
    local $/; my $d = <$f>;
    substr($d, 0, 8) eq "\x89PNG\r\n\x1a\n" or die "not a PNG file\n";
    my ($pos, $idat, $w, $h, $depth, $type) = (8, "");
    while ($pos < length $d) {
      my ($len, $kind) = unpack("N a4", substr($d, $pos, 8));
      my $body = substr($d, $pos + 8, $len);
      ($w, $h, $depth, $type) = unpack("N N C C", $body) if $kind eq "IHDR";
      $idat .= $body if $kind eq "IDAT";
      $pos += 12 + $len;
    }
    die "unsupported PNG (depth $depth, colour type $type)\n" unless $depth == 8 && ($type == 2 || $type == 6);
    my $bpp = $type == 6 ? 4 : 3;
    my $raw = uncompress($idat) // die "broken image data\n";
    my $stride = $w * $bpp;
    my @prev = (0) x $stride;
    my %colours;
    for my $y (0 .. $h - 1) {
      my $off = $y * ($stride + 1);
      my $filter = ord substr($raw, $off, 1);
      my @cur = unpack("C*", substr($raw, $off + 1, $stride));
      for my $i (0 .. $stride - 1) {
        my $a = $i >= $bpp ? $cur[$i - $bpp] : 0;
        my $b = $prev[$i];
        my $c = $i >= $bpp ? $prev[$i - $bpp] : 0;
        my $p;
        if    ($filter == 0) { $p = 0 }
        elsif ($filter == 1) { $p = $a }
        elsif ($filter == 2) { $p = $b }
        elsif ($filter == 3) { $p = int(($a + $b) / 2) }
        else {
          my $e = $a + $b - $c;
          my ($pa, $pb, $pc) = (abs($e - $a), abs($e - $b), abs($e - $c));
          $p = ($pa <= $pb && $pa <= $pc) ? $a : ($pb <= $pc ? $b : $c);
        }
        $cur[$i] = ($cur[$i] + $p) & 255;
      }
      # Every fourth pixel is plenty to tell a picture from a flat fill.
      for (my $x = 0; $x < $w; $x += 4) { $colours{join ",", @cur[$x * $bpp .. $x * $bpp + 2]} = 1 }
      @prev = @cur;
    }
    print "$w $h ", scalar(keys %colours), "\n";
  ' "$1"
}

# --- a frame under a virtual display ------------------------------------------
check_frame() {  # name, expected "W H", extra arguments...
  local name=$1 size=$2
  shift 2
  local shot="$work/$name.png"
  timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$game" --data-dir "$work/data" --seed 7 --screenshot "$shot" --frames 10 "$@" \
    >"$work/$name.out" 2>"$work/$name.err"
  local rc=$?
  if [ $rc -ne 0 ]; then
    fail "$name: tapfall exited with $rc"
    sed 's/^/    /' "$work/$name.err"
    return
  fi
  if [ ! -s "$shot" ]; then
    fail "$name: no screenshot was written to $shot"
    return
  fi
  local stats
  if ! stats=$(png_stats "$shot" 2>&1); then
    fail "$name: the screenshot is not a readable PNG: $stats"
    return
  fi
  read -r w h colours <<<"$stats"
  [ "$w $h" = "$size" ] || fail "$name: the frame is ${w}x$h, expected ${size/ /x}"
  # The first scene has pictures, text and a panel: far more than a few colours.
  [ "$colours" -ge 64 ] || fail "$name: the frame has only $colours colours: nothing was drawn"
  grep -q "screenshot saved" "$work/$name.err" || fail "$name: no log line about the saved screenshot"
  echo "window_smoke: $name: ${w}x$h frame with $colours colours"
}

check_frame default "540 960"
check_frame small "300 500" --window 300x500

# --- no display ------------------------------------------------------------------
start=$(date +%s)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$game" --data-dir "$work/data" \
  >"$work/nodisplay.out" 2>"$work/nodisplay.err"
rc=$?
took=$(($(date +%s) - start))
lines=$(wc -l <"$work/nodisplay.err")
if [ $rc -eq 0 ] || [ $rc -eq 124 ]; then
  fail "without a display tapfall exited with $rc (expected a failure, not success or a hang)"
fi
[ "$took" -le 5 ] || fail "without a display tapfall took ${took}s to give up"
[ "$lines" -eq 1 ] || fail "without a display tapfall printed $lines lines to stderr, expected one"
grep -q "^tapfall: no display available (.*); set DISPLAY or run under a desktop session$" "$work/nodisplay.err" ||
  fail "without a display the message was: $(head -c 300 "$work/nodisplay.err")"
[ ! -s "$work/nodisplay.out" ] || fail "without a display tapfall printed to stdout"

# --- usage errors ------------------------------------------------------------------
for args in "--window 12" "--frames 0" "--level-file $work/none.json" "--no-such-option"; do
  # shellcheck disable=SC2086
  env -u DISPLAY timeout 20 "$game" $args >/dev/null 2>"$work/usage.err"
  rc=$?
  [ $rc -eq 2 ] || fail "'tapfall $args' exited with $rc, expected the usage error code 2"
  [ -s "$work/usage.err" ] || fail "'tapfall $args' explained nothing"
done
env -u DISPLAY timeout 20 "$game" --help >"$work/help.out" 2>&1 || fail "--help failed"
for option in --data-dir --level --level-file --seed --fullscreen --window --screenshot --frames; do
  grep -q -- "$option" "$work/help.out" || fail "--help does not list $option"
done

if [ $failures -ne 0 ]; then
  echo "window_smoke: $failures check(s) failed"
  exit 1
fi
echo "window_smoke: all checks passed"
