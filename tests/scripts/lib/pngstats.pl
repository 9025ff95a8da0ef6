#!/usr/bin/perl
# Reads an 8-bit RGB or RGBA PNG and prints "WIDTH HEIGHT DISTINCT_COLOURS HUES"
# for the whole picture or for a crop given as fractions of its size
# (left top right bottom, measured from the top-left corner). HUES counts the
# twelve 30-degree hue buckets that hold at least 0.5 % of the strongly
# coloured pixels: a board of candies shows several, a flat fill none.
use strict;
use warnings;
use Compress::Zlib;

my ($file, @crop) = @ARGV;
die "usage: pngstats.pl FILE.png [LEFT TOP RIGHT BOTTOM]\n" unless defined $file;
@crop = (0, 0, 1, 1) unless @crop == 4;

open(my $f, "<:raw", $file) or die "cannot open $file\n";
local $/;
my $d = <$f>;
substr($d, 0, 8) eq "\x89PNG\r\n\x1a\n" or die "$file: not a PNG file\n";
my ($pos, $idat, $w, $h, $depth, $type) = (8, "");
while ($pos < length $d) {
    my ($len, $kind) = unpack("N a4", substr($d, $pos, 8));
    my $body = substr($d, $pos + 8, $len);
    ($w, $h, $depth, $type) = unpack("N N C C", $body) if $kind eq "IHDR";
    $idat .= $body if $kind eq "IDAT";
    $pos += 12 + $len;
}
die "$file: unsupported PNG (depth $depth, colour type $type)\n" unless $depth == 8 && ($type == 2 || $type == 6);
my $bpp = $type == 6 ? 4 : 3;
my $raw = uncompress($idat) // die "$file: broken image data\n";
my $stride = $w * $bpp;
my @prev = (0) x $stride;
my ($x0, $y0, $x1, $y1) = (int($crop[0] * $w), int($crop[1] * $h), int($crop[2] * $w), int($crop[3] * $h));
my (%colours, @hues);
my $strong = 0;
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
    if ($y >= $y0 && $y < $y1) {
        # Every second pixel is plenty to tell a picture from a flat fill.
        for (my $x = $x0; $x < $x1; $x += 2) {
            my ($r, $g, $bl) = @cur[$x * $bpp .. $x * $bpp + 2];
            $colours{"$r,$g,$bl"} = 1;
            my ($max, $min) = ((sort { $b <=> $a } $r, $g, $bl)[0], (sort { $a <=> $b } $r, $g, $bl)[0]);
            next if $max < 80 || ($max - $min) < 0.5 * $max;
            my $delta = $max - $min;
            my $hue = $max == $r ? 60 * (($g - $bl) / $delta)
                    : $max == $g ? 60 * (($bl - $r) / $delta + 2)
                    :              60 * (($r - $g) / $delta + 4);
            $hue += 360 if $hue < 0;
            $hues[int($hue / 30) % 12]++;
            $strong++;
        }
    }
    @prev = @cur;
}
my $buckets = 0;
for my $n (@hues) { $buckets++ if defined $n && $strong && $n >= 0.005 * $strong }
print "$w $h ", scalar(keys %colours), " $buckets\n";
