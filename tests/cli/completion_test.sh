#!/usr/bin/env bash
# The bash completion offers only what wwpass accepts: every word it offers, run through the
# program in its place, is taken (no usage error).
#   completion_test.sh WWPASS SOURCE_DIR
set -euo pipefail

wwpass=$1 source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -D WWPASS="$wwpass" -D TEMPLATE="$source_dir/packaging/wwpass.bash-completion.in" \
  -D OUTPUT="$work/wwpass" -P "$source_dir/packaging/completion.cmake"

password=ツソアタイツアヤアタエツツソ
pattern=コナミ？？？？？？？？？？？
"$wwpass" fabricate --json --seed 1 >"$work/state.json"

# What each subcommand needs besides the word tried, so that the run gets as far as using it.
needs() {
  case $1 in
    analyze | explain | repair) echo "$password" ;;
    read) echo "$work/state.json" ;;  # a file that is no picture: read says so, with status 3
    search) echo "$pattern --count" ;;
    *) echo "" ;;
  esac
}

# A value for an option whose value the completion leaves to the user.
sample_value() {
  case $1 in
    --bullet | --limit | --seed) echo 5 ;;
    --from) echo "$password" ;;
    --state-json) echo "$work/state.json" ;;
    *) return 1 ;;
  esac
}

# offered WORD...: the completion's candidates for the last word, as typed so far.
offered() {
  bash --norc --noprofile -c '
    source "$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _wwpass
    [[ ${#COMPREPLY[@]} -eq 0 ]] || printf "%s\n" "${COMPREPLY[@]}"
  ' completion "$work/wwpass" wwpass "$@"
}

failures=0
try() {  # try DESCRIPTION ARGUMENT...: wwpass must not refuse the command line
  local status=0
  (cd "$work" && "$wwpass" "${@:2}") >/dev/null 2>"$work/err" </dev/null || status=$?
  if [[ $status -eq 2 ]]; then
    echo "FAIL: $1 was offered, but wwpass ${*:2} is a usage error: $(cat "$work/err")"
    failures=$((failures + 1))
  fi
}

mapfile -t subcommands < <(offered "")
[[ ${#subcommands[@]} -gt 4 ]] || { echo "FAIL: too few subcommands offered"; exit 1; }
for subcommand in "${subcommands[@]}"; do
  case $subcommand in
    -*)
      # An option before the subcommand that takes a value is tried with each value offered.
      mapfile -t values < <(offered "$subcommand" "")
      if [[ "${values[*]}" == "${subcommands[*]}" ]]; then  # it takes no value
        try "$subcommand" "$subcommand"
        values=()
      fi
      for value in "${values[@]}"; do
        try "$subcommand $value" "$subcommand" "$value" analyze "$password"
        mapfile -t after < <(offered "$subcommand" "$value" "")
        [[ " ${after[*]} " == *" analyze "* ]] ||
          { echo "FAIL: no subcommands offered after $subcommand $value"; failures=$((failures + 1)); }
      done
      continue
      ;;
  esac
  try "$subcommand" "$subcommand" --help
  # shellcheck disable=SC2207
  required=($(needs "$subcommand"))
  mapfile -t options < <(offered "$subcommand" -)
  [[ ${#options[@]} -gt 1 ]] || { echo "FAIL: no options offered for $subcommand"; exit 1; }
  for option in "${options[@]}"; do
    mapfile -t values < <(offered "$subcommand" "$option" "")
    if [[ ${#values[@]} -gt 0 && $option != --state-json ]]; then
      for value in "${values[@]}"; do
        try "$subcommand $option $value" "$subcommand" "$option" "$value" "${required[@]}"
      done
    elif value=$(sample_value "$option"); then
      try "$subcommand $option" "$subcommand" "$option" "$value" "${required[@]}"
    else
      try "$subcommand $option" "$subcommand" "$option" "${required[@]}"
    fi
  done
  # The words offered where a positional argument goes.
  if [[ $subcommand == search ]]; then
    mapfile -t words < <(offered search "")
    [[ ${#words[@]} -eq 0 ]] || { echo "FAIL: search offers ${words[*]} for its PATTERN"; failures=$((failures + 1)); }
    mapfile -t words < <(offered search "$pattern" "")
  else
    mapfile -t words < <(offered "$subcommand" "")
  fi
  for word in "${words[@]}"; do
    if [[ $subcommand == search ]]; then
      try "search $word" search "$pattern" "$word" --count
    else
      try "$subcommand $word" "$subcommand" "$word" "${required[@]}"
    fi
  done
done
[[ $failures -eq 0 ]] || exit 1
echo "every offered word was accepted"
