#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# but only those that are missing.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config git python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libavcodec-dev libavutil-dev libswscale-dev
  libgtk-3-dev libpango1.0-dev libcairo2-dev libwebkit2gtk-4.1-dev
  libsdl2-dev libssl-dev
  # renders the skin's SVG pictures into its bitmaps
  librsvg2-bin
  clang libclang-rt-14-dev
  tzdata
  # fonts the program draws its texts with: Latin (Liberation), Cyrillic and
  # Arabic with joining (DejaVu), Chinese, Japanese kana and Hangul (WenQuanYi)
  fonts-liberation fonts-dejavu-core fonts-wqy-microhei
  # tools the tests compare against
  ffmpeg sox libsox-fmt-all dosfstools mtools gdal-bin
  libimage-exiftool-perl exiv2 libjpeg-turbo-progs
  xvfb xdotool x11-apps imagemagick
  # a private bus and the stand-in of the desktop's disk service
  dbus-daemon python3-gi
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
