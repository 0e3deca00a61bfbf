#!/usr/bin/env bash
# Tries the real program, in a real window on a display of its own.
# Usage: program_test.sh PROGRAM APP_DIR CASE [NO_LOCKS [NO_LINKS]], where CASE is one of the test_
# functions below, NO_LOCKS a library that has the program find no locks where it keeps the saved
# game, and NO_LINKS one that has it find neither links nor renames that cannot replace.
# With ISLES_LOOK set to a folder, the window is kept there, as xwd writes it, wherever a test looks.
# Labels: window
set -euo pipefail

work=$(mktemp -d)
app=$work/app
record=$work/data/ninety-isles/record.json
game='' server='' feeder='' other=''
player=()
no_locks=${4:-} no_links=${5:-}

clean_up() {
  [[ -z $game ]] || kill -KILL "$game" 2>/dev/null || true
  [[ -z $other ]] || kill "$other" 2>/dev/null || true
  [[ -z $feeder ]] || kill "$feeder" 2>/dev/null || true
  [[ -z $server ]] || kill "$server" 2>/dev/null || true
  wait
  rm -rf "$work"
}
trap clean_up EXIT

# An installation that the tests are free to damage, run from another folder.
mkdir "$app"
cp "$1" "$app/ninety-isles"
for folder in "$2"/{head,fonts,sounds,poses,layouts}; do cp -rs "$folder" "$app"; done
cd "$work"
touch stderr
unset DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR SDL_VIDEODRIVER
export XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy
# For sanitized builds: under X11, SDL leaves a buffer of the D-Bus library behind.
echo 'leak:libdbus-1.so' >known-leaks
export LSAN_OPTIONS=suppressions=$work/known-leaks:print_suppressions=0
# The library that stands in for a file system without locks comes before the sanitizers'.
export ASAN_OPTIONS=verify_asan_link_order=0

fail() {
  echo "FAILED: $1. The program's stderr:"
  cat stderr
  exit 1
}

# wait_until WHAT COMMAND...
wait_until() {
  local deadline=$((SECONDS + 120))
  until "${@:2}"; do
    ((SECONDS < deadline)) || fail "gave up waiting until $1"
    [[ -z $game ]] || kill -0 "$game" 2>/dev/null || fail "the game ended before $1"
    sleep 0.1
  done
}

start_display() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>display 2>/dev/null &
  server=$!
  wait_until "the display is up" test -s display
  DISPLAY=:$(<display)
  export DISPLAY
}

