#!/usr/bin/env bash
# Fails, naming the files, when clang-format (with the tree's .clang-format) would change a
# C++ file of the tree.
set -euo pipefail
cd "$(dirname "$0")/../.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files -z '*.h' '*.cpp'; }
else
  list() { find apps bench engine fuzz game tests tools \( -name '*.h' -o -name '*.cpp' \) -print0; }
fi
count=$(list | tr -cd '\0' | wc -c)
# clang-format reports each place it would change as "file:line:col: error: ...".
report=$(list | xargs -0 -P "$(nproc 2>/dev/null || echo 2)" -n 25 clang-format --dry-run --Werror 2>&1 >/dev/null |
  grep -oE '^[^:]+:[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u || true)
if [ -n "${report}" ]; then
  echo "clang-format would change these files (run clang-format -i on them):" >&2
  sed 's/^/  /' <<<"${report}" >&2
  exit 1
fi
echo "== format: ${count} files as clang-format writes them"
