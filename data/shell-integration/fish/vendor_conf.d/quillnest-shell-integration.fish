# Started with this directory's parent's parent first in XDG_DATA_DIRS, fish reads this file
# among its vendor configuration. This puts XDG_DATA_DIRS back as it was and loads the shell
# integration.
if set -q QUILLNEST_FISH_XDG_DATA_DIRS
    set -gx XDG_DATA_DIRS $QUILLNEST_FISH_XDG_DATA_DIRS
    set -e QUILLNEST_FISH_XDG_DATA_DIRS
else
    set -e XDG_DATA_DIRS
end
source (status dirname)/../../quillnest.fish
