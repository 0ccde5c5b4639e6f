# The closure of a graph of libraries listed bottom first (game/layers.cmake, engine/layers.cmake).
#   tb_layer_graph(<list> <prefix> <shown> <listing>)
# reads the names in the variable <list> and, for each name, the names it builds on in
# <prefix>_<name>_builds_on; sets <prefix>_<name>_below to everything below it in the caller's
# scope. A name may build only on names listed before it, so the graph has no cycle: the first
# that does not stops with a message naming both (<shown><name>) and the <listing> file.
function(tb_layer_graph list prefix shown listing)
    set(defined "")
    foreach(name IN LISTS ${list})
        set(below "")
        foreach(dep IN LISTS ${prefix}_${name}_builds_on)
            list(FIND defined "${dep}" at)
            if(at EQUAL -1)
                message(FATAL_ERROR "${shown}${name} builds on ${shown}${dep}, which is not below "
                    "it in ${listing}: the libraries would form a cycle")
            endif()
            list(APPEND below ${dep} ${${prefix}_${dep}_below})
        endforeach()
        list(REMOVE_DUPLICATES below)
        set(${prefix}_${name}_below "${below}")
        set(${prefix}_${name}_below "${below}" PARENT_SCOPE)
        list(APPEND defined ${name})
    endforeach()
endfunction()

# Stops the configure on a folder of <dir> that the variable <list> does not name, so no new
# folder sits outside the graph; the message names it (<shown><folder>) and the <listing> file.
function(tb_require_listed_folders dir list shown listing)
    file(GLOB children LIST_DIRECTORIES true RELATIVE "${dir}" CONFIGURE_DEPENDS "${dir}/*")
    foreach(child IN LISTS children)
        if(IS_DIRECTORY "${dir}/${child}" AND NOT child IN_LIST ${list})
            message(FATAL_ERROR "${shown}${child} is in no library: add it to ${listing}")
        endif()
    endforeach()
endfunction()
