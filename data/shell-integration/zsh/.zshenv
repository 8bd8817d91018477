# Started with ZDOTDIR naming this directory, zsh reads this file first. This puts ZDOTDIR back
# as it was, so that zsh goes on to read the user's own start-up files from there, reads their
# .zshenv in its place, and loads the shell integration.
if (( ${+QUILLNEST_ZSH_ZDOTDIR} )); then
    ZDOTDIR=$QUILLNEST_ZSH_ZDOTDIR
    unset QUILLNEST_ZSH_ZDOTDIR
else
    unset ZDOTDIR
fi
typeset -g __quillnest_integration_script=${${(%):-%x}:A:h:h}/quillnest.zsh

[[ -r ${ZDOTDIR:-$HOME}/.zshenv ]] && source ${ZDOTDIR:-$HOME}/.zshenv

[[ -o interactive ]] && source $__quillnest_integration_script
unset __quillnest_integration_script
