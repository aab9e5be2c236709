# What every end-to-end script starts with: a clean work folder and one way to fail.
#   . "$(dirname "$0")/e2e-lib.sh"

fail() {
  echo "FAIL: $*"
  exit 1
}

# fresh_dir DIR: DIR empty, whatever a run before left in it.
fresh_dir() {
  rm -rf "$1"
  mkdir -p "$1"
}
