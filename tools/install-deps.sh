#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: packages already installed are skipped, so a second run does nothing.
set -euo pipefail

packages=(
  # Toolchain and build
  cmake ninja-build g++ clang libclang-rt-14-dev ccache pkg-config git
  # Tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick gettext libx11-dev libxext-dev libxcomposite-dev
  # The window tests of what a window manager does to a window start one
  openbox
  # The installed application's tests validate its desktop entry and metainfo;
  # tools/package.sh reckons the package's dependencies
  desktop-file-utils appstream dpkg-dev
  # The side-by-side sprite benchmark runs SDL2's testsprite2
  libsdl2-tests
  # Engine: windowing and GPU
  libglfw3-dev libxrandr-dev libepoxy-dev libgl1-mesa-dri libgl-dev mesa-utils
  glslang-dev spirv-cross libspirv-cross-c-shared-dev
  # Engine: images, compression, files
  libpng-dev libjpeg62-turbo-dev libwebp-dev zlib1g-dev libminizip-dev
  libtinyxml2-dev libxxhash-dev libpolyclipping-dev libcgal-dev
  # Engine: text, audio, network
  libfreetype-dev libfontconfig1-dev libpango1.0-dev libcairo2-dev fonts-mplus fonts-dejavu-core libopenal-dev libcurl4-openssl-dev ca-certificates openssl
  libavformat-dev libavcodec-dev libswresample-dev libswscale-dev libavutil-dev ffmpeg
  # Platform: barcode scanning
  libzbar-dev
  # Engine: physics
  libchipmunk-dev
  # Application
  libssl-dev libsystemd-dev libicu-dev picojson-dev liburiparser-dev libsqlite3-dev libimagequant-dev
  # Application at run time: the save panel
  zenity
  # Sound: the synthesizer's instruments
  libstk-dev
  # Platform: protected credential storage (Secret Service, and a keyring for its tests)
  libsecret-1-dev gnome-keyring dbus dbus-x11 libsecret-tools
  # Resource tools: the sprite sheets are drawn with cairo and packed with Pillow,
  # icons come from the Material Icons font
  python3-cairo python3-pil python3-fonttools fonts-material-design-icons-iconfont
  # Application: QR code images
  libqrcodegen-dev
  # Tests: our stand-in for the API servers
  libcpp-httplib-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
