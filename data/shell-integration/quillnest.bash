# Shell integration for bash: marks the prompt, the command line, the command and its exit
# status (OSC 133 A, B, C, D) and reports the working directory (OSC 7), so that the terminal
# knows where the input begins. It changes neither the prompt nor any key binding.
#
# Source it from the end of ~/.bashrc:
#     . /usr/local/share/quillnest/shell-integration/quillnest.bash

# Interactive shells only, once per shell, and not on terminals that cannot take escapes.
[[ $- == *i* ]] || return 0
[[ -n ${__quillnest_loaded-} || ${TERM-} == dumb ]] && return 0
__quillnest_loaded=1

# The working directory as a file URL, every byte outside the unreserved set percent-encoded.
__quillnest_report_directory() {
    local LC_ALL=C path=$PWD encoded='' i c
    for ((i = 0; i < ${#path}; i++)); do
        c=${path:i:1}
        case $c in
            [a-zA-Z0-9/._~-]) encoded+=$c ;;
            *) printf -v c '%%%02X' "'$c"; encoded+=$c ;;
        esac
    done
    printf '\e]7;file://%s%s\a' "${HOSTNAME-}" "$encoded"
}

__quillnest_input_mark=$'\[\e]133;B\a\]'

# First in PROMPT_COMMAND: ends the last command (D with its status) and starts the prompt (A).
# It hands the status on, so that the rest of PROMPT_COMMAND and the prompt still see it.
__quillnest_prompt_start() {
    local status=$?
    if [[ -v __quillnest_command_ran ]]; then
        printf '\e]133;D;%s\a' "$status"
        unset __quillnest_command_ran
    fi
    __quillnest_report_directory
    printf '\e]133;A\a'
    return "$status"
}

# Last in PROMPT_COMMAND: ends the prompt the rest of PROMPT_COMMAND may have built with the
# input mark (B), invisible and of no width.
__quillnest_prompt_end() {
    local status=$?
    [[ ${PS1-} == *"$__quillnest_input_mark" ]] || PS1+=$__quillnest_input_mark
    return "$status"
}

# PROMPT_COMMAND may be a string or, since bash 5.1, an array; both keep the user's commands.
if [[ $(declare -p PROMPT_COMMAND 2>/dev/null) == "declare -a"* ]]; then
    PROMPT_COMMAND=(__quillnest_prompt_start "${PROMPT_COMMAND[@]}" __quillnest_prompt_end)
else
    PROMPT_COMMAND="__quillnest_prompt_start${PROMPT_COMMAND:+
$PROMPT_COMMAND}
__quillnest_prompt_end"
fi

# PS0 is expanded after Return and before the command runs: it marks the command's start (C)
# and notes that a command ran, so that the next prompt reports its status.
PS0+='${__quillnest_command_ran=}'$'\e]133;C\a'
