#!/usr/bin/env bash
# Starts the game on its home screen under a virtual X display and checks the
# frame it saves: a PNG of the window's size with plenty of colours (the
# background, the title, the buttons). Then checks the start-up around it: the
# progress file is made in the data folder, a damaged one is moved aside
# rather than lost, and a level file that cannot be read stops the game with a
# message naming it.
# Arguments: the build folder and the source folder.
set -uo pipefail

build=${1:?usage: home_screenshot.sh BUILD_DIR SOURCE_DIR}
source_dir=${2:?usage: home_screenshot.sh BUILD_DIR SOURCE_DIR}
game="$build/tapfall"

if [ ! -x "$game" ]; then
  echo "home_screenshot: skipped: $game was not built (configure with -DTAPFALL_SDL=ON)"
  exit 0
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "home_screenshot: skipped: xvfb-run is not installed"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "home_screenshot: FAIL: $*"
  failures=$((failures + 1))
}

# "WIDTH HEIGHT COLOURS" of an 8-bit RGB or RGBA PNG; colours are counted on a
# coarse grid (every third pixel of every third row), which is plenty to tell
# a drawn screen from an empty one.
png_colours() {
  perl -MCompress::Zlib -e '
    open(my $fh, "<:raw", $ARGV[0]) or die "cannot open $ARGV[0]: $!\n";
    my $png = do { local $/; <$fh> };
    die "not a PNG file\n" unless substr($png, 0, 8) eq "\x89PNG\r\n\x1a\n";
    my ($at, $data, $width, $height, $bits, $kind) = (8, "");
    while ($at + 8 <= length $png) {
      my ($size, $type) = unpack "N a4", substr($png, $at, 8);
      my $chunk = substr($png, $at + 8, $size);
      ($width, $height, $bits, $kind) = unpack "N N C C", $chunk if $type eq "IHDR";
      $data .= $chunk if $type eq "IDAT";
      $at += $size + 12;
    }
    die "only 8-bit RGB or RGBA is read here\n" unless defined $kind && $bits == 8 && ($kind == 2 || $kind == 6);
    my $step = $kind == 6 ? 4 : 3;
    my $pixels = uncompress($data);
    die "the image data does not unpack\n" unless defined $pixels;
    my $line = $width * $step;
    my @above = (0) x $line;
    my %seen;
    for my $y (0 .. $height - 1) {
      my $filter = ord substr($pixels, $y * ($line + 1), 1);
      my @row = unpack "C*", substr($pixels, $y * ($line + 1) + 1, $line);
      for my $i (0 .. $line - 1) {
        my $left = $i >= $step ? $row[$i - $step] : 0;
        my $up = $above[$i];
        my $corner = $i >= $step ? $above[$i - $step] : 0;
        my $guess = 0;
        if ($filter == 1) { $guess = $left }
        elsif ($filter == 2) { $guess = $up }
        elsif ($filter == 3) { $guess = int(($left + $up) / 2) }
        elsif ($filter == 4) {
          my $p = $left + $up - $corner;
          my ($dl, $du, $dc) = (abs($p - $left), abs($p - $up), abs($p - $corner));
          $guess = $dl <= $du && $dl <= $dc ? $left : $du <= $dc ? $up : $corner;
        }
        $row[$i] = ($row[$i] + $guess) % 256;
      }
      if ($y % 3 == 0) {
        for (my $x = 0; $x < $width; $x += 3) { $seen{join ":", @row[$x * $step .. $x * $step + 2]}++ }
      }
      @above = @row;
    }
    printf "%d %d %d\n", $width, $height, scalar keys %seen;
  ' "$1"
}

run_game() {  # name, data folder, arguments...
  local name=$1 data=$2
  shift 2
  timeout 120 xvfb-run -a "$game" --data-dir "$data" "$@" >"$work/$name.out" 2>"$work/$name.err"
}

# --- the home screen ----------------------------------------------------------
shot="$work/home.png"
run_game home "$work/data" --seed 11 --screenshot "$shot" --frames 90
rc=$?
if [ $rc -ne 0 ]; then
  fail "tapfall exited with $rc"
  sed 's/^/    /' "$work/home.err"
elif [ ! -s "$shot" ]; then
  fail "no screenshot was written to $shot"
elif ! stats=$(png_colours "$shot" 2>&1); then
  fail "the screenshot is not a readable PNG: $stats"
else
  read -r w h colours <<<"$stats"
  [ "$w $h" = "540 960" ] || fail "the frame is ${w}x$h, expected the default 540x960 window"
  # A picture background, a many-coloured title and candy buttons: far more
  # than a flat fill or a few panels would give.
  [ "$colours" -ge 1500 ] || fail "the home screen has only $colours colours"
  echo "home_screenshot: ${w}x$h home screen with $colours colours"
fi
grep -q "analytics: app_open" "$work/home.err" || fail "the app-open event was not logged"
[ -s "$work/data/progress.db" ] || fail "no progress file was made in the data folder"
[ -s "$work/data/tapfall.log" ] || fail "no log file was made in the data folder"

# --- a damaged progress file is kept aside, and the game still starts ----------
mkdir -p "$work/broken"
printf 'this is not a progress file\n' >"$work/broken/progress.db"
run_game broken "$work/broken" --frames 5
rc=$?
[ $rc -eq 0 ] || fail "with a damaged progress file tapfall exited with $rc"
aside=$(find "$work/broken" -name 'progress.db.corrupt-*' | head -1)
if [ -z "$aside" ]; then
  fail "the damaged progress file was not moved aside"
elif ! grep -q "this is not a progress file" "$aside"; then
  fail "the damaged progress file lost its content when it was moved aside"
fi

# --- a level file that cannot be read ------------------------------------------
bad="$source_dir/tests/fixtures/level/truncated.json"
if [ -f "$bad" ]; then
  run_game badlevel "$work/data" --level-file "$bad" --frames 5
  rc=$?
  [ $rc -ne 0 ] || fail "a broken level file did not stop the game"
  grep -q "truncated.json" "$work/badlevel.err" || fail "the message does not name the broken level file: $(head -c 300 "$work/badlevel.err")"
fi

if [ $failures -ne 0 ]; then
  echo "home_screenshot: $failures check(s) failed"
  exit 1
fi
echo "home_screenshot: all checks passed"
