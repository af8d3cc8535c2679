#!/usr/bin/env bash
# The game in a browser: installs what the web build needs and is missing, builds the web
# libraries once (tools/web-libs.sh, cached outside the source tree), builds the game through
# the `web` preset into build/web/site/ (a static folder any web host can serve) and serves it
# on 127.0.0.1 with its address printed.
#
#   tools/web.sh                  build, then serve on http://127.0.0.1:8080/ until Ctrl-C
#   tools/web.sh --port N         serve on another port
#   tools/web.sh --build-only     build and stop (CI, the browser tests)
#   tools/web.sh --test           build, then run the browser tests (tests/web) in chromium
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
port=8080
mode=serve
while [ $# -gt 0 ]; do
  case "$1" in
    --port)
      [ $# -ge 2 ] || { echo "tools/web.sh: --port needs a number" >&2; exit 2; }
      port="$2"
      shift 2
      ;;
    --build-only) mode=build; shift ;;
    --test) mode=test; shift ;;
    -h | --help)
      sed -n '2,11p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "tools/web.sh: unknown option '$1' (see --help)" >&2
      exit 2
      ;;
  esac
done
case "$port" in '' | *[!0-9]*) echo "tools/web.sh: --port needs a number, got '$port'" >&2; exit 2 ;; esac

say() { echo "web: $*" >&2; }

# Debian's packages: the compiler, tcl for SQLite's single-file source, dpkg-dev to unpack the
# libraries' sources, the header-only libraries and the font the page ships, chromium for tests.
packages=(emscripten tcl dpkg-dev cmake make python3
  nlohmann-json3-dev libglm-dev libspdlog-dev libfmt-dev libcli11-dev libtweeny-dev libstb-dev
  fonts-dejavu-core)
[ "$mode" = test ] && packages+=(chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The tests need node and npm; a node of the machine's own (not Debian's) does as well.
[ "$mode" = test ] && ! command -v npm >/dev/null && missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
start=$SECONDS
KK_WEB_LIBS="$(tools/web-libs.sh)"
export KK_WEB_LIBS
say "web libraries: $KK_WEB_LIBS ($((SECONDS - start)) s)"

start=$SECONDS
cmake --preset web >build-web-configure.log 2>&1 || {
  cat build-web-configure.log >&2
  rm -f build-web-configure.log
  exit 1
}
rm -f build-web-configure.log
cmake --build --preset web -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
site="$PWD/build/web/site"
say "site built in $((SECONDS - start)) s: $site"

if [ "$mode" = build ]; then
  exit 0
fi
if [ "$mode" = test ]; then
  { [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund; } && KK_WEB_SITE="$site" npm test
  exit $?
fi
say "serving $site"
echo "Open http://127.0.0.1:$port/ (Ctrl-C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
