#!/usr/bin/env bash
# Installs the Debian packages that building and testing need. Idempotent: when everything is
# present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build
  clang libclang-rt-14-dev          # sanitizer and libFuzzer builds
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev                        # the zip packer
  pkg-config libcairo2-dev libpango1.0-dev libpng-dev libgdk-pixbuf-2.0-dev  # drawing, text, images
  libjpeg-dev                       # progressive JPEG fixtures of the image tests
  librsvg2-bin                      # rsvg-convert: the tool-bar, skin and graph art from their SVG sources
  fonts-liberation2 fonts-noto-cjk  # the pinned fonts (resources/fonts/fonts.conf)
  poppler-utils python3-pil imagemagick  # judges of printed PDFs, written PNGs, golden images
  qpdf                              # the structure check of printed PDFs
  libcups2-dev                      # the printer list and the queues' jobs
  cups-daemon cups-client           # a private scheduler and lpstat judging jobs sent to a queue
  libicu-dev                        # locale-aware case mapping
  libcrypt-dev                      # the settings password's salted hash
  systemd util-linux                # the print service's unit (systemd-analyze verify), setpriv in its tests
  python3 unzip coreutils tzdata    # independent judges of our output in tests (tzdata: zoneinfo)
  python3-xlrd python3-olefile python3-openpyxl  # readers of the .xls and .xlsx we write
  libreoffice-calc libxml2-utils    # a spreadsheet program and an XML checker as judges
  locales                           # locale sources: a decimal-comma locale for tests
  faketime libfaketime              # the screen tests' second run on another date
  pkg-config libxlsxwriter-dev      # the .xlsx peer of the export benchmark
  openssl                           # judge of the Kerberos client's ciphers and DER messages
  krb5-kdc krb5-admin-server krb5-user  # a real KDC judging the Kerberos client (packaged daemons unused)
  libssl-dev                        # OpenSSL's PBKDF2 as the peer of the Kerberos benchmark
  libgtk-3-dev                      # the desktop backend (Cairo and GLib come with it)
  xvfb x11-apps x11-utils xdotool xclip imagemagick  # its tests: display, xwd, xprop, input, clipboard, crops
  locales                           # the locale the backend's tests set (made below)
  libsystemd-dev python3-dbusmock dbus-daemon  # service control over systemd's and polkit's D-Bus interfaces; mocks in tests
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -q
  $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
fi

# The German locale that the desktop tests set in the environment (the process must stay "C").
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "making the de_DE.UTF-8 locale"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
