# Shell integration for fish: marks the prompt, the command line, the command and its exit
# status (OSC 133 A, B, C, D) and reports the working directory (OSC 7), so that the terminal
# knows where the input begins. It changes neither the prompt nor any key binding.
#
# Source it from ~/.config/fish/config.fish:
#     source /usr/local/share/quillnest/shell-integration/quillnest.fish

# Interactive shells only, once per shell, and not on terminals that cannot take escapes.
status is-interactive; or exit 0
set -q __quillnest_loaded; and exit 0
test "$TERM" = dumb; and exit 0
set -g __quillnest_loaded 1

# The working directory as a file URL, every byte outside the unreserved set percent-encoded.
function __quillnest_report_directory
    printf '\e]7;file://%s%s\a' (prompt_hostname) (string escape --style=url -- $PWD)
end

# Before each prompt: starts the prompt (A). The first time, and whenever the prompt function
# was replaced since, wraps the user's fish_prompt so that it ends with the input mark (B),
# invisible and of no width; its own output is left as it is.
function __quillnest_prompt_start --on-event fish_prompt
    printf '\e]133;A\a'
    functions -q fish_prompt; or return
    if not functions fish_prompt | string match -q '*__quillnest_user_prompt*'
        functions -e __quillnest_user_prompt
        functions -c fish_prompt __quillnest_user_prompt
        functions -e fish_prompt
        functions -c __quillnest_fish_prompt fish_prompt
    end
end

function __quillnest_fish_prompt
    __quillnest_user_prompt
    printf '\e]133;B\a'
end

# After Return, before the command runs: marks the command's start (C).
function __quillnest_preexec --on-event fish_preexec
    printf '\e]133;C\a'
end

# After the command: ends it (D with its status) and reports the directory it left.
function __quillnest_postexec --on-event fish_postexec
    set -l last_status $status
    printf '\e]133;D;%s\a' $last_status
    __quillnest_report_directory
end

__quillnest_report_directory
