# Started as `bash --posix` with ENV naming this file, bash reads nothing but this file. This
# puts bash back in its own mode and ENV as it was, reads the start-up files exactly as bash
# would have, then the shell integration.
set +o posix
if [[ -n ${QUILLNEST_BASH_ENV+set} ]]; then
    export ENV=$QUILLNEST_BASH_ENV
    unset QUILLNEST_BASH_ENV
else
    unset ENV
fi

if shopt -q login_shell; then
    [[ -r /etc/profile ]] && . /etc/profile
    for __quillnest_file in ~/.bash_profile ~/.bash_login ~/.profile; do
        if [[ -r $__quillnest_file ]]; then
            . "$__quillnest_file"
            break
        fi
    done
else
    # Debian's bash reads the system-wide file before ~/.bashrc.
    [[ -r /etc/bash.bashrc ]] && . /etc/bash.bashrc
    [[ -r ~/.bashrc ]] && . ~/.bashrc
fi
unset __quillnest_file

. "${BASH_SOURCE[0]%/*}/../quillnest.bash"
