#!/usr/bin/env bash
# The generated bash completion of ovantic-response as bash runs it: sourced into a shell
# without start-up files, its function called with the words bash hands it for a command
# line, and its replies compared with what the line should offer.
#
#   tests/completions_test.sh BASH_COMPLETION_SCRIPT
set -uo pipefail
script=$(realpath -- "$1") || exit 1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Files for the completion of file names, one of them with a space in its name.
touch "$dir/closed.svg" "$dir/driver.toml" "$dir/my box.svg"
mkdir "$dir/drivers"

# replies CWORD WORD...: the replies for the command line of the words, word CWORD (from 0)
# under the cursor: sorted, each quoted as bash quotes it, separated by spaces; "(failed)"
# when the script or its function failed, so that no expected reply, not even none, matches.
replies() {
  local out
  out=$(cd "$dir" && bash --norc --noprofile -c '
    source "$1" || exit 1
    COMP_CWORD=$2
    shift 2
    COMP_WORDS=("$@")
    _ovantic_response || exit 1
    printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | while IFS= read -r r; do
      if [ -n "$r" ]; then printf "%q " "$r"; fi
    done' bash "$script" "$@") || out="(failed) "
  printf '%s' "${out% }"
}

passed=0 failed=0
# check_at CWORD EXPECTED WORD...: the words of a command line, as bash splits it ("=" a word
# of its own), word CWORD under the cursor; EXPECTED the replies as `replies` writes them.
check_at() {
  local cword=$1 expected=$2
  shift 2
  local got
  got=$(replies "$cword" "$@")
  if [ "$got" = "$expected" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED: %s, cursor on word %s\n  expected: %s\n  got:      %s\n' \
      "$(printf '[%s]' "$@")" "$cword" "$expected" "$got"
  fi
}

# check EXPECTED WORD...: as check_at, with the cursor on the last word.
check() {
  local expected=$1
  shift
  check_at $(($# - 1)) "$expected" "$@"
}

p=ovantic-response
# The subcommand, or the options taken before one.
check 'closed vented' $p ''
check 'vented' $p v
check '--help --version' $p -
check '' $p open --
# The options of each subcommand and no other's.
check '--f3 --fb --format --from --fs' $p vented --f
check '--filled --format --from --fs' $p closed --f
check '' $p vented --fil
check '--height --help' $p closed --h
# Each once, unless it takes a list; given before or after the cursor, or as --name=value.
check '--qes --qms --qtc' $p closed --qts 1 --qtc 1 --q
check '--vas --vb --vent-wall' $p closed --vb=1 --v
check '--qes --qms --qtc' $p closed --qts = 1 --q
check '' $p closed --filled --fi
check_at 2 '--f3 --fb --format --from' $p vented --f --fs 30
# A value: the choices, in each form bash hands over; file names; nothing for a number.
check 'csv json text' $p closed --format ''
check 'json' $p vented --format j
check 'csv json text' $p closed --format =
check 'json' $p closed --format = j
check '--format=csv' $p closed --format=c
check 'closed.svg driver.toml drivers my\ box.svg' $p closed --svg ''
check 'driver.toml drivers' $p vented --svg = d
check 'my\ box.svg' $p closed --svg m
check '' $p closed --qts ''
check '' $p vented --points-per-octave 2
# After a flag or a value, the options again.
check '--qes --qms --qtc --qts' $p closed --filled --q
check '--f3 --fb --from' $p vented --fs 30 --format csv --f

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
