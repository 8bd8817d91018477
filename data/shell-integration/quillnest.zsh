# Shell integration for zsh: marks the prompt, the command line, the command and its exit
# status (OSC 133 A, B, C, D) and reports the working directory (OSC 7), so that the terminal
# knows where the input begins. It changes neither the prompt nor any key binding.
#
# Source it from the end of ~/.zshrc:
#     source /usr/local/share/quillnest/shell-integration/quillnest.zsh

# Interactive shells only, once per shell, and not on terminals that cannot take escapes.
[[ -o interactive ]] || return 0
(( ${+__quillnest_loaded} )) && return 0
[[ ${TERM-} == dumb ]] && return 0
typeset -g __quillnest_loaded=1

autoload -Uz add-zsh-hook

# The working directory as a file URL, every byte outside the unreserved set percent-encoded.
__quillnest_report_directory() {
    emulate -L zsh
    setopt extendedglob
    local LC_ALL=C
    local encoded=${PWD//(#m)[^a-zA-Z0-9\/._~-]/%${(l:2::0:)$(([##16]#MATCH))}}
    print -rn -- $'\e]7;file://'"${HOST-}${encoded}"$'\a'
}

typeset -g __quillnest_input_mark=$'%{\e]133;B\a%}'

# Before each prompt, first of the precmd hooks: ends the last command (D with its status) and
# starts the prompt (A), before any hook of the user's prints part of it.
__quillnest_precmd_start() {
    local exit_status=$?
    if (( ${+__quillnest_command_ran} )); then
        print -n -- $'\e]133;D;'"$exit_status"$'\a'
        unset __quillnest_command_ran
    fi
    __quillnest_report_directory
    print -n -- $'\e]133;A\a'
    return $exit_status
}

# Last of the precmd hooks, so that a prompt the user's hooks build is complete: ends it with
# the input mark (B), invisible and of no width. Hooks added since are put between the two.
__quillnest_precmd_end() {
    local exit_status=$?
    emulate -L zsh
    [[ $PS1 == *"$__quillnest_input_mark" ]] || PS1+=$__quillnest_input_mark
    if [[ ${precmd_functions[1]} != __quillnest_precmd_start ||
          ${precmd_functions[-1]} != __quillnest_precmd_end ]]; then
        precmd_functions=(__quillnest_precmd_start
            ${precmd_functions:#__quillnest_precmd_(start|end)} __quillnest_precmd_end)
    fi
    return $exit_status
}

# After Return, before the command runs: takes the mark back out of the prompt, so that what the
# user reads in $PS1 is their own, and marks the command's start (C).
__quillnest_preexec() {
    PS1=${PS1%"$__quillnest_input_mark"}
    typeset -g __quillnest_command_ran=1
    print -n -- $'\e]133;C\a'
}

precmd_functions=(__quillnest_precmd_start ${precmd_functions[@]} __quillnest_precmd_end)
add-zsh-hook preexec __quillnest_preexec
