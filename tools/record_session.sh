#!/usr/bin/env bash
# Records a real program's output on an 80x24 terminal for the replay tests, with tmux as the
# terminal. Usage: record_session.sh OUTPUT_PREFIX 'COMMAND' KEYS...
# COMMAND runs in a fresh directory holding notes.txt (40 numbered lines); each KEYS argument
# is given to `tmux send-keys` in turn, with a pause after it for the program to redraw.
# Writes OUTPUT_PREFIX.typescript (the bytes the program wrote) and OUTPUT_PREFIX.screen (the
# screen tmux shows at the end, then the cursor as vt-replay prints it).
set -euo pipefail
output=$(realpath -m "$1")
command=$2
shift 2

work=$(mktemp -d)
socket=quillnest-record-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
for i in $(seq 1 40); do echo "line $i of the notes"; done > "$work/notes.txt"

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 24 -c "$work" \
  "TERM=xterm-256color script -q -f -c \"$command\" $work/raw.typescript; sleep 30"
tmux -L "$socket" set-option -g status off
sleep 1
for keys in "$@"; do
  tmux -L "$socket" send-keys "$keys"
  sleep 0.7
done

# script starts its log with a "Script started" line of its own.
tail -n +2 "$work/raw.typescript" > "$output.typescript"
{
  tmux -L "$socket" capture-pane -p
  tmux -L "$socket" display-message -p 'cursor: row #{e|+:#{cursor_y},1}, column #{e|+:#{cursor_x},1}'
} > "$output.screen"
