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

# check_among OFFERED NOT_OFFERED WORD...: as check, for a reply too long to write out: each
# word of OFFERED is among the replies, and no word of NOT_OFFERED.
check_among() {
  local offered=$1 not_offered=$2 word missing=
  shift 2
  local got
  got=" $(replies $(($# - 1)) "$@") "
  for word in $offered; do
    [[ $got == *" $word "* ]] || missing+=" $word"
  done
  for word in $not_offered; do
    [[ $got != *" $word "* ]] || missing+=" not $word"
  done
  if [ -z "$missing" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED: %s\n  wanted:%s\n  got:   %s\n' "$(printf '[%s]' "$@")" "$missing" "$got"
  fi
}

p=ovantic-response
# Before a subcommand: the options of the whole run and the subcommands.
check_among '--help --version --driver --format closed vented' '--qtc --vb --fb' $p ''
check 'vented' $p v
# The search is a run of its own: no subcommand follows it, and it follows none.
check_among '--grid --kinds --vents --filled --driver' 'closed vented optimise --qtc --fb' \
  $p optimise ''
check_among 'closed vented' 'optimise --grid' $p closed --qtc 1 ''
check 'optimise' $p o
check '--vas --vent-wall --version' $p --v
check '--qes --qms --qts' $p closedx --q
# After one: its own options, the whole run's, and the subcommands again.
check_among '--help --version --driver --qtc --vb --filled closed vented' '--f3 --fb' \
  $p closed --qtc 1 ''
check '--f3 --fb --format --from --fs' $p vented --f
check '--filled --format --from --fs' $p closed --f
check '' $p vented --fil
check '--height --help' $p closed --h
check '--alignment' $p closed --qtc 1 vented --al
check 'closed' $p vented --vb 1 c
# Each once, unless it takes a list; given before or after the cursor, or as --name=value.
check '--qes --qms --qtc' $p closed --qts 1 --qtc 1 --q
check '--vas --vb --vent-wall --version' $p closed --vb=1 --v
check '--qes --qms --qtc' $p closed --qts = 1 --q
check '' $p closed --filled --fi
check_at 2 '--f3 --fb --format --from' $p vented --f --fs 30
# An option of the whole run once in the whole command line, wherever it was given.
check '--qes --qms --qtc --qts' $p --driver x.toml closed --q
check '' $p --format csv closed --fo
check '' $p closed --format csv vented --fo
check_at 2 '' $p closed --fo vented --format=csv
check '--height' $p --help closed --he
# A subcommand's option once in each group: again in the next, given there or not.
check '' $p vented --fb 30 --fb
check '--fb' $p vented --fb 30 closed --qtc 1 vented --fb
check_at 2 '--fb' $p vented --fb vented --fb 30
check '--filled' $p closed --filled vented closed --fi
# A value is no subcommand, and a word that begins with "--" is no value but after "=".
check '--qes --qms --qts' $p --driver closed --q
check '--qes --qms --qts' $p --svg = closed --q
check '--qes --qms --qts' $p --svg --driver closed --q
check '--qtc --qts' $p closed --svg --qt
# A value: the choices, in each form bash hands over; file names; nothing for a number.
check 'csv json text' $p closed --format ''
check 'json' $p vented --format j
check 'csv json text' $p closed --format =
check 'json' $p closed --format = j
check '--format=csv' $p closed --format=c
check 'csv json text' $p --format ''
check 'all b4 bl4 c4 cd4 lr4 qb3 sbb4' $p closed --qtc 1 vented --alignment ''
# A list's last item, after the items before it, in each form bash hands over (printf %q
# writes a comma as \,).
check 'b4\,qb3' $p vented --alignment b4,q
check 'b4\,c4 b4\,cd4' $p vented --alignment b4,c
check 'b4\,\,sbb4' $p vented --alignment b4,,s
check '--alignment=b4\,bl4' $p vented --alignment=b4,bl
check 'qb3\,lr4' $p vented --alignment = qb3,l
check 'bessel butterworth' $p closed --qtc b
check '0.5\,chebyshev' $p closed --qtc 0.5,c
check '' $p closed --qtc 0.
check 'delay\,max-spl' $p closed --panels delay,m
check 'delay eq excursion impedance level max-spl port spl' $p --panels ''
check 'closed.svg driver.toml drivers my\ box.svg' $p closed --svg ''
check 'driver.toml drivers' $p vented --svg = d
check 'driver.toml drivers' $p --driver d
check 'my\ box.svg' $p closed --svg m
check '' $p closed --qts ''
check '' $p vented --points-per-octave 2
# After a flag or a value, the options again.
check '--qes --qms --qtc --qts' $p closed --filled --q
check '--f3 --fb --from' $p vented --fs 30 --format csv --f

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
