#!/usr/bin/env bash
# Traces the airlines' tail symbols (90 px pictures) to vector pictures, one path per colour, so
# that the question pictures stay sharp when drawn far larger than their sources. Each tail's
# settings come from tails.tsv beside this script: its code, the collection's folder it is read
# from (flightaware_logos, radarbox_logos), its colours (how many, or a list: #RRGGBB,#RRGGBB),
# a crop of the source (WxH+X+Y, or -), a treatment (or -) and, when it is not radarbox_banners,
# the folder of the banner ("-": none; "whole": the row traces the whole symbol, name and all,
# into OUT_DIR/wholes/<code>.svg as the answer picture, where the banner is too small). Treatments:
#   mend=holes|COLOUR           covers letters with the tail's own colours: each pixel of the
#                               letters (the holes cut out of the tail, or the pixels of COLOUR)
#                               takes the colour of the nearest pixel around them
#   clear=COLOUR                takes the pixels of one colour away (a light halo round the shapes)
#   erase=WxH+X+Y               takes a box of the (cropped) source away, such as a seal of
#                               characters set apart from the symbol
# It writes OUT_DIR/tails/<code>.svg, and copies the airline's banner with its name (the answer
# picture's source) to OUT_DIR/banners/<code>.png, at most 512 px wide. A row whose folder is "-"
# traces nothing and only copies the banner (a level that asks with a part of its banner, or
# answers with the banner of a company's own airline).
# Needs ImageMagick and potrace. Rerun after changing tails.tsv:
#   tools/tails/trace.sh AIRLINE_LOGOS_DIR packs/brands/sources/airline-logos [CODE...]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { echo "usage: $0 AIRLINE_LOGOS_DIR OUT_DIR [CODE...]" >&2; exit 2; }
src_dir=$1
out_dir=$2
shift 2
for tool in convert potrace; do
  command -v "$tool" >/dev/null || { echo "$0: needs $tool" >&2; exit 1; }
done
mkdir -p "$out_dir/tails" "$out_dir/banners"
[ -n "$(awk -F'\t' '$6 == "whole"' "$here/tails.tsv")" ] && mkdir -p "$out_dir/wholes"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT


# Paints the letters of $t/src.png (its holes, or its pixels of one of the main colours) with the
# colour of the nearest other pixel of the tail, and takes that colour out of the palette.
mend_letters() {
  local t=$1 letters=$2
  convert "$t/src.png" -alpha off +dither -remap "$t/palette.png" "$t/q.png"
  convert "$t/src.png" -alpha extract -threshold 50% "$t/solid.png"
  convert "$t/solid.png" -fill gray50 -draw 'color 0,0 floodfill' -fill white -opaque black \
    -fill black -opaque gray50 "$t/inside.png"
  convert "$t/inside.png" "$t/solid.png" -compose difference -composite "$t/letters.png"
  if [ "$letters" != holes ]; then
    convert "$t/q.png" +transparent "$letters" -alpha extract "$t/ink.png"
    convert "$t/ink.png" "$t/solid.png" -compose darken -composite "$t/ink.png"
    convert "$t/letters.png" "$t/ink.png" -compose lighten -composite "$t/letters.png"
    grep -vix "$letters" "$t/palette" >"$t/palette.kept" && mv "$t/palette.kept" "$t/palette"
  fi
  # The letters' soft rim counts as letter too, so it seeds no colour into them.
  convert "$t/letters.png" -morphology Dilate Square:1 "$t/inside.png" -compose darken -composite \
    "$t/letters.png"
  # Every pixel of the tail that is not a letter is a seed; each letter pixel takes its nearest.
  convert "$t/q.png" \( "$t/solid.png" "$t/letters.png" -compose minus_src -composite \) \
    -alpha off -compose copy_opacity -composite -depth 8 txt:- |
    awk -F'[(),: ]+' 'NR > 1 && $6 >= 128 { printf "%s,%s %s\n", $1, $2, substr($7, 1, 7) }' \
      >"$t/seeds.txt"
  convert "$t/q.png" -sparse-color Voronoi "$(tr '\n' ' ' <"$t/seeds.txt")" "$t/nearest.png"
  # The letters take the nearest colours; the tail keeps its own soft edge, its holes filled.
  convert "$t/inside.png" "$t/solid.png" -compose difference -composite \
    \( "$t/src.png" -alpha extract \) -compose lighten -composite "$t/opacity.png"
  convert "$t/src.png" -alpha off "$t/nearest.png" "$t/letters.png" -composite \
    "$t/opacity.png" -compose copy_opacity -composite PNG32:"$t/src.png"
}

