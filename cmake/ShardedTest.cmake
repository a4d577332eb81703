# tavirro_sharded_test(<name> <shards> <executable> [args...]): the executable's tests as
# <shards> ctest tests <name>_0 ... that GoogleTest splits between them, so that ctest runs
# the parts of a long run side by side.
function(tavirro_sharded_test name shards executable)
    math(EXPR last "${shards} - 1")
    foreach(shard RANGE ${last})
        add_test(NAME ${name}_${shard} COMMAND ${executable} ${ARGN})
        set_tests_properties(${name}_${shard} PROPERTIES LABELS "unit"
            ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
    endforeach()
endfunction()
