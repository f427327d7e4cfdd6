#!/bin/bash
# Follows the README's walk through the print service ("The print service") step by step, with
# the same commands, and checks that each step ends as the README says and the walk where it
# says it ends: the foreground start that names the missing settings file and exits with 1.
#
# Usage: readme_walk.sh BUILD_FOLDER CMAKE   (the build folder and the cmake that made it)
#
# Two things differ from a person's walk, so that the walk never changes the machine it runs on:
# the install goes to a temporary prefix in place of /usr/local, and of the service's install
# only the dry run (-i -n) is run, not the real one nor systemctl. The commands run from the top
# of a stand-in checkout whose build folder is the real one. When the walk runs as root, the
# try-out (which the README has a user do as themselves) runs as nobody, with a HOME of its own
# and copies of what the sanitizers read.
set -u

build=$1
cmake_program=$2
cmake() { "$cmake_program" "$@"; }
failures=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then
    echo "ok: $1"
  else
    echo "FAILED: $1"
    failures=$((failures + 1))
  fi
}

walk=$(mktemp -d /tmp/readme_walk_XXXXXX)
trap 'rm -rf "$walk"' EXIT
chmod 0755 "$walk"
# The walk's checkout: the README's commands run from its top, where the build folder is.
mkdir -p "$walk/checkout"
ln -s "$(cd "$build" && pwd)" "$walk/checkout/build"
cd "$walk/checkout" || exit 1
prefix=$walk/usr/local  # in place of /usr/local

# --- Install it (as root in the README; here only what changes nothing) ---
cmake --install build --prefix "$prefix" --component printservice >/dev/null
check "the install puts the runner beside the service" test -x "$prefix/lib/ostrevan/OstZezaDurar"
check "the install links the service from bin" test -x "$prefix/bin/OstPrintService"
dry=$("$prefix/lib/ostrevan/OstPrintService" -i -n)
dry_code=$?
check "-i -n exits with 0" test "$dry_code" = 0
check "-i -n ends with 'Service would be installed.'" test "$(tail -n 1 <<<"$dry")" = "Service would be installed."
check "-i -n names the unit it would write" grep -q "/etc/systemd/system/OstPrintService.service" <<<"$dry"
check "-i -n names the installed program" grep -qF "ExecStart=\"$prefix/lib/ostrevan/OstPrintService\"" <<<"$dry"

# --- Try it in the foreground, as your own user ---
export HOME=$walk/home
mkdir -p "$HOME"
run_as_user() { "$@"; }
if [ "$(id -u)" = 0 ]; then
  # nobody must reach the program and what the sanitizers read.
  for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    value=${!name-}
    [ -n "$value" ] || continue
    rewritten=
    IFS=: read -ra parts <<<"$value"
    for part in "${parts[@]}"; do
      if [ "${part#suppressions=}" != "$part" ]; then
        cp "${part#suppressions=}" "$walk/$name.supp"
        part=suppressions=$walk/$name.supp
      fi
      rewritten=${rewritten:+$rewritten:}$part
    done
    export "$name=$rewritten"
  done
  chown -hR 65534:65534 "$walk"  # the link to the build folder itself, never the folder
  run_as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }
fi

export OSTREVAN_ROOT="$HOME/ostrevan-try"
cmake --install build --prefix "$OSTREVAN_ROOT" --component printservice >/dev/null
[ "$(id -u)" = 0 ] && chown -R 65534:65534 "$OSTREVAN_ROOT"
run_as_user "$OSTREVAN_ROOT/bin/OstPrintService" -f 2>"$walk/stderr"
start_code=$?
said=$(cat "$walk/stderr")
shared=$OSTREVAN_ROOT/common/Tarvesko/Ostrevan
check "-f without settings exits with 1" test "$start_code" = 1
for folder in "" /Config /Temp /Log; do
  check "-f made $shared$folder" test -d "$shared$folder"
done
check "-f names the missing settings file" test "$(head -n 1 <<<"$said")" = \
  "OstPrintService did not start: The settings file $shared/Config/~default.vop does not exist: the viewer's automatic print settings write it."
check "-f ends with 'Initializing Failed.'" test "$(tail -n 1 <<<"$said")" = "Initializing Failed."
log=$(iconv -f UTF-16 -t UTF-8 "$OSTREVAN_ROOT"/common/Tarvesko/Ostrevan/Log/OstPrintService-*.log)
check "the log holds the reason" grep -q "does not exist: the viewer's automatic print settings write it." <<<"$log"
check "the log ends with 'Initializing Failed.'" grep -q "Initializing Failed." <<<"$(tail -n 1 <<<"$log")"

# --- As root, -f refuses and says how to try it ---
if [ "$(id -u)" = 0 ]; then
  refused=$("$OSTREVAN_ROOT/bin/OstPrintService" -f 2>&1)
  root_code=$?
  check "-f as root exits with 1" test "$root_code" = 1
  check "-f as root says to run it as the service's user" grep -q "run -f as the service's user" <<<"$refused"
fi

if [ "$failures" = 0 ]; then
  echo "The README's walk ends where it says: without settings the start ends with its reason."
  exit 0
fi
echo "$failures step(s) of the README's walk did not end as it says"
exit 1