trace_one() {
  local code=$1 folder=$2 colours=$3 crop=$4 treatment=$5 banners=${6:-radarbox_banners}
  local out=tails
  [ "$banners" = whole ] && out=wholes
  local src="$src_dir/$folder/$code.png" t="$work/$code-$out"
  [ -f "$src" ] || { echo "$0: no tail symbol for $code" >&2; return 1; }
  mkdir -p "$t"

  local cropping=()
  [ "$crop" != "-" ] && cropping=(-crop "$crop" +repage)
  # Cut to the opaque part (an opaque tile stays whole), with a little room around it.
  convert "$src" -alpha set "${cropping[@]}" +repage PNG32:"$t/cut.png"
  if [[ "$treatment" == erase=* ]]; then
    local ew eh ex ey
    IFS='x+' read -r ew eh ex ey <<<"${treatment#erase=}"
    convert "$t/cut.png" \( +clone -alpha extract -fill black \
      -draw "rectangle $ex,$ey $((ex + ew - 1)),$((ey + eh - 1))" \) \
      -alpha off -compose copy_opacity -composite PNG32:"$t/cut.png"
  fi
  local box
  box=$(convert "$t/cut.png" -alpha extract -threshold 50% -bordercolor black -border 1 -trim \
    -format '%wx%h+%[fx:page.x-1]+%[fx:page.y-1]' info:)
  convert "$t/cut.png" -crop "$box" +repage -bordercolor none -border 2 PNG32:"$t/src.png"

  # The tail's main colours, most used first: the given ones, or its opaque pixels quantised.
  if [[ "$colours" == \#* ]]; then
    tr , '\n' <<<"$colours" >"$t/palette"
  else
    convert "$t/src.png" -depth 8 txt:- |
      awk -F'[(),]+' 'NR > 1 && $6 >= 128 { px[n++] = $3 " " $4 " " $5 }
        END { print "P3\n" n " 1\n255"; for (i = 0; i < n; i++) print px[i] }' >"$t/opaque.ppm"
    convert "$t/opaque.ppm" +dither -colors "$colours" -depth 8 -format '%c' histogram:info:- |
      sort -rn | sed -E 's/.*(#[0-9A-F]{6}).*/\1/' >"$t/palette"
  fi
  local palette_args=() c
  while read -r c; do palette_args+=(xc:"$c"); done <"$t/palette"
  convert "${palette_args[@]}" +append "$t/palette.png"
  if [[ "$treatment" == mend=* ]]; then
    mend_letters "$t" "${treatment#mend=}"
    palette_args=()
    while read -r c; do palette_args+=(xc:"$c"); done <"$t/palette"
    convert "${palette_args[@]}" +append "$t/palette.png"
  fi

  # Drawn large, each pixel takes the nearest main colour; the silhouette is the alpha above half.
  local w h scale
  read -r w h < <(identify -format '%w %h\n' "$t/src.png")
  # A 90 px tail is traced 8 times as large; a large picture as it is.
  scale=8
  [ "$w" -gt 180 ] && scale=1
  convert "$t/src.png" -filter Catrom -resize "$((w * scale))x$((h * scale))" "$t/up.png"
  convert "$t/up.png" -alpha off +dither -remap "$t/palette.png" "$t/rgb.png"
  convert "$t/up.png" -alpha extract -threshold 50% "$t/alpha.png"

  case "$treatment" in
  clear=*)
    local halo=${treatment#clear=}
    convert "$t/rgb.png" +transparent "$halo" -alpha extract -negate "$t/keep.png"
    convert "$t/alpha.png" "$t/keep.png" -compose darken -composite "$t/alpha.png"
    grep -vix "$halo" "$t/palette" >"$t/palette.kept" && mv "$t/palette.kept" "$t/palette"
    ;;
  mend=*)
    # Smooths the seams the nearest colours leave where the letters were.
    convert "$t/rgb.png" -statistic median "$((3 * scale))x$((3 * scale))" "$t/rgb.png"
    ;;
  - | erase=*) ;;
  *) echo "$0: $code: unknown treatment $treatment" >&2; return 1 ;;
  esac

  # One layer a colour, the most used at the bottom; each layer also covers the area of the
  # layers above it, so no seam shows between colours.
  mapfile -t cols <"$t/palette"
  local n=${#cols[@]} i
  convert -size "$((w * scale))x$((h * scale))" xc:black "$t/cum.png"
  for ((i = n - 1; i >= 0; i--)); do
    convert "$t/rgb.png" +transparent "${cols[$i]}" -alpha extract "$t/m.png"
    convert "$t/cum.png" "$t/m.png" -compose lighten -composite "$t/cum.png"
    convert "$t/cum.png" "$t/alpha.png" -compose darken -composite -negate "$t/layer$i.pbm"
    potrace "$t/layer$i.pbm" -s --flat -t 40 -a 1.0 -O 0.4 -C "${cols[$i]}" -o "$t/layer$i.svg"
  done

  {
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' \
      "$((w * scale))" "$((h * scale))" "$((w * scale))" "$((h * scale))"
    for ((i = 0; i < n; i++)); do
      sed -n '/<g /,/<\/g>/p' "$t/layer$i.svg"
    done
    printf '</svg>\n'
  } >"$out_dir/$out/$code.svg"
  if [ "$banners" = - ] || [ "$banners" = whole ]; then
    echo "$code ($out): ${cols[*]}"
    return 0
  fi

  copy_banner "$code" "$banners"
  echo "$code: ${cols[*]}"
}

copy_banner() {
  local code=$1 banners=$2
  local banner="$src_dir/$banners/$code.png"
  [ -f "$banner" ] || { echo "$0: no banner for $code" >&2; return 1; }
  if [ "$(identify -format '%w' "$banner")" -gt 512 ]; then
    convert "$banner" -resize '512x>' -strip -define png:exclude-chunks=date,time \
      "$out_dir/banners/$code.png"
  else
    cp "$banner" "$out_dir/banners/$code.png"
  fi
}

while IFS=$'\t' read -r code folder colours crop treatment banners _; do
  [[ -z "$code" || "$code" == \#* ]] && continue
  if [ $# -gt 0 ]; then
    [[ " $* " == *" $code "* ]] || continue
  fi
  if [ "$folder" = - ]; then
    copy_banner "$code" "${banners:-radarbox_banners}"
    echo "$code (banner)"
  else
    trace_one "$code" "$folder" "$colours" "$crop" "$treatment" "$banners"
  fi
done <"$here/tails.tsv"