# The game's window, of those open now the one that is not $first_window.
find_window() {
  window=$(xdotool search --onlyvisible --name '^Ninety Isles$' 2>/dev/null | grep -vx "${first_window:-}")
}
# The box that says why the game cannot go on. Its title is UTF-8, which xdotool cannot match.
find_box() {
  box=$(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Ninety Isles cannot go on".*/\1/p')
  [[ -n $box ]]
}
close_box() { xdotool key --window "$box" Return 2>/dev/null; }
has_size() { xdotool getwindowgeometry "$window" | grep -q "Geometry: $1$"; }

start_game() {
  "${player[@]}" "$app/ninety-isles" "$@" 2>stderr &
  game=$!
  wait_until "the window opens" find_window
}

# look NAME: keeps the window as NAME.xwd in $ISLES_LOOK, if it is set.
look() {
  [[ -n ${ISLES_LOOK:-} ]] || return 0
  xdotool windowraise "$window" && sleep 1
  xwd -silent -id "$window" -out "$ISLES_LOOK/$1.xwd"
}

# stop_game SIGNAL
stop_game() {
  kill "-$1" "$game"
  wait "$game" || fail "status $? after SIG$1"
  game=''
}

tap_unless_read() {
  [[ -e was-read ]] && return
  while (($# > 0)); do
    xdotool mousemove --window "$window" "$1" "$2" click 1 2>/dev/null
    shift 2
  done
  return 1
}

# tap_until_read FILE X Y [X Y...]: taps these places in turn until the game reads the file, which
# is served through a pipe. That tells how far the game has come, however slowly it runs.
tap_until_read() {
  mv "$app/$1" served
  mkfifo "$app/$1"
  (cat served && touch was-read) >"$app/$1" &
  feeder=$!
  wait_until "it reads $1" tap_unless_read "${@:2}"
  feeder=''
  mv served "$app/$1"
  rm was-read
}

# tap_play X Y: taps there until a new game starts, with its comic.
tap_play() { tap_until_read head/sd/atlas_comics.xml "$1" "$2"; }

# expect_saved KEY VALUE
expect_saved() { grep -Eq "\"$1\": $2,?$" "$record" || fail "$1 is not saved as $2"; }

expect_silence() { [[ ! -s stderr ]] || fail "there should be nothing on stderr"; }

expect_one_line() {
  [[ $(wc -l <stderr) == 1 && $(<stderr) == *"$1"* ]] || fail "expected one line about '$1'"
}

# expect_ending CAUSE: the game ends for this cause, which it says in one line and, if there is a
# display, in a box too, which is closed.
expect_ending() {
  if [[ -n ${DISPLAY:-} ]]; then
    wait_until "it shows why it ends" find_box
    close_box
  fi
  local status=0
  wait "$game" || status=$?
  game=''
  ((status == 1 || status == 2)) || fail "status $status for '$1'"
  expect_one_line "$1"
}

# expect_refusal CAUSE [OPTION...]
expect_refusal() {
  timeout 120 "$app/ninety-isles" "${@:2}" 2>stderr &
  game=$!
  expect_ending "$1"
}

test_options() {
  [[ $("$app/ninety-isles" --help) == *--fullscreen* ]] || fail "no help"
  expect_refusal "--fast" --fast
  expect_refusal "huge" --size huge
}

test_no_display() {
  expect_refusal "no display"
  [[ ! -e data ]] || fail "something was saved"
  # Nor does a game drawn where nobody sees it show a box, which would wait for a player.
  start_display
  rm "$app/fonts/font1.xml"
  local status=0
  SDL_VIDEODRIVER=offscreen timeout 120 "$app/ninety-isles" --size 640x480 2>stderr || status=$?
  ((status == 1)) || fail "status $status off screen"
  expect_one_line "fonts/font1.xml"
}

test_broken_assets() {
  start_display
  start_game --size 640x480
  tap_play 320 412
  stop_game TERM
  grep -q game_ex "$record" || fail "the game was not saved at the end"
  local saved file
  saved=$(ls -il --full-time data/*)

  for file in head/sd/atlas_menu.{png,xml} fonts/font1.{png,xml}; do
    mv "$app/$file" whole
    expect_refusal "$file" --size 640x480
    head -c 100 whole >"$app/$file"
    expect_refusal "$file" --size 640x480
    mv whole "$app/$file"
  done
  [[ $(ls -il --full-time data/*) == "$saved" ]] || fail "the saved game was touched"
}

# The tutorial takes only the tap that it asks for, so going round its places leads through it: the
# map, a port, capture, the cards and food.
tutorial_taps=(377 237 567 138 48 312 198 373 514 373 585 250)

tap_unless_box() {
  find_box && return
  tap_unless_read "$@"
}

# Labels: saving
test_broken_file_in_play() {
  start_display
  start_game --size 640x480
  tap_play 320 412
  rm "$app/poses/horn.pose"
  echo 'a horn' >"$app/poses/horn.pose"
  wait_until "it meets the broken file" tap_unless_box "${tutorial_taps[@]}"
  expect_ending "poses/horn.pose"
  expect_saved game_ex 1 # What was done before the file was met is kept,
  expect_saved tuto3 5   # as far as the departure.
}

# into_first_battle SIGNAL: plays the tutorial as far as its first battle, and stops the game there.
into_first_battle() {
  start_display
  start_game --size 640x480
  tap_play 320 412
  tap_until_read poses/enemy2.pose "${tutorial_taps[@]}"
  if [[ $1 == KILL ]]; then
    kill -KILL "$game"
    { wait "$game"; } 2>/dev/null || true
    game=''
  else
    stop_game "$1"
  fi
  expect_silence
  # The battle has begun, but what is saved is the game before its voyage: crew on deck, food kept.
  expect_saved tuto4 1
  expect_saved day 1
  expect_saved res3 50
  expect_saved army 5
}

test_into_battle() { into_first_battle TERM; }
# Labels: saving
test_killed_in_battle() { into_first_battle KILL; }

test_no_audio_device() {
  start_display
  SDL_AUDIODRIVER=alsa AUDIODEV=absent start_game --size 640x480
  tap_play 320 412
  stop_game TERM
  expect_one_line "no audio device"
}

test_missing_sound() {
  rm "$app/sounds/music/Music_menu.mp3"
  start_display
  start_game --size 640x480
  tap_play 320 412
  wait_until "it warns" test -s stderr
  stop_game TERM
  expect_one_line "Music_menu.mp3"
}

test_missing_sounds_folder() {
  rm -r "$app/sounds"
  start_display
  start_game --size 640x480
  tap_play 320 412
  wait_until "it warns" test -s stderr
  stop_game TERM
  expect_one_line "sounds: No such file"
}

# Labels: saving
test_second_copy() {
  start_display
  start_game --size 640x480
  tap_play 320 412
  stop_game TERM
  start_game --size 640x480
  local saved first=$game
  saved=$(ls -il --full-time data/* && cat data/*/*)
  expect_refusal "another copy of the game" --size 640x480
  game=$first
  [[ $(ls -il --full-time data/* && cat data/*/*) == "$saved" ]] || fail "the saved game was touched"
  kill -0 "$game" || fail "the first copy ended"
  # One that crashed holding the saved game leaves it free.
  kill -KILL "$game"
  wait "$game" 2>/dev/null || true
  start_game --size 640x480
  stop_game TERM
  expect_silence
}

test_quit_signal_at_the_box() {
  start_display
  start_game --size 640x480
  local first=$game
  "$app/ninety-isles" --size 640x480 2>stderr &
  game=$!
  wait_until "it shows why it ends" find_box
  kill -TERM "$game"
  local status=0 deadline=$((SECONDS + 10))
  while kill -0 "$game" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the box held the game after a TERM"
    sleep 0.1
  done
  wait "$game" || status=$?
  ((status == 1)) || fail "status $status after a TERM at the box"
  expect_one_line "another copy of the game"
  game=$first
  stop_game TERM
}

# Labels: saving
test_link_for_a_record() {
  start_display
  start_game --size 640x480
  tap_play 320 412
  stop_game TERM
  mv "$record" kept.json
  ln -s "$work/kept.json" "$record"
  cp kept.json before.json
  start_game --size 640x480
  tap_play 320 412
  stop_game TERM
  [[ -f $record && ! -L $record ]] || fail "the link is still there"
  cmp -s kept.json before.json || fail "the file that the link led to was written"
  expect_one_line "record.json was a link"
}

# Labels: saving
test_pipe_for_a_record() {
  mkdir -p "${record%/*}"
  mkfifo "$record"
  start_display
  start_game --size 640x480
  tap_play 320 412
  stop_game TERM
  expect_one_line "record.json is damaged"
  [[ -p ${record%.json}.damaged-1.json ]] || fail "the pipe was not set aside"
  grep -q game_ex "$record" || fail "the game was not saved at the end"
}

# The game, from now on, is played bound by the files' permissions, as root is not.
play_as_nobody() {
  ((EUID == 0)) || return 0
  player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod a+rx "$work"
  chown -R 65534:65534 data
}

find_elsewhere() { elsewhere=$(xdotool search --name '^xmessage$' 2>/dev/null); }

# Moving the focus to another window and back has the game save, as when it goes into the background.
save_by_focus() {
  if [[ -z $other ]]; then
    xmessage -geometry +700+0 elsewhere 2>/dev/null &
    other=$!
  fi
  wait_until "the other window opens" find_elsewhere
  xdotool windowfocus --sync "$elsewhere" && sleep 0.5
  wait_until "$1" "${@:2}"
  xdotool windowfocus --sync "$window"
}

# Labels: saving
test_folder_freed_in_play() {
  local folder=${record%/*} damaged=${record%.json}.damaged-1.json
  mkdir -p "$folder"
  echo '{"gold": 2' >"$record"
  play_as_nobody
  chmod a-w "$folder"
  start_display
  start_game --size 640x480
  tap_play 320 412
  save_by_focus "it says that it cannot save" grep -q "cannot save" stderr
  chmod u+w "$folder"
  save_by_focus "it sets the damaged record aside" test -e "$damaged"
  stop_game TERM
  expect_saved game_ex 1
  [[ $(<"$damaged") == '{"gold": 2' ]] || fail "the damaged record was not kept"
  [[ $(grep -c "cannot save" stderr) == 1 ]] || fail "expected one failed save"
}

# Labels: saving
test_record_beyond_the_longest_path() {
  # Where no record can be, as its path is a byte longer than the system takes, none is found.
  local home=$work within=/ninety-isles/record.json
  while ((${#home} + 200 < 4096 - ${#within} - 1)); do home+=/$(printf 'd%.0s' {1..199}); done
  home+=/$(printf 'h%.0s' $(seq $((4096 - ${#within} - ${#home} - 1))))
  record=$home$within
  mkdir -p "$home"
  start_display
  XDG_DATA_HOME=$home start_game --size 640x480
  tap_play 320 412
  stop_game TERM
  expect_one_line "record.json: File name too long"
  ((${#record} == 4096)) || fail "the path is ${#record} bytes long"
}

# The saved game as another run of the game left it: the first number of each key as it would be
# after so much more gold.
another_game() { sed -E "s/\"res1\": [0-9]+/\"res1\": $2/" "$1"; }

# Labels: saving
test_folder_swapped_in_play() {
  local folder=${record%/*} kept=${record%.json}.other-1
  start_display
  start_game --size 640x480
  tap_play 320 412
  save_by_focus "it saves" test -e "$record"
  # A folder that holds another game takes the place of the game's, as a backup put back would.
  mv "$folder" away
  mkdir "$folder"
  another_game away/record.json 777 >"$record"
  another_game away/record.json 666 >"${record%.json}.previous.json"
  cp "$record" other.json
  cp "${record%.json}.previous.json" other.previous.json
  save_by_focus "it keeps the other game" test -e "$kept.json"
  look swapped
  stop_game TERM
  cmp -s "$kept.json" other.json || fail "the other game was not kept whole"
  cmp -s "$kept.previous.json" other.previous.json || fail "its copy before was not kept whole"
  expect_saved res1 0
  expect_one_line "Another game was found in the game's folder and kept as record.other-1.json"
}

# Labels: saving
test_backup_put_back_where_nothing_links() {
  # As on FAT or exFAT through FUSE, which can neither rename without replacing nor link.
  [[ -n $no_links ]] || fail "no library to take the links away"
  local kept=${record%.json}.other-1.json
  start_display
  LD_PRELOAD=$no_links start_game --size 640x480
  tap_play 320 412
  save_by_focus "it saves" test -e "$record"
  another_game "$record" 777 >backup.json
  cp backup.json "$record"
  save_by_focus "it keeps the other game" test -e "$kept"
  stop_game TERM
  cmp -s "$kept" backup.json || fail "the backup was not kept whole"
  expect_saved res1 0
  expect_one_line "Another game was found in the game's folder and kept as record.other-1.json"
}

differs() { ! cmp -s "$1" "$2"; }

# Labels: saving
test_shared_home() {
  # As on a home that two computers share, where the folder cannot be locked: both play on it.
  [[ -n $no_locks ]] || fail "no library to take the locks away"
  start_display
  LD_PRELOAD=$no_locks start_game --size 640x480
  tap_play 320 412
  save_by_focus "the first saves" test -e "$record"
  local first=$game
  first_window=$window
  mv stderr first_stderr
  cp "$record" first.json
  LD_PRELOAD=$no_locks start_game --size 640x480
  tap_play 320 412
  look second_plays
  save_by_focus "the second saves" differs first.json "$record"
  local second=$game second_window=$window
  window=$first_window first_window=$second_window
  xdotool windowfocus --sync "$window" && sleep 0.5 # It went into the background as the second came.
  save_by_focus "the first keeps the second's game" test -e "${record%.json}.other-1.json"
  look first_keeps
  game=$first
  stop_game TERM
  game=$second
  stop_game TERM
  grep -q "cannot tell whether another computer plays on its folder" first_stderr ||
    fail "the first did not say that the folder cannot be locked"
  grep -q "kept as record.other-1.json" first_stderr || fail "the first did not say what it kept"
  grep -q "cannot tell whether another computer plays on its folder" stderr ||
    fail "the second did not say that the folder cannot be locked"
}

test_sizes_and_signals() {
  start_display
  start_game
  has_size 1088x612 || fail "the default size doesn't suit the desktop"
  stop_game INT
  expect_silence
  start_game --fullscreen
  wait_until "the screen is filled" has_size 1280x1024
  stop_game TERM
  expect_silence
}

test_taps_after_resize() {
  start_display
  start_game --size 854x480
  xdotool windowmove "$window" 0 0 windowsize "$window" 427 1000
  wait_until "the window is resized" has_size 427x1000
  # The stage is now at half size, under a bar 380 high.
  tap_play 213 $((380 + 412 / 2))
  stop_game TERM
  expect_silence
}

"test_$3"
