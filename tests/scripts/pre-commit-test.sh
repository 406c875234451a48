#!/usr/bin/env bash
# The pre-commit hook and its set-up, in throw-away repositories: cmake installs the hook only
# at the top of a work tree that has none, and never fails; the hook refuses a commit whose
# staged C++ text is misformatted, reads the staged text rather than the work tree's, and lets
# everything through where it has nothing to check with.
# Usage: pre-commit-test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Nobody's own git settings (templates, a hooks path) take part.
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=test@example.invalid
export GIT_COMMITTER_NAME=Test GIT_COMMITTER_EMAIL=test@example.invalid

fail() {
    echo "FAIL: $*"
    exit 1
}
set_up() { # TREE [cmake options]
    local tree=$1
    shift
    cmake -DKORVALO_HOOK_SOURCE_DIR="$tree" "$@" -P "$source_dir/cmake/GitHook.cmake" ||
        fail "setting up in $tree failed the configure"
}
hook_of() { # REPO: the pre-commit hook git would run there
    local path
    path=$(git -C "$1" rev-parse --git-path hooks)
    [[ $path = /* ]] || path=$1/$path
    echo "$path/pre-commit"
}
new_repo() { # REPO
    git init -q --template= "$1"
    cp "$source_dir/.clang-format" "$1/"
}

misformatted='int  main( ){return 0;}'
formatted=$'int main() {\n    return 0;\n}'

# Where nothing is installed, and the configure still passes.
mkdir "$work/plain"
set_up "$work/plain"
new_repo "$work/repo"
set_up "$work/repo" -DKORVALO_GIT_EXECUTABLE="$work/no-git"
[ ! -e "$(hook_of "$work/repo")" ] || fail "installed without git"
mkdir "$work/repo/sub"
set_up "$work/repo/sub"
[ ! -e "$(hook_of "$work/repo")" ] || fail "installed from a folder below the work tree's top"

# The top of a work tree without a hook gets a copy of scripts/pre-commit.
set_up "$work/repo"
hook=$(hook_of "$work/repo")
[ -x "$hook" ] || fail "no executable hook at $hook"
cmp -s "$hook" "$source_dir/scripts/pre-commit" || fail "the hook is not scripts/pre-commit"

commits() { # REPO: whether a commit of what is staged goes through
    git -C "$1" commit -q -m change >"$work/out" 2>&1
}
cd "$work/repo"
git add .clang-format && commits . || fail "a commit without C++ files was refused"

echo "$formatted" >good.cpp
git add good.cpp
commits . || fail "a formatted file was refused: $(cat "$work/out")"

# A name that git would quote is checked all the same.
odd="Grüße und Leerzeichen.cpp"
echo "$misformatted" >"$odd"
git add "$odd"
! commits . || fail "a misformatted file with an unusual name was let through"
grep -qF "$odd" "$work/out" || fail "the refusal does not name $odd: $(cat "$work/out")"
echo "$formatted" >"$odd"
git add "$odd"
commits . || fail "a formatted file with an unusual name was refused: $(cat "$work/out")"

echo "$misformatted" >bad.h
git add bad.h
! commits . || fail "a misformatted header was let through"
grep -q 'bad.h' "$work/out" || fail "the refusal does not name bad.h: $(cat "$work/out")"

# The staged text counts: formatted in the index, misformatted only in the work tree.
echo "$formatted" >bad.h
git add bad.h
echo "$misformatted" >bad.h
commits . || fail "the work tree's text was checked instead of the staged one"

# Nothing to check with: no clang-format-14 on the path.
mkdir "$work/bin"
ln -s "$(command -v git)" "$work/bin/git"
echo "$misformatted" >plain.cpp
git add plain.cpp
PATH=$work/bin commits . || fail "refused without clang-format-14: $(cat "$work/out")"
grep -q 'not installed' "$work/out" || fail "no word that the format went unchecked"

# Nothing to check against: another project sharing the hooks, without .clang-format.
git init -q --template= "$work/other"
git -C "$work/other" config core.hooksPath "$(dirname "$hook")"
echo "$misformatted" >"$work/other/x.cpp"
git -C "$work/other" add x.cpp
commits "$work/other" || fail "a tree without .clang-format was checked"

# A hook of one's own stays.
printf '#!/bin/sh\n# mine\nexit 0\n' >"$hook"
set_up "$work/repo"
grep -q '# mine' "$hook" || fail "an existing hook was replaced"

echo "pre-commit hook: set-up and checks behave"
