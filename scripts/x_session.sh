# Sourced by the checks that play the game in a private X server (Xvfb) with
# xdotool as the player. Starts the server on a free display number, exports
# DISPLAY and keeps its process in x_server; needs $work (a scratch folder).
# Gives the pointer moves below.
display=$((90 + RANDOM % 100))
Xvfb ":$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
x_server=$!
export DISPLAY=":$display"
# Xvfb refuses a few in a hundred of the quick connections made here (each
# xdotool and import call is one): a refused connection has done nothing
# yet, so it is made again.
x_client() {
  local try
  for try in 1 2 3 4 5 6 7 8; do
    if "$@" 2>"$work/x.err"; then return 0; fi
    grep -qiE "can't open display|unable to open X server" "$work/x.err" || break
    sleep 0.05
  done
  cat "$work/x.err" >&2
  return 1
}
xdotool() { x_client command xdotool "$@"; }

# The game reads the mouse's motion, not its place, and speeds up larger
# steps: 1 to 3 pixels move as much, 8 move 16. The pointer goes to the
# window's corner first, then to X, Y in steps it moves exactly (pixels of
# the game's page: a battle's 640 x 480 page fills the window scaled).
axis() {
  local n=$1 x=$2 y=$3
  while [ "$n" -ge 16 ]; do xdotool mousemove_relative -- $((8 * x)) $((8 * y)); n=$((n - 16)); done
  while [ "$n" -ge 3 ]; do xdotool mousemove_relative -- $((3 * x)) $((3 * y)); n=$((n - 3)); done
  while [ "$n" -ge 1 ]; do xdotool mousemove_relative -- "$x" "$y"; n=$((n - 1)); done
}
go() {
  xdotool mousemove_relative -- -2000 -2000
  sleep 0.05
  axis "$1" 1 0
  axis "$2" 0 1
  sleep 0.15
}
left() { go "$1" "$2"; xdotool click 1; sleep 0.3; }
