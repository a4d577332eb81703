-- Loads every factory program of the compact plug-ins that have more than one, three times over (in
-- order, in reverse order, in order again), in a headless session whose engine is running, and reads
-- back what Ardour holds for each parameter once the engine has run a cycle after the load. Ardour
-- holds its processor lock across load_preset, so a plug-in that waits there for its host would hang
-- here; and a program must read the same whichever program came before it (a host that kept values
-- it was never told of would read the one before), and the programs must not all read alike. Run
-- through load-programs.sh, which sets up the plug-in path and the session directory and names the
-- plug-ins (separated by spaces).
local dir = os.getenv("TAVIRRO_ARDOUR_SESSION")
assert(dir ~= nil, "TAVIRRO_ARDOUR_SESSION is not set")
local list = os.getenv("TAVIRRO_ARDOUR_PLUGINS")
assert(list ~= nil, "TAVIRRO_ARDOUR_PLUGINS is not set")
local names = {}
for name in string.gmatch(list, "%S+") do names[#names + 1] = name end
assert(#names > 0, "TAVIRRO_ARDOUR_PLUGINS names no plug-in")

local s = create_session(dir, "programs", 48000)
assert(s ~= nil, "no session")
print("engine running", AudioEngine:running())

-- Every input parameter as Ardour holds it (the meters move with the audio and are left out).
local function values_of(plug, proc)
    local t = {}
    for c = 0, plug:parameter_count() - 1 do
        if plug:parameter_is_input(c) then
            t[#t + 1] = string.format("%.4f", (ARDOUR.LuaAPI.get_processor_param(proc, c, true)))
        end
    end
    return table.concat(t, " ")
end

local tracks = Session:new_audio_track(1, 2, nil, #names, "t", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true)
local i = 0
local longest = 0
for track in tracks:iter() do
    i = i + 1
    local name = names[i]
    local proc = ARDOUR.LuaAPI.new_plugin(Session, name, ARDOUR.PluginType.VST3, "")
    assert(not proc:isnil(), "no plug-in " .. name)
    assert(track:add_processor_by_index(proc, 0, nil, true) == 0)
    local plug = proc:to_insert():plugin(0)
    local uid = plug:get_info().unique_id
    local presets = {}
    for index = 0, 63 do
        local rec = plug:preset_by_uri(string.format("VST3-P:%s:%04d", uid, index))
        if rec == nil or rec.uri == "" then break end
        presets[#presets + 1] = rec
    end
    local tried, loaded, mismatches = 0, 0, 0
    local read = {}
    for round = 1, 3 do
        local first, last, step = 1, #presets, 1
        if round == 2 then first, last, step = #presets, 1, -1 end
        for index = first, last, step do
            local rec = presets[index]
            tried = tried + 1
            local start = ARDOUR.LuaAPI.monotonic_time()
            if plug:load_preset(rec) then loaded = loaded + 1 end
            local took = ARDOUR.LuaAPI.monotonic_time() - start
            if took > longest then longest = took end
            -- The processor reports the program's values with the engine's next cycle.
            assert(ARDOUR.LuaAPI.wait_for_process_callback(2, 5000), "the engine did not run")
            local values = values_of(plug, proc)
            if read[index] == nil then
                read[index] = values
                print("  " .. name, rec.label, values)
            elseif read[index] ~= values then
                mismatches = mismatches + 1
                print("  " .. name, rec.label, "read back", values, "not", read[index], "in round", round)
            end
        end
    end
    local distinct, seen = 0, {}
    for _, values in pairs(read) do
        if not seen[values] then distinct = distinct + 1; seen[values] = true end
    end
    if #presets > 1 and distinct < 2 then
        mismatches = mismatches + 1
        print("  " .. name, "every program reads alike")
    end
    print(name, "programs loaded", loaded, "of", tried, "mismatches", mismatches)
end
print(string.format("longest load_preset %.1f ms", longest / 1000.0))
Session:save_state("", false, false, false, false, false)
close_session()
print("closed")
