#!/usr/bin/env bash
# scripts/start on a first start without a display: it names the example
# library as the song folder, says that the program runs on an invisible
# display and how to stop it, and leaves an existing settings file alone.
# A stand-in program prints its settings file instead of opening a window.
set -euo pipefail

root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
cat > "$work/bin/melvo-studio" <<'PROGRAM'
#!/usr/bin/env bash
echo "program started on display ${DISPLAY:-none}"
cat "$(dirname "$0")/melvos.ini"
PROGRAM
chmod +x "$work/bin/melvo-studio"

fail() { echo "FAILED: $*" >&2; exit 1; }

output=$(env -u DISPLAY -u WAYLAND_DISPLAY MELVO_BUILD_DIR="$work" "$root/scripts/start")
echo "$output"
[ "$(cat "$work/bin/melvos.ini")" = "$(printf '[Folders]\r\nLastSongFolder=%s/examples/songs/\r' "$root")" ] ||
  fail "the first start does not name the example library"
grep -q "invisible virtual display" <<<"$output" || fail "no word about the invisible display"
grep -q "Ctrl+C" <<<"$output" || fail "no word about how to stop it"
grep -q "program started on display :" <<<"$output" || fail "the program did not run on a virtual display"

printf '[Folders]\r\nLastSongFolder=/music/\r\n' > "$work/bin/melvos.ini"
output=$(env -u DISPLAY -u WAYLAND_DISPLAY MELVO_BUILD_DIR="$work" "$root/scripts/start")
grep -q "LastSongFolder=/music/" <<<"$output" || fail "an existing settings file was changed"
echo "passed"
