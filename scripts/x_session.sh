# Sourced by the checks that play the game in a private X server (Xvfb) with
# xdotool as the player. Starts the server on a free display number, exports
# DISPLAY and keeps its process in x_server; needs $work (a scratch folder).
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
