#!/usr/bin/env bash
# Installs every Debian package the build, the application and the tests need.
# Idempotent: packages already present are skipped, so a warm machine pays only the dpkg query.
set -euo pipefail

packages=(
  cmake ninja-build g++ lld ccache pkg-config git clang libclang-rt-14-dev
  qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-dialogs qml6-module-qtquick-templates
  qml6-module-qtquick-shapes qml6-module-qttest qml6-module-qt-labs-folderlistmodel
  qt6-speech-dev qt6-speech-flite-plugin qt6-connectivity-dev
  qcoro-qt6-dev libsqlite3-dev sqlite3 nlohmann-json3-dev
  fonts-material-design-icons-iconfont fonts-liberation2 fonts-urw-base35 fonts-noto-color-emoji
  libgtest-dev libgmock-dev libbenchmark-dev
  libpoppler-qt6-dev poppler-utils
  xvfb xauth iproute2 util-linux dbus libxtst-dev
  # the run-app script's test (tests/app/test_run_app.py)
  python3
  # a picture of a virtual display (scripts/screenshot.sh) and the installed desktop entry's check
  x11-apps netpbm desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages (run as root to install): ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi
