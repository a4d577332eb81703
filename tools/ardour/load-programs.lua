-- Loads every factory program of the compact plug-ins that have more than one, three times over,
-- in a headless session whose engine is running, and prints what each program set. Ardour holds
-- its processor lock across load_preset, so a plug-in that waits there for its host would hang
-- here. Run through load-programs.sh, which sets up the plug-in path and the session directory
-- and names the plug-ins (separated by spaces).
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
local tracks = Session:new_audio_track(1, 2, nil, #names, "t", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true)
local i = 0
for track in tracks:iter() do
    i = i + 1
    local name = names[i]
    local proc = ARDOUR.LuaAPI.new_plugin(Session, name, ARDOUR.PluginType.VST3, "")
    assert(not proc:isnil(), "no plug-in " .. name)
    assert(track:add_processor_by_index(proc, 0, nil, true) == 0)
    local plug = proc:to_insert():plugin(0)
    local uid = plug:get_info().unique_id
    local tried, loaded = 0, 0
    for round = 1, 3 do
        for index = 0, 63 do
            local rec = plug:preset_by_uri(string.format("VST3-P:%s:%04d", uid, index))
            if rec == nil or rec.uri == "" then break end
            tried = tried + 1
            if plug:load_preset(rec) then loaded = loaded + 1 end
            if round == 1 then
                -- The plug-in tells Ardour of the new values from a thread of its own: give it
                -- a moment before reading them back.
                ARDOUR.LuaAPI.usleep(100000)
                local values = ""
                for c = 0, 5 do
                    values = values .. string.format(" %.3f", (ARDOUR.LuaAPI.get_processor_param(proc, c, true)))
                end
                print("  " .. name, rec.label, values)
            end
        end
    end
    print(name, "programs loaded", loaded, "of", tried)
end
ARDOUR.LuaAPI.usleep(500000)
Session:save_state("", false, false, false, false, false)
close_session()
print("closed")
