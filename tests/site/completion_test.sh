#!/usr/bin/env bash
# The bash completions of skeinly-scan and skeinly, loaded as bash-completion
# loads them, completing in a folder of its own.
#   completion_test.sh COMPLETION_DIR SKEINLY_SCAN
# Exit 77 (skipped) where bash-completion is not installed.
set -uo pipefail
completions=$(cd "$1" && pwd)
scan=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
main=/usr/share/bash-completion/bash_completion
if [ ! -f "$main" ]; then
  echo "skipped: $main is missing (scripts/deps.sh test installs bash-completion)"
  exit 77
fi
# shellcheck source=/dev/null
source "$main"
# shellcheck source=/dev/null
source "$completions/skeinly-scan"
# shellcheck source=/dev/null
source "$completions/skeinly"
# Outside a real completion compopt refuses; what it would set is not
# looked at here.
compopt() { :; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir site && touch a.htm B.HTML c.gif notes.txt site/x.htm site.toml

failures=0
# Completes the words (readline splits "--site=x" as "--site" "=" "x"; the
# last word is the one being completed) and prints the offers sorted.
offers() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=""
  local i
  for ((i = 0; i < ${#COMP_WORDS[@]}; ++i)); do
    if ((i > 0)) && [ "${COMP_WORDS[i]}" != "=" ] && [ "${COMP_WORDS[i - 1]}" != "=" ]; then
      COMP_LINE+=" "
    fi
    COMP_LINE+=${COMP_WORDS[i]}
  done
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  local function
  function=$(complete -p "$1" | sed 's/.*-F \([^ ]*\) .*/\1/')
  "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}
expect() {
  local want=$1
  shift
  local got
  got=$(offers "$@")
  if [ "$got" != "$want" ]; then
    echo "FAIL: $*: offered \"$got\", want \"$want\""
    failures=$((failures + 1))
  fi
}

expect "--fail-on=" skeinly-scan --fa
expect "--folder= --force --format=" skeinly-scan --fo
expect "--exclude-url= --exclude=" skeinly-scan --exclude
expect "site site.toml" skeinly-scan --config s
expect "json junit" skeinly-scan --format j
expect "sarif" skeinly-scan --format = s
expect "missing-anchor missing-file" skeinly-scan --fail-on miss
expect "orphan,leaves-site" skeinly-scan --fail-on orphan,le
expect "remote-broken" skeinly-scan --fail-on = remote-b
expect "site" skeinly-scan --site ""
expect "site" skeinly-scan --site = s
expect "B.HTML a.htm site" skeinly-scan ""
expect "B.HTML a.htm site" skeinly-scan --json ""
expect "" skeinly-scan --jobs ""
expect "--help" skeinly --he
expect "offscreen" skeinly -platform off

# Every option --help names is offered, and every finding kind it lists.
help=$("$scan" --help)
options=$(grep -oE -- '(^|[ ,])--[a-z-]+' <<<"$help" | sed 's/^[ ,]*//' | LC_ALL=C sort -u |
  tr '\n' ' ' | sed 's/ $//')
offered=$(offers skeinly-scan -- | tr ' ' '\n' | sed 's/=$//' | LC_ALL=C sort -u | tr '\n' ' ' |
  sed 's/ $//')
if [ "$options" != "$offered" ]; then
  echo "FAIL: --help names \"$options\", completion offers \"$offered\""
  failures=$((failures + 1))
fi
kinds=$(sed -n '/^  fail by default:/,/^A document/p' <<<"$help" | grep '^    ' | tr ',' '\n' |
  tr -d ' ' | grep . | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
offered_kinds=$(offers skeinly-scan --fail-on "" | tr ' ' '\n' |
  grep -vxE 'default|all|none' | tr '\n' ' ' | sed 's/ $//')
if [ -z "$kinds" ] || [ "$kinds" != "$offered_kinds" ]; then
  echo "FAIL: --help lists the kinds \"$kinds\", completion offers \"$offered_kinds\""
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures completion case(s) failed"
  exit 1
fi
echo "every completion case passed"
