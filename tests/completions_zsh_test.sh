#!/usr/bin/env bash
# The generated zsh completion of ovantic-response: zsh reads it, and its function, called
# with the words of a command line, hands zsh's _arguments the words of the cursor's group
# and the options that may still be given there. Stand-ins for _arguments and _describe
# print what they are handed, so that this checks the script's own part; _arguments itself,
# which completes a value and drops an option given in the words it is handed, is zsh's.
#
#   tests/completions_zsh_test.sh ZSH_COMPLETION_SCRIPT
#
# Exit status 77 (skipped) where zsh is not installed.
set -uo pipefail
command -v zsh >/dev/null || { echo "zsh is not installed"; exit 77; }
script=$(realpath -- "$1") || exit 1
zsh -n "$script" || exit 1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The stand-ins. _arguments prints the words it is handed, the cursor's in brackets, then
# "|" and, when the cursor's word begins with "-", the names of the options it is handed
# that begin with that word, sorted; otherwise it asks for the subcommands, which _describe
# prints as the names in its array that begin with the cursor's word.
cat >"$dir/stand-ins.zsh" <<'STANDINS'
_arguments() {
  local -a shown names
  local -i w
  local name
  for (( w = 1; w <= $#words; w++ )); do
    if (( w == CURRENT )); then shown+=("[$words[w]]"); else shown+=("$words[w]"); fi
  done
  print -rn -- "${shown[*]} |"
  if [[ $words[CURRENT] != -* ]]; then
    [[ ${@[-1]} == '*: :->subcommand' ]] && state=subcommand
    return 1
  fi
  names=( ${${${(M)@:#(\*|)--*}#\*}%%[=\[]*} )
  for name in ${(o)names}; do
    [[ $name == $words[CURRENT]* ]] && print -rn -- " $name"
  done
  return 0
}
_describe() {
  local name
  for name in ${(o)${(P)4}%%:*}; do
    [[ $name == $words[CURRENT]* ]] && print -rn -- " $name"
  done
  return 0
}
STANDINS

passed=0 failed=0
# check_at CURRENT EXPECTED WORD...: the words of a command line, the cursor on word CURRENT
# (from 1, as zsh counts); EXPECTED what the stand-ins print; "(failed)" when the script
# failed.
check_at() {
  local current=$1 expected=$2
  shift 2
  local got
  got=$(zsh -f -c 'source "$1" && words=("${@:4}") && CURRENT=$3 && source "$2"' \
    zsh "$dir/stand-ins.zsh" "$script" "$current" "$@") || got+='(failed)'
  if [ "$got" = "$expected" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED: %s, cursor on word %s\n  expected: %s\n  got:      %s\n' \
      "$(printf '[%s]' "$@")" "$current" "$expected" "$got"
  fi
}

# check EXPECTED WORD...: as check_at, with the cursor on the last word.
check() {
  local expected=$1
  shift
  check_at $# "$expected" "$@"
}

p=ovantic-response
# Before a subcommand: the options of the whole run, or the subcommands.
check "$p [] | closed optimise vented" $p ''
# The search is a run of its own: no subcommand follows it, and it follows none.
check "optimise [] |" $p optimise ''
check "closed [v] | vented" $p closed v
check "$p [--v] | --vas --vent-wall --version" $p --v
check "$p --driver closed [--q] | --qes --qms --qts" $p --driver closed --q
# After one: the words of its group alone, and the options it takes.
check "closed --qtc 1 [--q] | --qes --qms --qtc --qts" $p --driver x.toml closed --qtc 1 --q
check "vented [--al] | --alignment" $p closed --qtc 1 vented --al
check "vented --vb 1 [c] | closed" $p vented --vb 1 c
check "closed --svg= [--qt] | --qtc --qts" $p closed --svg --qt
check_at 3 "closed [--f] --qtc 1 | --filled --format --from --fs" $p closed --f --qtc 1 vented
# An option of the whole run given in another group, or before the first, is not handed on.
check "closed [--fo] |" $p --format csv closed --fo
check "vented [--fo] |" $p closed --format=csv vented --fo
check "vented --format csv [--fo] | --format" $p closed vented --format csv --fo
check "closed [--he] | --height" $p --help closed --he
check_at 3 "closed [--fo] |" $p closed --fo vented --format csv
# A subcommand's option given in another group is.
check "vented [--fb] | --fb" $p vented --fb 30 vented --fb

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
